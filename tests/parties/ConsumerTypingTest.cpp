#include "ConsumerFixture.h"

#include "Typist.h"

#include "parties/ConsumerPhoto.h"

#include "platform/autoentry/AutoEntry.h"
#include "platform/win/Message.h"

#include "data/files/HISTORIC.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

// What the clerk types, at a typist's and at a scanner's pace, lands in the field that
// has the focus: after a department accepted with Tab, after a row chosen in the
// lookup, and on the tab the form opens with.
class ConsumerTypingTest : public ConsumerFixture
{
protected:
    void SetUp() override
    {
        ConsumerFixture::SetUp();
        addTwoDepartmentsAndSilva();
    }
    // The form's window has its focus there (the window being active or not).
    bool focusOn(win::FormPanel *form, const char *name)
    {
        QWidget *control = form->control(QString::fromLatin1(name));
        return harness.waitFor([&] { return form->window()->focusWidget() == control; });
    }
    void closeBrowse()
    {
        harness.click(harness.find(QStringLiteral("?Close")));
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaConsumidores")));
    }
    QWidget *departmentLookup(int wait = WindowHarness::timeout)
    {
        return harness.find(QStringLiteral("PesquisaDepartamentos"), wait);
    }
    // A new consumer's form from the browse by F2, its window active with the focus on the
    // department: the window the clerk's keys reach.
    void newFormActive(QWindow *&keys)
    {
        win::FormPanel *form = formByKey(Qt::Key_F2);
        ASSERT_TRUE(form);
        ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
        QWidget *window = form->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        keys = window->windowHandle();
    }
    static inline const typist::Stroke ok{Qt::Key_O, Qt::AltModifier, QStringLiteral("o")};

    static QString job(int department, int code)
    {
        QString found;
        readConsumer(department, code, [&found] { found = data::HISTORIC.rec().CARGO.clipped(); });
        return found;
    }
};

namespace {

struct Pace
{
    const char *name;
    int delay;
};
const Pace paces[] = {{"typist", typist::normalPace}, {"scanner", typist::scannerPace}};

} // namespace

TEST_F(ConsumerTypingTest, KeysAfterADepartmentAcceptedWithTabGoToTheNextFields)
{
    int code = 4;
    for (const Pace &pace : paces) {
        SCOPED_TRACE(pace.name);
        win::FormPanel *form = formByKey(Qt::Key_F2);
        ASSERT_TRUE(form);
        ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
        typist::type(form, QStringLiteral("20\t%1\tANA PEREIRA\tSOLDADOR").arg(code), pace.delay);
        harness.click(form->okButton());
        ASSERT_TRUE(consumerFormClosed());
        EXPECT_TRUE(consumers().contains(QStringLiteral("20/%1/ANA PEREIRA").arg(code)))
            << consumers().join(u' ').toStdString();
        EXPECT_EQ(job(20, code), QStringLiteral("SOLDADOR"));
        closeBrowse();
        ++code;
    }
}

// An unknown department opens the lookup; the row chosen there leaves the focus on the
// code, so typing goes on; a lookup cancelled from the "..." button leaves it on the
// department entry.
TEST_F(ConsumerTypingTest, AfterTheLookupTheFocusIsOnTheNextFieldOrBackOnTheEntry)
{
    win::FormPanel *form = formByKey(Qt::Key_F2);
    ASSERT_TRUE(form);
    ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
    typist::type(form, QStringLiteral("99\t"), typist::scannerPace);
    QWidget *lookup = departmentLookup();
    ASSERT_TRUE(lookup);
    harness.click(harness.findIn<QPushButton>(lookup, QStringLiteral("?Select")));
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));
    ASSERT_TRUE(focusOn(form, "?HIS:CODIGOHISTORICO"));
    const int chosen = edit(form, "?HIS:GRUPOHISTORICO")->text().toInt();
    EXPECT_TRUE(chosen == 10 || chosen == 20) << chosen;
    typist::type(form, QStringLiteral("8\tBIA\t"), typist::scannerPace);

    auto *button = form->findChild<QPushButton *>(QStringLiteral("?LookupButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(button, Qt::LeftButton);
    lookup = departmentLookup();
    ASSERT_TRUE(lookup);
    harness.click(harness.findIn<QPushButton>(lookup, QStringLiteral("?Close")));
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));
    ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));

    harness.click(form->okButton());
    ASSERT_TRUE(consumerFormClosed());
    EXPECT_TRUE(consumers().contains(QStringLiteral("%1/8/BIA").arg(chosen)))
        << consumers().join(u' ').toStdString();
    closeBrowse();
}

