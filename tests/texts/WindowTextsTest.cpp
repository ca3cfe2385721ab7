/*
 * Opens the program's windows along the way a user takes and compares the texts they show with
 * tables of expected ones. The fixture fills a small set of data files, registers the procedures
 * by name and logs a user in; a test then starts a procedure through the harness, walks to the
 * window, lets it settle and reads its controls. The branch number and login handle are globals
 * that the procedures share, so SetUp sets them before a start and TearDown clears them after the
 * windows are closed. The record button tests read one toolbar shared by the whole program instead
 * of the window's own controls.
 */
#include "WindowTexts.h"
#include "ShellFixture.h"
#include "app/procedures/ProgramProcedures.h"

#include "abc/Graficos.h"
#include "adjustments/AdjustmentsProcedures.h"
#include "audit/AuditBrowse.h"
#include "audit/AuditProcedures.h"
#include "catalogue/CadastraProdutos.h"
#include "catalogue/CatalogueProcedures.h"
#include "epi/EpiProcedures.h"
#include "exits/ExitsProcedures.h"
#include "exits/LookupProdutos.h"
#include "exports/ExportaCadastro.h"
#include "grids/GridReport.h"
#include "inventory/InventoryProcedures.h"
#include "labels/BrowseDynaLbls.h"
#include "listings/ListingsProcedures.h"
#include "parties/PartiesProcedures.h"
#include "purchases/PurchasesProcedures.h"
#include "reports/ExitReports.h"
#include "rooms/RoomsProcedures.h"
#include "shell/AccountProcedures.h"
#include "shell/ProgramGlobals.h"
#include "shell/SettingsProcedures.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/profile/ProfileProcedures.h"
#include "shell/quick/QuickProcedures.h"
#include "stock/ReconstituiSaldos.h"
#include "suppliers/SuppliersProcedures.h"

#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/MessageBox.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of its argument, here the global one, so it has
// to stay outside the unnamed namespace below. A failed comparison then shows the text in quotes.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A row is printed by its procedure alone, which keeps the test list and the failure messages
// short.
inline void PrintTo(const WindowTexts &window, std::ostream *out)
{
    *out << window.procedure;
}

