#include "platform/autoentry/AutoEntry.h"
#include "platform/autoentry/RememberedList.h"

#include "TempFolderTest.h"
#include "Typist.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using autoentry::AutoEntry;

class AutoEntryTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        AutoEntry::initialise(pathOf(u"AutoEntry.dat"_qs));
    }
    // Typed and entered, then acted on by its window (an OK that stores).
    void enter(QLineEdit &entry, const QString &text)
    {
        entry.setFocus();
        entry.clear();
        QTest::keyClicks(&entry, text);
        QTest::keyClick(&entry, Qt::Key_Return);
        AutoEntry::rememberEntries(&entry);
    }
};

TEST_F(AutoEntryTest, EnteredValuesAreOfferedAgainLatestFirst)
{
    QLineEdit entry;
    ASSERT_TRUE(AutoEntry::registerEntry(&entry, u"ProgramSetup"_qs, u"?USU:NOME"_qs));
    enter(entry, u"Almoxarifado"_qs);
    enter(entry, u"Compras"_qs);
    enter(entry, u"Almoxarifado"_qs);
    EXPECT_EQ(AutoEntry::values(u"ProgramSetup"_qs, u"?USU:NOME"_qs),
              (QStringList{u"Almoxarifado"_qs, u"Compras"_qs}));
    EXPECT_EQ(autoentry::RememberedList::of(&entry)->values().size(), 2);

    // Another window of the station (another process) reads them from the file.
    QLineEdit later;
    AutoEntry::registerEntry(&later, u"programsetup"_qs, u"?usu:nome"_qs);
    EXPECT_EQ(autoentry::RememberedList::of(&later)->values().first(), u"Almoxarifado"_qs);
    EXPECT_TRUE(AutoEntry::values(u"ProgramSetup"_qs, u"?Outro"_qs).isEmpty());
}

TEST_F(AutoEntryTest, APasswordEntryIsRefusedAndNeverKept)
{
    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    EXPECT_FALSE(AutoEntry::registerEntry(&password, u"SplashLogin"_qs, u"?GLO:Password"_qs));
    EXPECT_EQ(autoentry::RememberedList::of(&password), nullptr);

    QLineEdit turned; // made a password entry after registering
    ASSERT_TRUE(AutoEntry::registerEntry(&turned, u"SplashLogin"_qs, u"?GLO:Password"_qs));
    turned.setEchoMode(QLineEdit::Password);
    enter(turned, u"segredo"_qs);
    EXPECT_TRUE(AutoEntry::values(u"SplashLogin"_qs, u"?GLO:Password"_qs).isEmpty());
}

// Only what an entry holds when its window acts is kept: text that stood in it while it
// was edited (entered, left, edited again) never is, and every registered entry under
// the window keeps its own value.
TEST_F(AutoEntryTest, OnlyTheValuesTheWindowActsOnAreRemembered)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *name = new QLineEdit(&window);
    auto *city = new QLineEdit(&window);
    auto *other = new QLineEdit(&window); // not registered
    for (QLineEdit *e : {name, city, other})
        layout->addWidget(e);
    ASSERT_TRUE(AutoEntry::registerEntry(name, u"CadastraGrupos"_qs, u"?GRU:NOMEGRUPO"_qs));
    ASSERT_TRUE(AutoEntry::registerEntry(city, u"CadastraGrupos"_qs, u"?GRU:CIDADE"_qs));

    QTest::keyClicks(name, u"XDEPOSITO"_qs);
    QTest::keyClick(name, Qt::Key_Return); // entered and left: no action of the window yet
    emit name->editingFinished();
    name->end(false);
    QTest::keyClicks(name, u"XDEPOSITO"_qs);
    QTest::keyClicks(city, u"Campinas"_qs);
    QTest::keyClicks(other, u"solto"_qs);
    EXPECT_TRUE(AutoEntry::values(u"CadastraGrupos"_qs, u"?GRU:NOMEGRUPO"_qs).isEmpty());

    AutoEntry::rememberEntries(&window);
    EXPECT_EQ(AutoEntry::values(u"CadastraGrupos"_qs, u"?GRU:NOMEGRUPO"_qs),
              QStringList{u"XDEPOSITOXDEPOSITO"_qs});
    EXPECT_EQ(AutoEntry::values(u"CadastraGrupos"_qs, u"?GRU:CIDADE"_qs),
              QStringList{u"Campinas"_qs});
    // What the entry now offers is what was kept.
    EXPECT_EQ(autoentry::RememberedList::of(name)->values(), QStringList{u"XDEPOSITOXDEPOSITO"_qs});
}

TEST_F(AutoEntryTest, KeepsAtMostTheLatestValues)
{
    for (int i = 0; i < AutoEntry::maxValues + 5; ++i)
        AutoEntry::remember(u"W"_qs, u"?C"_qs, QString::number(i));
    const QStringList values = AutoEntry::values(u"W"_qs, u"?C"_qs);
    EXPECT_EQ(values.size(), AutoEntry::maxValues);
    EXPECT_EQ(values.first(), QString::number(AutoEntry::maxValues + 4));
}