// An insert opens on the first tab at the department, whatever tab was used last; a
// change reopens the tab used last, with the focus on a control of that tab.
TEST_F(ConsumerTypingTest, AnInsertOpensOnTheFirstTabAndAChangeOnTheTabUsedLast)
{
    // A change left on the photo tab.
    const auto leaveOnPhotoTab = [&] {
        win::FormPanel *form = formByKey(Qt::Key_F4);
        ASSERT_TRUE(form);
        form->sheet()->setCurrentIndex(1);
        harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
        ASSERT_TRUE(consumerFormClosed());
        closeBrowse();
        ASSERT_EQ(rt::getIni(QStringLiteral("Preferences"),
                             QStringLiteral("ktSelectedTab10_CadastraConsumidores_CurrentTab"), {},
                             QStringLiteral("GALVERO.INI")),
                  QStringLiteral("2"));
    };
    leaveOnPhotoTab();
    win::FormPanel *form = formByKey(Qt::Key_F2);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->sheet()->currentIndex(), 0);
    ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
    typist::type(form, QStringLiteral("20\t9\tCAIO"), typist::scannerPace);
    harness.click(form->okButton());
    ASSERT_TRUE(consumerFormClosed());
    EXPECT_TRUE(consumers().contains(QStringLiteral("20/9/CAIO")))
        << consumers().join(u' ').toStdString();
    closeBrowse();

    leaveOnPhotoTab();
    form = formByKey(Qt::Key_F4);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->sheet()->currentIndex(), 1);
    ASSERT_TRUE(focusOn(form, "?HIS:IMAGEMDIR"));
    EXPECT_TRUE(form->window()->focusWidget()->isVisible());
    harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
    ASSERT_TRUE(consumerFormClosed());
    closeBrowse();
}

// The photo dialog is a window the form waits for: nothing stores or closes the form under
// it, and once a photo is chosen the form is the active window again, so that the focus
// moving on Tab is seen and the field checks run (in a window left inactive the focus
// moves without focus events, and a code typed and left with Tab is never checked).
TEST_F(ConsumerTypingTest, TheFormWaitsForThePhotoDialogAndThenChecksWhatIsTyped)
{
    win::FormPanel *form = nullptr;
    QFileDialog *dialog = photoDialog(form);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(form->host().isWaiting());
    EXPECT_FALSE(form->okButton()->isEnabled()); // nothing stores the form under the dialog

    const QString picture = QDir::current().filePath(QStringLiteral("joana.bmp"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(picture, "BMP"));
    dialog->selectFile(picture);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(harness.waitFor(
        [&] { return edit(form, "?HIS:IMAGEMDIR")->text() == QStringLiteral("joana.bmp"); }));
    EXPECT_FALSE(form->host().isWaiting());
    ASSERT_TRUE(harness.waitFor([&] { return QApplication::activeWindow() == form->window(); }));

    form->sheet()->setCurrentIndex(0);
    QLineEdit *department = edit(form, "?HIS:GRUPOHISTORICO");
    QTest::mouseClick(department, Qt::LeftButton);
    ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
    department->selectAll();
    typist::type(form, QStringLiteral("99\t"), typist::normalPace);
    QWidget *lookup = departmentLookup();
    ASSERT_TRUE(lookup); // the department typed is looked up
    harness.click(harness.findIn<QPushButton>(lookup, QStringLiteral("?Close")));
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));
    recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
    ASSERT_TRUE(consumerFormClosed());
    closeBrowse();
}

