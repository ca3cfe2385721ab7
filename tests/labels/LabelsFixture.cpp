/*
 * Sets up a data folder with a label definitions file and a logged-in user, then drives the label
 * browse and form as a user would. Helpers that write or list definitions each use a short-lived
 * context, apart from the one the windows run on. openBrowse() and callForm() start a coroutine on
 * the harness and can return while it still runs; the answer fields stay at -1 until it ends, so a
 * test works the window first and reads them afterwards. textOf(), retype() and pick() expect the
 * form to be open already.
 */
#include "LabelsFixture.h"

#include "labels/BrowseDynaLbls.h"
#include "labels/UpdateDynaLbls.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "data/FileUse.h"
#include "platform/files/Files.h"
#include "platform/win/Procedure.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using data::DynaLbls;

namespace {

// A context of its own that holds the file open while it writes or reads.
struct DefinitionsScope
{
    rt::Context context;
    rt::ContextScope scope{context};
    DefinitionsScope()
    {
        // The first open in a new folder fails, so the file is created and opened again; SetUp()
        // makes a scope just for this.
        if (!DynaLbls.open()) {
            DynaLbls.createIfMissing();
            DynaLbls.open();
        }
    }
    // The body runs before the members are destroyed, so the file closes while this context still
    // exists; scope then goes before context, being declared after it.
    ~DefinitionsScope() { DynaLbls.close(); }
};

rt::Decimal inches(const char *text)
{
    return rt::Decimal::parse(QString::fromLatin1(text)).value();
}

} // namespace

void LabelsFixture::SetUp()
{
    ShellFixture::SetUp();
    m_saved = QDir::currentPath();
    QDir::setCurrent(folder());
    DynaLbls.setName(pathOf(QStringLiteral("DynaLbls")));
    {
        DefinitionsScope create;
    }
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    // The handler captures this fixture, so TearDown() has to replace it before the object goes
    // away.
    labels::setPrinterDialog([this] {
        ++printerDialogs;
        return printerChosen;
    });
    useRights(0b1111);
}

void LabelsFixture::TearDown()
{
    // Windows close first, while the printer handler and the browse services are still installed.
    EXPECT_TRUE(h.closeAll());
    labels::setPrinterDialog({});
    win::BrowseServices::restoreDefaults();
    QDir::setCurrent(m_saved);
    ShellFixture::TearDown();
}

void LabelsFixture::useRights(int32_t word, int32_t senderWord, const QStringList &opens)
{
    // The counter lasts for the whole process, so a test that calls this again after SetUp() gets
    // a fresh login (U1, then U2) without the rights given earlier.
    static int user = 0;
    const QString login = QStringLiteral("U%1").arg(++user);
    const int16_t id = addUserWithPassword(login, QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, id, QStringLiteral("BrowseDynaLbls"), word));
    if (senderWord) {
        ASSERT_TRUE(
            security().setRights(admin, id, QStringLiteral("PrintDynaLabels_4"), senderWord));
    }
    for (const QString &procedure : opens)
        ASSERT_TRUE(security().setRights(admin, id, procedure, 0b11)); // Access and OK
    security().logout(admin);
    // Comes last: the rights are granted through the first user's handle, and only then does the
    // shell take on the new user. A failed ASSERT above returns from here alone, leaving the
    // previous handle in place.
    shell::ShellGlobals::loginHandle = security().login(login, QStringLiteral("segredo"));
}

QString LabelsFixture::describe(const data::DynaLblsRecord &r)
{
    // The first two calls fill %1 and %2; the multi-argument calls then fill %3 to %9 and %10 to
    // %12, so the order of arguments is the order of the text. An empty printer name leaves two
    // slashes side by side.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10/%11/%12")
        .arg(r.LABELNAME.clipped())
        .arg(r.LABELTYPE.value())
        .arg(r.PAPERNAME.clipped(), r.PAPERWIDTH.value().toString(3),
             r.PAPERHEIGHT.value().toString(3), r.LABELWIDTH.value().toString(3),
             r.LABELHEIGHT.value().toString(3), r.TOPMARGIN.value().toString(3),
             r.LEFTMARGIN.value().toString(3))
        .arg(r.PRINTERNAME.clipped(), r.XPRINTADJ.value().toString(3),
             r.YPRINTADJ.value().toString(3));
}