TEST_F(AutoEntryTest, AnEntryRegisteredWithFewerKeepsOnlyThatManyBesideItsNeighbours)
{
    QLineEdit few, many;
    ASSERT_TRUE(AutoEntry::registerEntry(&few, u"W"_qs, u"?Few"_qs, 6));
    ASSERT_TRUE(AutoEntry::registerEntry(&many, u"W"_qs, u"?Many"_qs));
    for (int i = 1; i <= 8; ++i) {
        enter(few, QString::number(i));
        enter(many, QString::number(i));
    }
    EXPECT_EQ(AutoEntry::values(u"W"_qs, u"?Few"_qs),
              (QStringList{u"8"_qs, u"7"_qs, u"6"_qs, u"5"_qs, u"4"_qs, u"3"_qs}));
    EXPECT_EQ(AutoEntry::values(u"W"_qs, u"?Many"_qs).size(), 8);
    EXPECT_EQ(autoentry::RememberedList::of(&few)->values().size(), 6);
}

// A window with two registered entries, the first focused, as a clerk meets them.
class RememberedListTest : public AutoEntryTest
{
protected:
    void SetUp() override
    {
        AutoEntryTest::SetUp();
        AutoEntry::remember(u"CadastraTrevolandimes"_qs, u"?FIL:NOMEFILIAL"_qs,
                            u"ALMOXARIFADO CENTRAL"_qs);
        AutoEntry::remember(u"CadastraTrevolandimes"_qs, u"?FIL:NOMEFILIAL"_qs,
                            u"ALMOXARIFADO OBRAS"_qs);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(&name);
        layout->addWidget(&city);
        name.setMaxLength(20);
        AutoEntry::registerEntry(&name, u"CadastraTrevolandimes"_qs, u"?FIL:NOMEFILIAL"_qs);
        AutoEntry::registerEntry(&city, u"CadastraTrevolandimes"_qs, u"?FIL:USUARIOCIDADE"_qs);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        name.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return name.hasFocus(); }));
    }
    void TearDown() override
    {
        window.hide();
        AutoEntryTest::TearDown();
    }
    autoentry::RememberedList *list() { return autoentry::RememberedList::of(&name); }

    QWidget window;
    QLineEdit name{&window};
    QLineEdit city{&window};
};

// Twenty characters at a typist's and at a scanner's pace, sharing their start with two
// remembered values: the list opens and closes as the text goes, and the entry holds
// exactly what was typed.
TEST_F(RememberedListTest, TypedTextStaysAsTypedWhileTheListIsOffered)
{
    for (const int pace : {typist::normalPace, typist::scannerPace}) {
        SCOPED_TRACE(pace);
        name.clear();
        typist::type(&window, u"ALMOX"_qs, pace);
        EXPECT_TRUE(list()->offered().contains(u"ALMOXARIFADO CENTRAL"_qs));
        EXPECT_TRUE(list()->offered().contains(u"ALMOXARIFADO OBRAS"_qs));
        EXPECT_TRUE(name.hasFocus());
        typist::type(&window, u"ARIFADO OBRAS NORTE LESTE"_qs, pace);
        EXPECT_EQ(name.text(), u"ALMOXARIFADO OBRAS N"_qs);
        EXPECT_FALSE(list()->isOpen());
        typist::type(&window, u"\t"_qs, pace);
        EXPECT_TRUE(city.hasFocus());
        EXPECT_EQ(name.text(), u"ALMOXARIFADO OBRAS N"_qs);
        name.setFocus();
    }
}

// A value replaces the text only when picked: by the arrows and Enter, or by a click.
TEST_F(RememberedListTest, AValueReplacesTheTextOnlyWhenPicked)
{
    typist::type(&window, u"almox"_qs, 0);
    ASSERT_TRUE(list()->isOpen());
    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(name.text(), u"almox"_qs); // only highlighted
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(name.text(), u"ALMOXARIFADO OBRAS"_qs);
    EXPECT_FALSE(list()->isOpen());

    name.clear();
    typist::type(&window, u"ALMOXARIFADO C"_qs, 0);
    ASSERT_EQ(list()->offered(), QStringList{u"ALMOXARIFADO CENTRAL"_qs});
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(list()->isOpen());
    EXPECT_EQ(name.text(), u"ALMOXARIFADO C"_qs);
}

// A click on another entry while the list is open closes the list and lands there: the
// next keys go into that entry.
TEST_F(RememberedListTest, AClickElsewhereWhileTheListIsOpenLandsThere)
{
    typist::type(&window, u"ALMO"_qs, 0);
    ASSERT_TRUE(list()->isOpen());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      city.mapTo(&window, city.rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return city.hasFocus(); }));
    EXPECT_FALSE(list()->isOpen());
    typist::type(&window, u"Joana Lima"_qs, 0);
    EXPECT_EQ(city.text(), u"Joana Lima"_qs);
    EXPECT_EQ(name.text(), u"ALMO"_qs);
}

} // namespace