// A text entry takes as many letters as its field holds, so what it shows is what is
// stored, and the keys typed beyond it replace nothing; a date may be typed longer than
// it shows, with the month's name.
TEST_F(ConsumerTypingTest, AnEntryTakesWhatItsFieldHoldsAndADateItsLongerForms)
{
    const QString name = QStringLiteral("ANA MARIA PEREIRA DA SILVA SOUZA COSTA LIMA"); // 43
    const QString ctps = QStringLiteral("1234567890"); // the field holds 8
    win::FormPanel *form = formByKey(Qt::Key_F2);
    ASSERT_TRUE(form);
    ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
    // Department, code, name, job, phones, CTPS, series, state, admission.
    typist::type(form,
                 QStringLiteral("20\t6\t%1\tSOLDADOR\t\t%2\t\t\t15 dez 2026\t").arg(name, ctps),
                 typist::scannerPace);
    struct Shown
    {
        const char *control;
        QString text;
    };
    const Shown shown[] = {{"?HIS:NOMEHISTORICO", name.left(40)},
                           {"?HIS:CTPS", ctps.left(8)},
                           {"?HIS:ADMISSAO", QStringLiteral("15/12/2026")}};
    for (const Shown &s : shown)
        EXPECT_TRUE(harness.waitFor([&] { return edit(form, s.control)->text() == s.text; }))
            << s.control << ": " << edit(form, s.control)->text().toStdString();
    harness.click(form->okButton());
    ASSERT_TRUE(consumerFormClosed());
    QStringList stored;
    ASSERT_TRUE(readConsumer(20, 6, [&stored] {
        const auto &r = data::HISTORIC.rec();
        stored << r.NOMEHISTORICO.clipped() << r.CTPS.clipped() << QString::number(r.ADMISSAO);
    }));
    EXPECT_EQ(stored, QStringList({name.left(40), ctps.left(8),
                                   QString::number(rt::makeDate(12, 15, 2026))}));
    closeBrowse();
}

// The name beside the department is always the name of the code the entry holds: blank
// for a code the lookup was closed on (the lookup leaves the row it highlighted in the
// departments' buffer), the held department's after the "..." is closed on another row;
// at a scanner's pace and with no pause at all.
TEST_F(ConsumerTypingTest, TheNameBesideTheDepartmentIsThatOfTheCodeItHolds)
{
    const Pace fast[] = {{"no pause", 0}, {"scanner", typist::scannerPace}};
    for (const Pace &pace : fast) {
        SCOPED_TRACE(pace.name);
        win::FormPanel *form = formByKey(Qt::Key_F2);
        ASSERT_TRUE(form);
        ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
        const auto name = [&] {
            // What a refresh of the window shows, too.
            ([&] { ASSERT_TRUE(harness.delivered()); })();
            const QString now = edit(form, "?CLI:NOMECLIENTE")->text().trimmed();
            form->redisplay();
            EXPECT_EQ(edit(form, "?CLI:NOMECLIENTE")->text().trimmed(), now);
            return now;
        };
        const auto closeLookup = [&](bool moveUp) {
            QWidget *lookup = departmentLookup();
            ASSERT_TRUE(lookup);
            if (moveUp) // the clerk walks the list to the first row, then thinks better of it
                QTest::keyClick(lookup->window()->windowHandle(), Qt::Key_Home);
            harness.click(harness.findIn<QPushButton>(lookup, QStringLiteral("?Close")));
            ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));
            ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
            ASSERT_TRUE(harness.waitFor([&] { return form->window()->isActiveWindow(); }));
        };

        typist::type(form, QStringLiteral("77\t"), pace.delay);
        closeLookup(false);
        EXPECT_EQ(edit(form, "?HIS:GRUPOHISTORICO")->text(), QStringLiteral("077"));
        EXPECT_EQ(name(), QString());

        typist::type(form, QStringLiteral("20\t"), pace.delay);
        ASSERT_TRUE(focusOn(form, "?HIS:CODIGOHISTORICO"));
        EXPECT_EQ(name(), QStringLiteral("COMPRAS"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("?LookupButton")),
                          Qt::LeftButton);
        closeLookup(true);
        EXPECT_EQ(edit(form, "?HIS:GRUPOHISTORICO")->text(), QStringLiteral("020"));
        EXPECT_EQ(name(), QStringLiteral("COMPRAS"));

        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
        harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
        ASSERT_TRUE(consumerFormClosed());
        closeBrowse();
    }
}