void LabelsFixture::addDefinition(const QString &name, int type, const QString &paper,
                                  const QString &printer)
{
    DefinitionsScope writer;
    auto &r = DynaLbls.rec();
    r.clear();
    r.LABELNAME = name;
    r.LABELTYPE = type;
    r.PAPERNAME = paper;
    // Fractions go in as text because values such as 0.188 or -0.05 have no exact binary double.
    r.PAPERWIDTH = inches("8.5");
    r.PAPERHEIGHT = 11;
    r.LABELWIDTH = inches("2.625");
    r.LABELHEIGHT = 1;
    r.TOPMARGIN = inches("0.5");
    r.LEFTMARGIN = inches("0.188");
    r.PRINTERNAME = printer;
    r.XPRINTADJ = inches("-0.05");
    r.YPRINTADJ = inches("0.02");
    ASSERT_TRUE(DynaLbls.add()) << qPrintable(files::error());
}

// Writes n - 1 in base 26 with A as zero, last letter first: 1 gives AAAA, 26 gives AAAZ and 27
// gives AABA. The fixed four letters make the names sort as their numbers, from 1 up to 456976;
// beyond that they repeat.
QString LabelsFixture::nameOf(int n)
{
    QString letters;
    for (int i = 0, v = n - 1; i < 4; ++i, v /= 26)
        letters.prepend(QChar(u'A' + v % 26));
    return QStringLiteral("ETIQUETA ") + letters;
}

void LabelsFixture::addDefinitions(int count)
{
    DefinitionsScope writer;
    // Declared after writer, so it is destroyed before the file closes.
    files::Transaction tx({&DynaLbls}, 5);
    ASSERT_TRUE(tx.active());
    auto &r = DynaLbls.rec();
    for (int i = 1; i <= count; ++i) {
        r.clear();
        r.LABELNAME = nameOf(i);
        // Types alternate and each third row is on A4: row 1 is type 2 on letter, row 2 type 1 on
        // letter, row 3 type 2 on A4, row 6 type 1 on A4.
        r.LABELTYPE = 1 + i % 2;
        r.PAPERNAME = i % 3 ? QStringLiteral("1    8.5x11") : QStringLiteral("9   A4");
        r.LABELWIDTH = 3;
        ASSERT_TRUE(DynaLbls.add()) << qPrintable(files::error());
    }
    ASSERT_TRUE(tx.commit());
}

QStringList LabelsFixture::definitions()
{
    DefinitionsScope reader;
    QStringList rows;
    DynaLbls.setRecordOrder();
    while (DynaLbls.next())
        rows << describe(DynaLbls.rec());
    return rows;
}

void LabelsFixture::changeElsewhere(const QString &name,
                                    const std::function<void(data::DynaLblsRecord &)> &change)
{
    DefinitionsScope other;
    // The key is looked up from the buffer, so the name goes in before get(). The change then
    // works on the full record as read, and fields it leaves alone are written back as they were.
    DynaLbls.rec().LABELNAME = name;
    ASSERT_TRUE(DynaLbls.get(DynaLbls.rec().LABELNAMEKEY));
    change(DynaLbls.rec());
    ASSERT_TRUE(DynaLbls.put());
}

win::BrowsePanel *LabelsFixture::openBrowse(int request)
{
    browseAnswer = -1;
    // The request is captured by value because the coroutine can outlive this call.
    h.start([this, request]() -> QCoro::Task<> {
        rt::Context::current().solicitacao = request;
        co_await labels::BrowseDynaLbls();
        browseAnswer = rt::Context::current().resposta;
        chosen = describe(DynaLbls.rec());
    });
    QWidget *window = h.find(QStringLiteral("BrowseDynaLbls"));
    auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
    // The window can be found before its browse has a tab; the wait lets callers use the model at
    // once. Null comes back if there is no window or panel.
    if (panel)
        h.waitFor([&] { return panel->model().tab() >= 0; });
    return panel;
}