namespace {

// The procedures the program starts by name, registered as the program registers them
// (its start-up adds the account and settings windows).
void registerProgramProcedures()
{
    // SetUp calls this before a test body looks a procedure up, as NamedProcedures::find can only
    // give what has been added.
    app::registerProgramProcedures();
    shell::registerAccountProcedures();
    shell::registerSettingsProcedures();
    // The globals the views' filters name, as the start-up binds them.
    shell::bindProgramGlobals();
    // Two windows only other windows call: by name here, as those windows call them.
    win::NamedProcedures::add(QStringLiteral("CadastraProdutos"), catalogue::CadastraProdutos);
    win::NamedProcedures::add(QStringLiteral("LookupProdutos"), exits::LookupProdutos);
}

const char *saidName(Said said)
{
    // With no default case, a compiler that warns of unhandled enumerators points here when Said
    // grows. The return after the switch covers a value outside the enumeration.
    switch (said) {
    case Said::Tip:
        return "tip";
    case Said::Status:
        return "status text";
    case Said::Help:
        return "help text";
    case Said::Either:
        return "help text (tip or status text)";
    }
    return "";
}

// A control by its name, in any case (the name without its instance number, "?Insert" for
// "?Insert:2", where the window names it so), else the button or action showing that text.
QObject *controlIn(QWidget *window, const QString &control)
{
    // A name starting with "?" is settled within this branch: when it is not found, the texts of
    // buttons and actions are not tried.
    if (control.startsWith(u'?')) {
        // Labels, as the runtime reads them, in any case.
        const auto named = [window](const QString &name) -> QObject * {
            for (QObject *child : window->findChildren<QObject *>())
                if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
                    return child;
            return nullptr;
        };
        // The full name goes first, so a window that has both "?Insert:2" and "?Insert" gives the
        // numbered one.
        if (QObject *found = named(control))
            return found;
        static const QRegularExpression instance(QStringLiteral(":[0-9]+$"));
        QString plain = control;
        plain.remove(instance);
        // "?Insert:2" becomes "?Insert" and is looked up again; "?Insert" has nothing to lose, so
        // the same search is not repeated.
        return plain == control ? nullptr : named(plain);
    }
    // The text as shown, "&" and all, before the text read without its letter marks.
    for (auto *button : window->findChildren<QAbstractButton *>())
        if (button->text() == control)
            return button;
    for (auto *action : window->findChildren<QAction *>())
        if (action->text() == control)
            return action;
    // Takes its text by value because remove changes the string it works on. "&OK" and "O&K" both
    // read as "OK".
    const auto shown = [](QString text) { return text.remove(u'&'); };
    for (auto *button : window->findChildren<QAbstractButton *>())
        if (shown(button->text()) == shown(control))
            return button;
    for (auto *action : window->findChildren<QAction *>())
        if (shown(action->text()) == shown(control))
            return action;
    return nullptr;
}

// The window of that name once it is there, or what a message box said instead.
QWidget *openedWindow(WindowHarness &h, const QString &name, QString &said)
{
    QWidget *window = nullptr;
    // Window and message box are both tried on each pass, so a refusal ends the wait at once
    // instead of using up the 30 seconds. The limit is explicit, so that running out returns null
    // and the caller can say what is open.
    h.waitFor(
        [&] {
            // The window comes first: once it is there, a message box beside it is left alone.
            window = h.find(name, 0);
            if (window)
                return true;
            if (win::MessageBox *box = h.messageBox(0)) {
                if (auto *text = box->findChild<QLabel *>(QStringLiteral("Text")))
                    said = text->text();
                // The text is read before this press, which may take the box down. The window
                // stays null, and the caller's assertion prints what the box said.
                h.press(box, win::Button::Ok);
                return true;
            }
            return false;
        },
        30000);
    return window;
}

// A user's press in a window: a key ("F12") to the control with the keyboard, a menu
// entry through its menu on the window's bar, or a button, each once it is enabled.
::testing::AssertionResult pressIn(WindowHarness &h, QWidget *window, const QString &what)
{
    // Anchored at both ends, so "F12" is a key while "F2 Inclui" goes on to the search for a
    // button with that text.
    static const QRegularExpression keyName(QStringLiteral("^(F[0-9]+|Return)$"));
    if (keyName.match(what).hasMatch()) {
        window->activateWindow();
        // Without an active window the key could go to a widget of another window, so the press is
        // given up.
        if (!QTest::qWaitForWindowActive(window))
            return ::testing::AssertionFailure() << "the window does not take the keyboard";
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        // The key's name is parsed as a shortcut and its first key taken: "F12" gives Qt::Key_F12.
        QTest::keyClick(target, Qt::Key(QKeySequence::fromString(what)[0].key()));
        return ::testing::AssertionSuccess();
    }
    QObject *control = controlIn(window, what);
    if (!control)
        return ::testing::AssertionFailure() << "no " << qPrintable(what);
    if (auto *entry = qobject_cast<QAction *>(control)) {
        auto *bar = window->findChild<QMenuBar *>();
        // An action can sit in several places, a toolbar among them. Only a menu is of use here,
        // as the entry is reached by opening it.
        for (QObject *holder : entry->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(holder);
            if (!menu || !bar)
                continue;
            // The click lands where the bar draws the menu's title, so the menu has to hang
            // directly on the bar.
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(menu->menuAction()).center());
            // The entry's place is read from the menu only once it is on the screen, so that the
            // second click meets it.
            if (!h.waitFor([menu] { return menu->isVisible(); }, 20000))
                return ::testing::AssertionFailure() << "its menu does not open";
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no menu on the bar holds it";
    }
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button)
        return ::testing::AssertionFailure() << qPrintable(what) << " is no button";
    // A window may enable its buttons some time after it shows, and click refuses a disabled one,
    // so this waits first.
    if (!h.waitFor([button] { return button->isEnabled(); }, 20000))
        return ::testing::AssertionFailure() << qPrintable(what) << " stays disabled";
    if (!h.click(button))
        return ::testing::AssertionFailure() << qPrintable(what) << " takes no click";
    return ::testing::AssertionSuccess();
}

