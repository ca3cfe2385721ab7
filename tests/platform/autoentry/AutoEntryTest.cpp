#include "platform/autoentry/AutoEntry.h"

#include "TempFolderTest.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>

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
    void enter(QLineEdit &entry, const QString &text)
    {
        entry.setFocus();
        entry.clear();
        QTest::keyClicks(&entry, text);
        QTest::keyClick(&entry, Qt::Key_Return);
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
    auto *model = qobject_cast<QStringListModel *>(entry.completer()->model());
    EXPECT_EQ(model->stringList().size(), 2);

    // Another window of the station (another process) reads them from the file.
    QLineEdit later;
    AutoEntry::registerEntry(&later, u"programsetup"_qs, u"?usu:nome"_qs);
    EXPECT_EQ(qobject_cast<QStringListModel *>(later.completer()->model())->stringList().first(),
              u"Almoxarifado"_qs);
    EXPECT_TRUE(AutoEntry::values(u"ProgramSetup"_qs, u"?Outro"_qs).isEmpty());
}

TEST_F(AutoEntryTest, APasswordEntryIsRefusedAndNeverKept)
{
    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    EXPECT_FALSE(AutoEntry::registerEntry(&password, u"SplashLogin"_qs, u"?GLO:Password"_qs));
    EXPECT_EQ(password.completer(), nullptr);

    QLineEdit turned; // made a password entry after registering
    ASSERT_TRUE(AutoEntry::registerEntry(&turned, u"SplashLogin"_qs, u"?GLO:Password"_qs));
    turned.setEchoMode(QLineEdit::Password);
    enter(turned, u"segredo"_qs);
    EXPECT_TRUE(AutoEntry::values(u"SplashLogin"_qs, u"?GLO:Password"_qs).isEmpty());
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
    auto *model = qobject_cast<QStringListModel *>(few.completer()->model());
    EXPECT_EQ(model->stringList().size(), 6);
}

} // namespace