void LabelsFixture::callForm(int request, const QString &name)
{
    formAnswer = -1;
    h.start([this, request, name]() -> QCoro::Task<> {
        // Taken before the buffer is touched and released only after the form has answered.
        data::FileUse::take(DynaLbls);
        if (request == 1) {
            // An insert starts from an empty buffer; the name is not used. Any request other than
            // 1 takes the branch that reads by name.
            DynaLbls.getPosition(0);
            DynaLbls.rec().clear();
        } else {
            DynaLbls.rec().LABELNAME = name;
            // Stays ahead of get(), so that the read itself falls under the watch.
            DynaLbls.watch();
            DynaLbls.get(DynaLbls.rec().LABELNAMEKEY);
        }
        formAnswer = co_await win::call(request, labels::UpdateDynaLbls);
        data::FileUse::release(DynaLbls);
    });
}

win::FormPanel *LabelsFixture::formPanel(int wait)
{
    QWidget *window = h.find(QStringLiteral("UpdateDynaLbls"), wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

bool LabelsFixture::formAfterMessage()
{
    win::FormPanel *form = formPanel(0);
    auto *window = form ? win::Window::containing(form) : nullptr;
    // Also true when no form is found, so a test that needs the form open must check that
    // separately.
    return !window || !window->isWaiting();
}

namespace {

// The typing part of a form control: the entry itself, or the one inside a spin box or
// a pick list.
QLineEdit *typingEntry(QWidget *control)
{
    // The cast yields null for a null control, which then falls through to a null result.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit;
    return control ? control->findChild<QLineEdit *>() : nullptr;
}

// An empty list means no control or one without radio buttons; textOf() and retype() use that to
// choose between a radio group and a typed entry.
QList<QRadioButton *> radiosOf(QWidget *control)
{
    return control ? control->findChildren<QRadioButton *>() : QList<QRadioButton *>();
}

} // namespace

QString LabelsFixture::textOf(const QString &control)
{
    win::FormPanel *form = formPanel(0);
    QWidget *w = form ? form->control(control) : nullptr;
    if (const auto radios = radiosOf(w); !radios.isEmpty()) {
        for (int i = 0; i < radios.size(); ++i)
            if (radios[i]->isChecked())
                return QString::number(i + 1);
        return QString();
    }
    QLineEdit *edit = typingEntry(w);
    return edit ? edit->text() : QStringLiteral("<none>");
}

void LabelsFixture::retype(const QString &control, const QString &text, bool accept)
{
    win::FormPanel *form = formPanel(0);
    QWidget *w = form ? form->control(control) : nullptr;
    if (const auto radios = radiosOf(w); !radios.isEmpty()) {
        // Here the text is the suffix of the button's object name: "2" looks for the control's
        // name followed by ":Radio2". The accept flag has no effect on radio buttons.
        auto *radio = w->findChild<QRadioButton *>(control + QStringLiteral(":Radio") + text);
        ASSERT_TRUE(radio) << qPrintable(control) << qPrintable(text);
        radio->setFocus();
        QTest::mouseClick(radio, Qt::LeftButton);
        return;
    }
    QLineEdit *edit = typingEntry(w);
    ASSERT_TRUE(edit) << qPrintable(control);
    edit->setFocus();
    edit->selectAll();
    // Clears the entry even when the new text is empty. Real key events are sent so the entry
    // reacts as to typing; without accept, no Return follows and the text stays as typed.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (accept)
        QTest::keyClick(edit, Qt::Key_Return);
}

void LabelsFixture::pick(const QString &control, const QString &entry)
{
    win::FormPanel *form = formPanel(0);
    auto *box = qobject_cast<QComboBox *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(box) << qPrintable(control);
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << qPrintable(entry);
    box->setFocus();
    // As a choice from the open list: the index moves, then the choice is announced.
    box->setCurrentIndex(index);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so handlers tied
    // to it would not run without this.
    Q_EMIT box->activated(index);
}

// Reads column 0 and trims it, so the result compares with a plain name; the panel must not be
// null.
QString LabelsFixture::highlightedName(win::BrowsePanel *panel) const
{
    return panel->model().textAt(panel->model().highlighted(), 0).trimmed();
}