// The windows on the screen, for a way that went elsewhere.
QString openWindows()
{
    QStringList open;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            open << top->objectName() + u" \""_qs + top->windowTitle() + u'"';
    return open.join(u", "_qs);
}

QString tipOf(QObject *control)
{
    // The object must be a widget or an action. Qt gives both a tool tip but no common base to
    // read it from, hence the two casts.
    if (auto *widget = qobject_cast<QWidget *>(control))
        return widget->toolTip();
    return qobject_cast<QAction *>(control)->toolTip();
}

QString statusOf(QObject *control)
{
    if (auto *widget = qobject_cast<QWidget *>(control))
        return widget->statusTip();
    return qobject_cast<QAction *>(control)->statusTip();
}

} // namespace

// Each window opened as the program opens it (its procedure started by name, with the
// user's rights on it): every control its description gives a text carries it.
class WindowTextsTest : public ShellFixture, public testing::WithParamInterface<WindowTexts>
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        enterFolder(folder());
        // A fatal assertion inside a helper only leaves the helper; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({}));
        {
            // The scope makes this context the current one while the files are filled. Both end
            // with the inner block, before a test starts a context of its own.
            rt::Context setup;
            rt::ContextScope scope(setup);
            for (files::DataFile *file : files::DataFile::all()) {
                // Only files whose variable name lies under the test's folder are created, so that
                // nothing is made elsewhere.
                if (file->nameKind() == files::NameKind::Variable &&
                    file->name().startsWith(folder())) {
                    ASSERT_TRUE(file->createIfMissing()) << qPrintable(file->label());
                }
            }
            ASSERT_TRUE(data::FILIAIS.open());
            // Clearing first keeps fields that are not set below from carrying values of an
            // earlier record into the new one.
            data::FILIAIS.rec().clear();
            // The same number as filialAtual further down: the records below belong to this
            // branch, and the windows open in it.
            data::FILIAIS.rec().CODIGOFILIAL = 1;
            data::FILIAIS.rec().NOMEFILIAL = "MATRIZ";
            ASSERT_TRUE(data::FILIAIS.add());
            data::FILIAIS.close();
            // A product, a purchase and an exit of it, for the windows of their forms.
            ASSERT_TRUE(data::PRODUTO.open() && data::COMPRAS.open() && data::MOVENTRA.open() &&
                        data::VENDAS.open() && data::MOVVENDA.open());
            data::PRODUTO.rec().clear();
            data::PRODUTO.rec().CODIGOFILIAL = 1;
            data::PRODUTO.rec().CODIGOPRODUTO = "P1";
            data::PRODUTO.rec().NOMEPRODUTO = "LUVA DE VAQUETA";
            ASSERT_TRUE(data::PRODUTO.add());
            auto &com = data::COMPRAS.rec();
            com.clear();
            com.CODIGOFILIAL = 1;
            com.FORNECE = 1;
            com.NUMERONOTAF = 100;
            com.SERIE = "1";
            ASSERT_TRUE(data::COMPRAS.add());
            // The item repeats branch 1, supplier 1, note 100 and series "1" of the purchase,
            // which is what ties it to that document. The supplier's field is called FORNECE in
            // one file and FORNECEDOR in the other.
            auto &bought = data::MOVENTRA.rec();
            bought.clear();
            bought.CODIGOFILIAL = 1;
            bought.FORNECEDOR = 1;
            bought.NUMERONOTAF = 100;
            bought.SERIE = "1";
            bought.CODIGOPRODUTO = "P1";
            ASSERT_TRUE(data::MOVENTRA.add());
            auto &ven = data::VENDAS.rec();
            ven.clear();
            ven.CODIGOFILIAL = 1;
            ven.CODIGOCLIENTE = 1;
            ven.NUMERONOTAF = 200;
            ven.SERIE = "1";
            ven.CODIGOVENDED = 1;
            ASSERT_TRUE(data::VENDAS.add());
            // Tied to its exit in the same way, by branch 1, customer 1, note 200 and series "1",
            // and to the product by "P1".
            auto &sent = data::MOVVENDA.rec();
            sent.clear();
            sent.CODIGOFILIAL = 1;
            sent.CODIGOCLIENTE = 1;
            sent.NUMERONOTAF = 200;
            sent.SERIE = "1";
            sent.CODIGOPRODUTO = "P1";
            ASSERT_TRUE(data::MOVVENDA.add());
            // Its department and consumer.
            ASSERT_TRUE(data::CLIENTES.open() && data::HISTORIC.open());
            data::CLIENTES.rec().clear();
            // Code 1 is the CODIGOCLIENTE that the exit and its item carry.
            data::CLIENTES.rec().CODIGOCLIENTE = 1;
            data::CLIENTES.rec().NOMECLIENTE = "OFICINA";
            ASSERT_TRUE(data::CLIENTES.add());
            data::HISTORIC.rec().clear();
            data::HISTORIC.rec().GRUPOHISTORICO = 1;
            data::HISTORIC.rec().CODIGOHISTORICO = 1;
            data::HISTORIC.rec().NOMEHISTORICO = "JOSE";
            ASSERT_TRUE(data::HISTORIC.add());
            // The casts give the list one element type, which the loop needs, as the files are
            // objects of different types. They are closed here so that the procedures start from
            // closed files.
            for (files::DataFile *file : {static_cast<files::DataFile *>(&data::CLIENTES),
                                          static_cast<files::DataFile *>(&data::HISTORIC),
                                          static_cast<files::DataFile *>(&data::PRODUTO),
                                          static_cast<files::DataFile *>(&data::COMPRAS),
                                          static_cast<files::DataFile *>(&data::MOVENTRA),
                                          static_cast<files::DataFile *>(&data::VENDAS),
                                          static_cast<files::DataFile *>(&data::MOVVENDA)})
                file->close();
        }
        shell::ShellGlobals::filialAtual = 1;
        registerProgramProcedures();
        shell::installBrowseServices();
        // The administrator: every window and every button of it open to the user.
        shell::ShellGlobals::loginHandle = loginFirstUser();
        // A handle of 0 stands for no login, the value TearDown puts back, so a test does not go
        // on without its user.
        ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
    }
    void TearDown() override
    {
        // The windows go first, while the services and globals that their procedures may still
        // read are in place.
        h.closeAll();
        win::BrowseServices::restoreDefaults();
        shell::ShellGlobals::filialAtual = 0;
        shell::ShellGlobals::loginHandle = 0;
        ShellFixture::TearDown();
    }
};