// A value that stood in an entry only while it was edited is not offered later: the
// name typed, left, copied and pasted after itself, and stored with OK is the only value
// the entry history keeps.
TEST_F(ConsumerTypingTest, OnlyTheValueStoredWithOkIsRemembered)
{
    autoentry::AutoEntry::initialise(pathOf(QStringLiteral("AutoEntry.dat")));
    win::FormPanel *form = formByKey(Qt::Key_F2);
    ASSERT_TRUE(form);
    ASSERT_TRUE(focusOn(form, "?HIS:GRUPOHISTORICO"));
    typist::type(form, QStringLiteral("20\t7\tXDEPOSITO\t"), typist::scannerPace);
    ASSERT_TRUE(focusOn(form, "?HIS:CARGO"));
    QWindow *keys = form->window()->windowHandle();
    QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusOn(form, "?HIS:NOMEHISTORICO"));
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_End);
    QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(edit(form, "?HIS:NOMEHISTORICO")->text(), QStringLiteral("XDEPOSITOXDEPOSITO"));
    typist::type(form, QStringLiteral("\t"), typist::scannerPace);
    harness.click(form->okButton());
    ASSERT_TRUE(consumerFormClosed());
    ASSERT_TRUE(consumers().contains(QStringLiteral("20/7/XDEPOSITOXDEPOSITO")));
    EXPECT_EQ(autoentry::AutoEntry::values(QStringLiteral("CadastraConsumidores"),
                                           QStringLiteral("?HIS:NOMEHISTORICO")),
              QStringList{QStringLiteral("XDEPOSITOXDEPOSITO")});
    closeBrowse();
    autoentry::AutoEntry::initialise(QString());
}

// A record stored by OK's letter and the next one typed at once, in one burst with no
// pause: the letter stores the first record as typed so far, the keys after it wait until
// the form has gone and the list has the keyboard, then F2 opens the next form and the
// rest is typed there. Fault seen on a loaded machine: with the form gone and no window
// active yet, F2 went to the list's window, where that shortcut of the active window does
// nothing, and the second record was typed into the list.
TEST_F(ConsumerTypingTest, KeysAfterOkByItsLetterGoToTheNextRecord)
{
    QWindow *window = nullptr;
    ASSERT_NO_FATAL_FAILURE(newFormActive(window));
    typist::burst(window, typist::strokes(QStringLiteral("20\t5\tANA\tSOLDADOR\t")) +
                              QList<typist::Stroke>{ok, {Qt::Key_F2}} +
                              typist::strokes(QStringLiteral("20\t6\tBIA\tPEDREIRO\t")) +
                              QList<typist::Stroke>{ok});
    ASSERT_TRUE(harness.waitFor([&] { return consumers().size() == 3 && !consumerForm(0); }))
        << consumers().join(u' ').toStdString();
    EXPECT_TRUE(consumers().contains(QStringLiteral("20/5/ANA")));
    EXPECT_TRUE(consumers().contains(QStringLiteral("20/6/BIA")));
    EXPECT_EQ(job(20, 5), QStringLiteral("SOLDADOR"));
    EXPECT_EQ(job(20, 6), QStringLiteral("PEDREIRO"));
    QString phones, ctps;
    readConsumer(20, 5, [&] {
        phones = data::HISTORIC.rec().TELEFONES.clipped();
        ctps = data::HISTORIC.rec().CTPS.clipped();
    });
    EXPECT_EQ(phones, QString()); // not the next record's keys
    EXPECT_EQ(ctps, QString());
    closeBrowse();
}

// An unknown department, the lookup's row picked by Enter and the rest of the record, all
// in one burst: the Enter waits until the lookup holds the keyboard, and the keys after
// it until the form has taken the row and moved on to the code.
TEST_F(ConsumerTypingTest, KeysAfterALookupsRowPickedByEnterGoOnInTheForm)
{
    QWindow *window = nullptr;
    ASSERT_NO_FATAL_FAILURE(newFormActive(window));
    typist::burst(window, typist::strokes(QStringLiteral("77\t\r8\tBIA\tPEDREIRO\t")) +
                              QList<typist::Stroke>{ok});
    ASSERT_TRUE(harness.waitFor([&] { return consumers().size() == 2 && !consumerForm(0); }))
        << consumers().join(u' ').toStdString();
    QStringList stored = consumers();
    stored.removeAll(QStringLiteral("10/1/SILVA"));
    ASSERT_EQ(stored.size(), 1);
    // Enter picks the row the lookup opens on, department 10: the keys name that one and
    // no other.
    EXPECT_EQ(stored.front(), QStringLiteral("10/8/BIA"));
    EXPECT_EQ(job(stored.front().section(u'/', 0, 0).toInt(), 8), QStringLiteral("PEDREIRO"));
    closeBrowse();
}