TEST_P(WindowTextsTest, EveryDescribedControlCarriesItsText)
{
    const WindowTexts &described = GetParam();
    const QString procedure = QString::fromLatin1(described.procedure);
    // With an opener the test starts there and the row's own procedure only names the window to
    // expect.
    const QString first = described.opener ? QString::fromLatin1(described.opener) : procedure;
    // A row that brings its own call uses it; otherwise the name is looked up.
    const win::Procedure start =
        described.call ? described.call : win::NamedProcedures::find(first);
    ASSERT_TRUE(start) << qPrintable(first);
    // The row's request is for its own procedure, so an opener gets 0, as from the menu.
    const int request = described.opener ? 0 : described.request;
    h.start([start, request]() -> QCoro::Task<> {
        // Set inside the coroutine, where the current context is the one started for the procedure
        // and not the test's.
        rt::Context::current().solicitacao = request;
        co_await start();
    });
    // The user's way from the opener to the window.
    std::vector<Press> path = described.path;
    // The opener's button becomes the first step. An opener A with button B and a path of one
    // press in C gives two steps: B in A, then the press in C.
    if (described.openerButton)
        path.insert(path.begin(), Press{described.opener, described.openerButton});
    for (const Press &step : path) {
        QString said;
        // Each step waits for its own window, so a press that opens the next one needs no wait
        // after it.
        QWidget *from = openedWindow(h, QString::fromLatin1(step.window), said);
        ASSERT_TRUE(from) << step.window << " did not open: " << qPrintable(said)
                          << "; open: " << qPrintable(openWindows());
        h.settle();
        const QString control = QString::fromUtf8(step.control);
        if (step.typed) {
            auto *entry = qobject_cast<QLineEdit *>(controlIn(from, control));
            ASSERT_TRUE(entry) << step.window << ": no entry " << step.control;
            ASSERT_TRUE(h.click(entry));
            // Selects what the entry holds, so that the typed text replaces it instead of being
            // added to it.
            QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
            ASSERT_TRUE(h.type(entry, QString::fromUtf8(step.typed)));
            continue;
        }
        const auto pressed = pressIn(h, from, control);
        ASSERT_TRUE(pressed) << step.window << "; open: " << qPrintable(openWindows());
        // Waiting until the name is gone keeps a later step that looks for the same name from
        // finding the window that is closing.
        if (step.closes) {
            const QString gone = QString::fromLatin1(step.window);
            ASSERT_TRUE(h.waitFor([gone] { return WindowHarness::gone(gone); }, 20000))
                << step.window << " stays open";
        }
    }
    QString said;
    const QString windowName = described.window ? QString::fromLatin1(described.window) : procedure;
    QWidget *window = openedWindow(h, windowName, said);
    ASSERT_TRUE(window) << described.procedure << " did not open: " << qPrintable(said);
    h.settle(); // the texts set once the window has opened
    for (const ControlText &row : described.controls) {
        const QString name = QString::fromUtf8(row.control);
        QObject *control = controlIn(window, name);
        if (!control) {
            // Not fatal, so one missing control does not hide the results of the rows after it.
            ADD_FAILURE() << described.procedure << ": no control " << row.control;
            continue;
        }
        const QString text = QString::fromUtf8(row.text);
        const std::string where =
            std::string(described.procedure) + " " + row.control + " (" + saidName(row.said) + ")";
        // Either place will do, but one of them must hold the whole text. The message shows both,
        // as the failed condition alone does not tell what was there.
        if (row.said == Said::Either) {
            EXPECT_TRUE(tipOf(control) == text || statusOf(control) == text)
                << where << ": tip \"" << qPrintable(tipOf(control)) << "\", status \""
                << qPrintable(statusOf(control)) << "\"";
            continue;
        }
        // The two conditions overlap on purpose: Tip passes only this one, Status only the next,
        // and Help both, so a help text is compared twice.
        if (row.said != Said::Status) {
            EXPECT_EQ(tipOf(control), text) << where;
        }
        if (row.said != Said::Tip) {
            EXPECT_EQ(statusOf(control), text) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTextsTest, testing::ValuesIn(describedWindows()),
                         [](const testing::TestParamInfo<WindowTexts> &info) {
                             // GoogleTest needs a different name for each row, so two rows of one
                             // procedure are told apart by testName.
                             return std::string(info.param.testName ? info.param.testName
                                                                    : info.param.procedure);
                         });

// A list's tip where the clerk sees it: the mouse resting over its rows, or the empty
// space below them, shows the list's own tip.
class ListTipTest : public WindowTextsTest
{
};

TEST_F(ListTipTest, TheMouseRestingOnAListShowsItsTip)
{
    // TEST_F supplies no parameter, so the body names its procedure itself and must not call
    // GetParam.
    const win::Procedure start = win::NamedProcedures::find(u"PesquisaFornecedor"_qs);
    ASSERT_TRUE(start);
    h.start([start]() -> QCoro::Task<> { co_await start(); });
    auto *list = h.find<QAbstractItemView>(u"?Browse:1"_qs);
    ASSERT_TRUE(list);
    h.settle();
    // A scroll area takes the mouse on its viewport, so the event is sent there and the points are
    // in the viewport's coordinates.
    QWidget *rows = list->viewport();
    // One point near the top left, where a first row would be, and one in the middle, 5 pixels
    // above the lower edge. In a view 200 high the second has y = 195.
    for (const QPoint at : {QPoint(10, 5), QPoint(rows->width() / 2, rows->height() - 5)}) {
        // Hidden before each point, otherwise the tip from the first would satisfy the wait for
        // the second.
        QToolTip::hideText();
        QHelpEvent rest(QEvent::ToolTip, at, rows->mapToGlobal(at));
        QApplication::sendEvent(rows, &rest);
        EXPECT_TRUE(h.waitFor([] { return QToolTip::isVisible(); }, 5000));
        EXPECT_EQ(QToolTip::text(), u"Pesquisando Registros"_qs);
    }
    // The tip belongs to the application and not to the list, so it is taken down before the next
    // test.
    QToolTip::hideText();
}

// The frame's record buttons while a browse or its form is the active window: the tips
// the standard browse and form give them, by button, in each mode.
struct RecordButtonTips
{
    const char *window; // the window whose mode the buttons show
    const char *press;  // what is pressed in the window before it (nullptr: none)
    // Button number and expected tip. Buttons that are not listed are not compared.
    std::vector<std::pair<int, const char *>> tips;
};

// The order counts, as the rows run one after another against the same browse: the change needs
// the record that the insertion before it has stored.
const std::vector<RecordButtonTips> profileRecordButtons = {
    {"PesquisaUsuarios",
     nullptr,
     {{2004, "Ir para a última página"},
      {2005, "Ir para a primeira página"},
      {2006, "Ir para a próxima página"},
      {2007, "Ir para a página anterior"},
      {2008, "Ir para o próximo registro"},
      {2009, "Ir para o registro anterior"}}},
    {"CadastraUsuarios",
     "F2 Inclui",
     {{2000, "Grava registro e inclui outro"}, {2008, "Grava registro e inclui outro"}}},
    {"CadastraUsuarios",
     "F4 Altera",
     {{2000, "Grava este registro e inclui um novo"},
      {2004, "Grava alterações e vai para o último registro"},
      {2005, "Grava alterações e vai para o primeiro registro"},
      {2006, "Grava alterações e avança uma página"},
      {2007, "Grava alerações e recua uma página"},
      {2008, "Grava alterações e vai para o próximo registro"},
      {2009, "Grava alterações e vai para o registro anterior"}}},
};

// The record buttons are one for the program: each test starts from tips no window gives,
// so that a tip left by an earlier window passes nothing.
void forgetRecordButtonTips()
{
    // The last number is part of the range.
    for (int button = win::RecordToolbar::first; button <= win::RecordToolbar::last; ++button)
        win::RecordToolbar::instance().set(button, false, u"(esquecida)"_qs);
}

using RecordButtonsTest = WindowTextsTest;

// The company profile's browse, its form inserting the one record (stored by OK), then
// the form changing it.
TEST_F(RecordButtonsTest, TheBrowseAndItsFormGiveTheRecordButtonsTheirTips)
{
    // Has to come before the start, as it would otherwise wipe the tips that the window has just
    // set.
    forgetRecordButtonTips();
    const win::Procedure start = win::NamedProcedures::find(u"PesquisaUsuarios"_qs);
    ASSERT_TRUE(start);
    h.start([start]() -> QCoro::Task<> { co_await start(); });
    for (const RecordButtonTips &mode : profileRecordButtons) {
        QString said;
        // The first row has no press and reads the browse as it opened; the other two go back to
        // it and press their button there.
        if (mode.press) {
            QWidget *browse = openedWindow(h, u"PesquisaUsuarios"_qs, said);
            ASSERT_TRUE(browse) << qPrintable(said);
            ASSERT_TRUE(pressIn(h, browse, QString::fromUtf8(mode.press)));
        }
        QWidget *window = openedWindow(h, QString::fromLatin1(mode.window), said);
        ASSERT_TRUE(window) << mode.window << " did not open: " << qPrintable(said);
        // Lets events run after the window is found, as the toolbar may get its tips only once the
        // window is active.
        h.settle();
        for (const auto &[button, text] : mode.tips)
            EXPECT_EQ(win::RecordToolbar::instance().tip(button), QString::fromUtf8(text))
                << mode.window << " " << (mode.press ? mode.press : "") << ": " << button;
        // OK closes the form and leaves the browse for the next row. The wait for its end matters
        // because the next form has the same name and could be mistaken for this one.
        if (QString::fromLatin1(mode.window) == u"CadastraUsuarios") {
            ASSERT_TRUE(pressIn(h, window, u"OK"_qs));
            ASSERT_TRUE(
                h.waitFor([] { return WindowHarness::gone(u"CadastraUsuarios"_qs); }, 20000));
        }
    }
}

// The record buttons while each browse is the active window: the tips the browse frames
// give them (master-data browses, the browse pattern, the documents' browse frame, the
// label definitions), the same seven in each.
const std::vector<std::pair<int, const char *>> browseRecordButtonTips = {
    {2000, "Incluir novo registro"},       {2004, "Ir para a última página"},
    {2005, "Ir para a primeira página"},   {2006, "Ir para a próxima página"},
    {2007, "Ir para a página anterior"},   {2008, "Ir para o próximo registro"},
    {2009, "Ir para o registro anterior"},
};

// A suite of its own over the same fixture, so it gets its own rows and the table of described
// windows is not run through it.
class BrowseRecordButtonsTest : public WindowTextsTest
{
};

TEST_P(BrowseRecordButtonsTest, TheBrowseGivesTheRecordButtonsTheirTips)
{
    const QString procedure = QString::fromLatin1(GetParam().procedure);
    forgetRecordButtonTips();
    // Found by name without an opener or a path: each row's browse can be started directly.
    const win::Procedure start = win::NamedProcedures::find(procedure);
    ASSERT_TRUE(start) << qPrintable(procedure);
    h.start([start]() -> QCoro::Task<> { co_await start(); });
    QString said;
    ASSERT_TRUE(openedWindow(h, procedure, said)) << qPrintable(said);
    h.settle();
    // The window found above is not asked for anything; the tips are read from the shared toolbar,
    // which shows what the active browse has set.
    for (const auto &[button, text] : browseRecordButtonTips)
        EXPECT_EQ(win::RecordToolbar::instance().tip(button), QString::fromUtf8(text))
            << qPrintable(procedure) << ": " << button;
}

// Rows of the same type as the fixture's parameter, of which this suite reads only the procedure.
// The request of 0 and the empty list of controls are there to fill the row.
const std::vector<WindowTexts> browsesDrivingTheRecordButtons = {
    {"PesquisaTrevolandimes", 0, {}},  {"PesquisaDepartamentos", 0, {}},
    {"PesquisaConsumidores", 0, {}},   {"PesquisaFornecedor", 0, {}},
    {"PesquisaRepresentantes", 0, {}}, {"PesquisaProdutos", 0, {}},
    {"PesquisaGrupos", 0, {}},         {"PesquisaFabricantes", 0, {}},
    {"AcertoBalanco", 0, {}},          {"PesquisaCompras", 0, {}},
    {"PesquisaVendas", 0, {}},         {"PesquisaMovimentoEPI", 0, {}},
    {"BrowseDynaLbls", 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Browses, BrowseRecordButtonsTest,
                         testing::ValuesIn(browsesDrivingTheRecordButtons),
                         [](const testing::TestParamInfo<WindowTexts> &info) {
                             // The procedures in this table are all different, so the name alone
                             // is enough.
                             return std::string(info.param.procedure);
                         });
