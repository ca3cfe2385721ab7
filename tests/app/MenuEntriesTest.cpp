#include "CloseBox.h"
#include "ProgramFrameFixture.h"
#include "ScreenShot.h"
#include "StoredRows.h"
#include "Typist.h"

#include "app/procedures/ProgramProcedures.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "documents/MovementForm.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"
#include "platform/win/Contexts.h"
#include "shell/AccountProcedures.h"
#include "shell/ProcedureWindow.h"
#include "shell/ProgramGlobals.h"
#include "shell/SettingsProcedures.h"
#include "shell/SingleInstance.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/frame/FrameMenu.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"
#include "ui/ContentScroll.h"

#include "platform/win/EntryRefusal.h"
#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormPanel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <memory>
#include <optional>
#include <set>

namespace {

// The program's frame with every procedure it registers at its start, logged into by the
// administrator: what a menu item opens is the program's own window.
class MenuEntriesTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({"FILIAIS"}));
        // The program works in its own folder (files named without a folder go there).
        ASSERT_NO_FATAL_FAILURE(enterFolder(folder()));
        {
            rt::Context setup;
            rt::ContextScope scope(setup);
            ASSERT_TRUE(data::FILIAIS.open());
            auto &fil = data::FILIAIS.rec();
            fil.clear();
            fil.CODIGOFILIAL = 1;
            fil.NOMEFILIAL = u"DEPOSITO CENTRAL"_qs;
            ASSERT_TRUE(data::FILIAIS.add());
            data::FILIAIS.close();
        }
        registerStartProcedures();
        // The numbered warnings, rights and writes of lists and forms, as the start-up
        // installs them.
        shell::installBrowseServices();
        win::setRefusalBeepHook([this] { ++beeps; });
    }
    void TearDown() override
    {
        ProgramFrameFixture::TearDown();
        win::BrowseServices::restoreDefaults();
        win::setRefusalBeepHook({});
    }
    // A supplier (7), a department (10) with a consumer (1), and a product of the stock room
    // (P1) for the clerk to type.
    void seedRegisters()
    {
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({"FORNECE", "CLIENTES", "HISTORIC", "PRODUTO"}));
        rt::Context setup;
        rt::ContextScope scope(setup);
        const std::initializer_list<files::DataFile *> seeded = {&data::FORNECE, &data::CLIENTES,
                                                                 &data::HISTORIC, &data::PRODUTO};
        for (files::DataFile *file : seeded)
            ASSERT_TRUE(file->open()) << qPrintable(file->label());
        data::FORNECE.rec().clear();
        data::FORNECE.rec().CODIGOFORNE = 7;
        data::FORNECE.rec().NOMEFORNE = u"PARAFUSOS LTDA"_qs;
        ASSERT_TRUE(data::FORNECE.add()) << qPrintable(files::error());
        data::CLIENTES.rec().clear();
        data::CLIENTES.rec().CODIGOCLIENTE = 10;
        data::CLIENTES.rec().NOMECLIENTE = u"MANUTENCAO"_qs;
        ASSERT_TRUE(data::CLIENTES.add()) << qPrintable(files::error());
        data::HISTORIC.rec().clear();
        data::HISTORIC.rec().GRUPOHISTORICO = 10;
        data::HISTORIC.rec().CODIGOHISTORICO = 1;
        data::HISTORIC.rec().NOMEHISTORICO = u"JOAO"_qs;
        ASSERT_TRUE(data::HISTORIC.add()) << qPrintable(files::error());
        auto &pro = data::PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = u"P1"_qs;
        pro.NOMEPRODUTO = u"PAPEL A4"_qs;
        pro.CODIGOFORNE = 7;
        pro.EMBALAGEM = u"CX"_qs;
        pro.QUANTEMBALAGEM = 12;
        pro.ESTOQUEATUAL = *rt::Decimal::parse(u"30"_qs);
        pro.PRECOCUSTO = *rt::Decimal::parse(u"12.50"_qs);
        pro.SITUACAO = u"ATIVO"_qs;
        ASSERT_TRUE(data::PRODUTO.add()) << qPrintable(files::error());
        for (files::DataFile *file : seeded)
            file->close();
    }
    static QMenuBar *menuBar(shell::MainFrame *frame) { return frame->mainWindow()->menuBar(); }
    // A number as `entry` shows it, by its picture.
    static QString shownNumber(QLineEdit *entry, int32_t number)
    {
        return rt::Picture::parse(entry->property("picture").toString())
            .format(rt::Decimal(number))
            .trimmed();
    }
    // `bad` just refused in `entry`: one beep more than `beepsBefore`, the entry's last good
    // value `good` shown again with the keyboard on it, and no box.
    bool refusedBack(QLineEdit *entry, const QString &good, int beepsBefore)
    {
        return h.waitFor([&] {
            return beeps == beepsBefore + 1 && entry->hasFocus() && entry->text() == good;
        }) && h.delivered() &&
               h.messageBox(0) == nullptr;
    }

    int beeps = 0; // refusals' beeps
    // The windows of the program, the frame aside.
    static std::set<win::Window *> windows()
    {
        std::set<win::Window *> found;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *window = qobject_cast<win::Window *>(w); window && window->isOpen() &&
                                                               window->isVisible() &&
                                                               !qobject_cast<win::Frame *>(window))
                found.insert(window);
        return found;
    }
    // The keyboard on `entry`, its text selected, as a clerk's click and Ctrl+A leave it.
    bool focusEntry(QLineEdit *entry)
    {
        return h.waitFor([&] {
            if (!entry->hasFocus()) {
                entry->activateWindow();
                h.click(entry);
            }
            return entry->hasFocus();
        }) && (QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier), true);
    }
    // Whatever a step opened over the window is closed again: boxes answered, lookups left.
    bool closeWhatOpened(const std::set<win::Window *> &before, bool *boxSeen = nullptr)
    {
        return h.waitFor([&] {
            if (win::MessageBox *box = h.messageBox(0)) {
                if (boxSeen)
                    *boxSeen = true;
                for (int answer :
                     {int(win::Button::Ok), int(win::Button::No), int(win::Button::Cancel), 2})
                    if (h.press(box, answer))
                        break;
                return false;
            }
            bool more = false;
            for (win::Window *w : windows())
                if (!before.contains(w)) {
                    w->close();
                    more = true;
                }
            return !more && h.messageBox(0) == nullptr;
        });
    }
    // The window left by its Cancel button (a form's question on what was typed answered
    // Sim), or closed.
    bool leave(QPointer<win::Window> window, const std::set<win::Window *> &before)
    {
        return h.waitFor([&] {
            if (!window || !window->isOpen())
                return true;
            if (win::MessageBox *box = h.messageBox(0)) {
                for (int answer : {int(win::Button::Yes), int(win::Button::Ok), 1})
                    if (h.press(box, answer))
                        break;
                return false;
            }
            for (win::Window *w : windows())
                if (!before.contains(w) && w != window)
                    w->close();
            bool clicked = false;
            for (const QString &cancel : {u"?CancelButton"_qs, u"?Cancel"_qs})
                if (auto *b = window->findChild<QAbstractButton *>(cancel);
                    !clicked && b && b->isVisible() && b->isEnabled())
                    clicked = h.click(b);
            if (!clicked)
                window->close();
            return false;
        });
    }
    static bool popupOpen() { return QApplication::activePopupWidget() != nullptr; }
    // Every pop-up closed by Esc, and the bar giving the keyboard back.
    bool closeMenus()
    {
        for (int i = 0; i < 4 && popupOpen(); ++i) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            h.waitFor([] { return true; }, 10);
        }
        if (!h.waitFor([] { return !popupOpen(); }))
            return false;
        if (auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget()))
            QTest::keyClick(bar, Qt::Key_Escape);
        return h.delivered();
    }
    // The letters of the window's own buttons ("&Sim", "&Cancela"): they press the button.
    static QString ownLetters(QWidget *window)
    {
        QString letters;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            const QRegularExpressionMatch m = QRegularExpression(u"&([^&])"_qs).match(b->text());
            if (m.hasMatch() && b->isVisible())
                letters += m.captured(1).toUpper();
        }
        return letters;
    }
    // An entry the clerk types into (not a drop list's or a spin box's).
    static bool typed(QLineEdit *e)
    {
        return e->isEnabled() && !e->isReadOnly() && (e->focusPolicy() & Qt::TabFocus) &&
               !qobject_cast<QComboBox *>(e->parentWidget()) &&
               !qobject_cast<QAbstractSpinBox *>(e->parentWidget());
    }
    static QList<QLineEdit *> typedEntries(QWidget *window)
    {
        QList<QLineEdit *> entries;
        for (QLineEdit *e : window->findChildren<QLineEdit *>())
            if (e->isVisible() && typed(e))
                entries << e;
        return entries;
    }
};

// Fault seen by the clerk: "x" typed into "Filial, de:" of "Seleciona Código de Barras dos
// Produtos" (C, 3, 6), then Alt+D, Alt+A and a click on the menu bar: each opens its menu
// over the entry and the program goes on; Tab then refuses the "x" with a beep, the entry's
// value shown again and the keyboard back on the entry.
TEST_F(MenuEntriesTest, ARefusedValueThenAMenuLetterOrAClickOnTheBarLeavesTheProgramRunning)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    QWindow *keys = frame->windowHandle();
    QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(h.waitFor([] { return popupOpen(); }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_3);
    ASSERT_TRUE(h.waitFor([] {
        QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->objectName() == u"?ETIQUETAS"_qs;
    }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_6);
    auto *first = h.find<QLineEdit>(u"?Numero1"_qs);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return first->hasFocus(); }));
    ASSERT_TRUE(h.delivered());

    struct Step
    {
        const char *what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"Alt+D", [&] { QTest::keyClick(keys, Qt::Key_D, Qt::AltModifier); }},
        {"Alt+A", [&] { QTest::keyClick(keys, Qt::Key_A, Qt::AltModifier); }},
        {"a click on the menu bar",
         [&] {
             QMenuBar *bar = menuBar(frame);
             const QRect title = bar->actionGeometry(bar->actions().first());
             QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
         }},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(focusEntry(first)) << step.what;
        QTest::keyClicks(first, u"x"_qs);
        ASSERT_EQ(first->text(), u"x"_qs) << step.what;
        step.act();
        EXPECT_TRUE(h.waitFor([] { return popupOpen(); }, 5000)) << step.what;
        ASSERT_TRUE(h.delivered()) << step.what;
        EXPECT_EQ(h.messageBox(0), nullptr) << step.what; // nothing opened over the menu
        ASSERT_TRUE(closeMenus()) << step.what;
        ASSERT_TRUE(frame->isVisible()) << step.what;
        EXPECT_EQ(h.messageBox(0), nullptr) << step.what;
        // Back in the window, the "x" typed again is refused when Tab leaves the entry: a
        // beep, no box, the entry's value shown again and the keyboard kept there.
        ASSERT_TRUE(focusEntry(first)) << step.what;
        const QString good = shownNumber(first, shell::SelectionRanges::Numero1);
        const int beepsBefore = beeps;
        QTest::keyClicks(first, u"x"_qs);
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_TRUE(refusedBack(first, good, beepsBefore)) << step.what;
    }
    EXPECT_TRUE(leave(win::Window::containing(first), {}));
}

// Fault the sweep found: "Departamento, de:" of the exits by department (C, 2, 0, 1) comes
// after OK and Cancela in the tab order, so Tab from it goes round to "Trevolandime, de:"
// through the frame; " 1 2" stayed in it unchecked, with no refusal.
TEST_F(MenuEntriesTest, AnEntryLeftByTabRoundToTheFirstEntryIsChecked)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
    const std::pair<const char *, Qt::Key> steps[] = {
        {"?REPORTMENU", Qt::Key_2}, {"?RELATORIOSDEESTOQUE", Qt::Key_0}, {"?SAIDAS", Qt::Key_1}};
    for (const auto &[menu, key] : steps) {
        ASSERT_TRUE(h.waitFor([menu = QString::fromLatin1(menu)] {
            QWidget *popup = QApplication::activePopupWidget();
            return popup && popup->objectName() == menu;
        }));
        QTest::keyClick(QApplication::activePopupWidget(), key);
    }
    auto *department = h.find<QLineEdit>(u"?Numero3"_qs);
    ASSERT_NE(department, nullptr);
    ASSERT_TRUE(focusEntry(department));
    const QString good = shownNumber(department, shell::SelectionRanges::Numero3);
    const int beepsBefore = beeps;
    QTest::keyClicks(department, u" 1 2"_qs);
    QTest::keyClick(department, Qt::Key_Tab);
    EXPECT_TRUE(refusedBack(department, good, beepsBefore));
    EXPECT_TRUE(leave(win::Window::containing(department), {}));
}

// "Seleção de Estilos" as the clerk opens it, by the toolbar's "Temas": a window inside
// the frame. The keyboard walks its buttons with Tab; F12 shows the popup help of the
// button that has it, Ctrl+F12 edits that button's entry.
TEST_F(MenuEntriesTest, F12AndCtrlF12InTheStylesWindowActOnTheButtonWithTheKeyboard)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // The toolbar's button, on whichever of its rows it stands.
    QWidget *button = nullptr;
    for (QToolBar *bar : frame->mainWindow()->findChildren<QToolBar *>())
        if (QWidget *b = bar->widgetForAction(frame->findChild<QAction *>(u"?TEMAS"_qs)))
            button = b;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    ASSERT_TRUE(h.click(button));
    auto *tema1 = h.find<QPushButton>(u"?Tema1"_qs);
    ASSERT_NE(tema1, nullptr);
    QPointer<win::Window> styles = win::Window::containing(tema1);
    ASSERT_TRUE(styles);
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(styles->parentWidget())) << "not inside the frame";
    QWindow *keys = frame->windowHandle();
    const auto tabTo = [&](const QString &button) {
        return h.waitFor([&] {
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus->objectName() == button)
                return true;
            if (h.delivered())
                QTest::keyClick(keys, Qt::Key_Tab);
            return false;
        });
    };
    ASSERT_TRUE(tabTo(u"?Tema1"_qs));
    QTest::keyClick(keys, Qt::Key_F12);
    QWidget *viewer = h.find(u"P9$POPUPHELPSHOW"_qs);
    ASSERT_NE(viewer, nullptr) << "F12 showed no help";
    QStringList texts;
    for (QLabel *label : viewer->findChildren<QLabel *>())
        texts << label->text().trimmed();
    EXPECT_EQ(texts, QStringList({u"Sem Ajuda para este item"_qs}));
    screenShot(viewer, u"temas-f12"_qs);
    QTest::mouseClick(viewer, Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([] { return WindowHarness::gone(u"P9$POPUPHELPSHOW"_qs); }));

    ASSERT_TRUE(tabTo(u"?Tema2"_qs));
    QTest::keyClick(keys, Qt::Key_F12, Qt::ControlModifier);
    QWidget *editor = h.find(u"P2$POPUPHELPEDIT"_qs);
    ASSERT_NE(editor, nullptr) << "Ctrl+F12 opened no editor";
    screenShot(editor, u"temas-ctrl-f12"_qs);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"?L_HLP:CONTROLNAME"_qs)->text(), u"Tema2"_qs);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"?L_HLP:PROCEDURENAME"_qs)->text(), u"Temas"_qs);
    ASSERT_TRUE(h.click(u"?BUTTONCANCEL"_qs));
    ASSERT_TRUE(h.waitFor([] { return WindowHarness::gone(u"P2$POPUPHELPEDIT"_qs); }));
    EXPECT_TRUE(leave(styles, {}));
}

// The departments stored, as "code/name".
QStringList storedDepartments()
{
    return storedRows(
        data::CLIENTES, [](auto &cli) -> const files::Key & { return cli.CHAVE_01; },
        [](auto &cli) {
            return u"%1/%2"_qs.arg(cli.CODIGOCLIENTE.value()).arg(cli.NOMECLIENTE.clipped());
        });
}

// The window system lets Alt go in the middle of Alt+O: after the held Alt has gone on to
// the form and before the held O follows it. Fault seen under a window manager: the menu
// bar watches Alt from the application's filters, saw that release before the stream held
// it and took the keyboard, so the O went to the bar and the form was never saved.
class AltLetGoBetweenHeldKeys : public QObject
{
public:
    explicit AltLetGoBetweenHeldKeys(QWindow *window) : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~AltLetGoBetweenHeldKeys() override { qApp->removeEventFilter(this); }
    bool letGo = false;        // the release was sent, the held Alt having reached a control
    bool letterWaited = false; // the O had come to the window already: it was held

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_window && key == Qt::Key_O)
            m_letterCame = true;
        if (!letGo && key == Qt::Key_Alt && watched->isWidgetType()) {
            letGo = true;
            letterWaited = m_letterCame;
            QCoreApplication::postEvent(m_window,
                                        new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, {}));
        }
        return false;
    }

private:
    QWindow *m_window;
    bool m_letterCame = false;
};

TEST_F(MenuEntriesTest, AnAltLetGoWhileItsLetterWaitsLeavesTheLetterToTheForm)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    QWindow *keys = frame->windowHandle();
    QTest::keyClick(keys, Qt::Key_A, Qt::AltModifier);
    for (const auto &[menu, key] :
         {std::pair{u"?CONTROLEINTEGRADO"_qs, Qt::Key_1}, std::pair{u"?BASICOS1"_qs, Qt::Key_1}}) {
        ASSERT_TRUE(h.waitFor([menu] {
            QWidget *popup = QApplication::activePopupWidget();
            return popup && popup->objectName() == menu;
        }));
        QTest::keyClick(QApplication::activePopupWidget(), key);
    }
    ASSERT_NE(h.find(u"PesquisaDepartamentos"_qs), nullptr);
    ASSERT_TRUE(h.delivered());

    // One burst from the list: F2, the department, and Alt+O with Alt let go by itself.
    AltLetGoBetweenHeldKeys window(keys);
    const auto post = [keys](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                             const QString &text = {}) {
        QCoreApplication::postEvent(keys, new QKeyEvent(type, key, modifiers, text));
    };
    typist::burst(keys, QList<typist::Stroke>{{Qt::Key_F2}});
    typist::burst(keys, u"55\tOFICINA"_qs);
    post(QEvent::KeyPress, Qt::Key_Alt, {});
    post(QEvent::KeyPress, Qt::Key_O, Qt::AltModifier, u"o"_qs);
    post(QEvent::KeyRelease, Qt::Key_O, Qt::AltModifier, u"o"_qs);
    ASSERT_TRUE(h.waitFor([&] { return window.letGo; }));
    ASSERT_TRUE(window.letterWaited) << "the keys went on at once: nothing was held";
    EXPECT_TRUE(h.waitFor([] { return storedDepartments().contains(u"55/OFICINA"_qs); }))
        << storedDepartments().join(u' ').toStdString();
    EXPECT_FALSE(qobject_cast<QMenuBar *>(QApplication::focusWidget()))
        << "the menu bar took the keyboard";
}

// A menu item as the clerk reaches it: Alt and the title's letter, then the letter of each
// entry down to it.
struct MenuPath
{
    QAction *item = nullptr;
    QString procedure;
    QString letters;
    QStringList menus; // the object names of the menus it passes
};

QString letterOf(const QString &text)
{
    const QRegularExpressionMatch m = QRegularExpression(u"&([^&])"_qs).match(text);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

void collectPaths(QMenu *menu, const QString &letters, const QStringList &menus,
                  QList<MenuPath> &paths)
{
    for (QAction *a : menu->actions()) {
        const QString letter = a->isSeparator() ? QString() : letterOf(a->text());
        if (letter.isEmpty())
            continue;
        if (a->menu()) {
            collectPaths(a->menu(), letters + letter, menus + QStringList{a->menu()->objectName()},
                         paths);
            continue;
        }
        const QString procedure = shell::FrameMenu::procedureOf(a);
        if (!procedure.isEmpty())
            paths << MenuPath{a, procedure, letters + letter, menus};
    }
}

Qt::Key keyOf(QChar c)
{
    return c.isDigit() ? Qt::Key(Qt::Key_0 + (c.unicode() - u'0'))
                       : Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'));
}

// What a sweep went through in one kind of window, for its closing line.
struct Counts
{
    int windows = 0;           // windows of the kind opened
    int sweptWindows = 0;      // of those, with a number, date or time entry
    int entries = 0;           // such entries
    int byBox = 0, byBeep = 0; // refusals: the box, or the beep (value shown again)
    int menus = 0;             // menus popped up over a typed bad value
};
struct Tally
{
    int items = 0;        // menu items walked
    Counts selections;    // the selection windows (and forms) the items open
    Counts forms;         // the Insert forms of the lists they open
    Counts itemForms;     // the item forms of those forms that are documents
    QStringList others;   // windows of other kinds, left as they are
    QStringList disabled; // items greyed
};

// What the clerk types into a document form (by procedure) to store its header, and into
// its item form to store an item (the product first), by entry; the records named are the
// ones the registers' sweep seeds.
struct DocumentTyping
{
    const char *form;
    QList<std::pair<QString, QString>> header, item;
};
const DocumentTyping documentTypings[] = {
    {"CadastraCompras",
     {{u"?COM:NUMERONOTAF"_qs, u"123"_qs}, {u"?COM:FORNECE"_qs, u"7"_qs}},
     {{u"?MOVE:CODIGOPRODUTO"_qs, u"P1"_qs},
      {u"?MOVE:QUANTIDADE"_qs, u"2"_qs},
      {u"?MOVE:PRECOCUSTO"_qs, u"10"_qs}}},
    {"CadastraVendas",
     {{u"?VEN:CODIGOCLIENTE"_qs, u"10"_qs}, {u"?VEN:CODIGOVENDED"_qs, u"1"_qs}},
     {{u"?MOVV:CODIGOPRODUTO"_qs, u"P1"_qs}, {u"?MOVV:QUANTIDADE"_qs, u"1"_qs}}},
};

// Every item of the frame's menus that starts a procedure, walked by its keys: each number,
// date or time entry of the selection window or form it opens, or of the Insert form of the
// list it opens (on every tab that holds one) and, for a document, of its item form,
// refuses, when Tab leaves it,
// " 1 2" and a value its picture cannot hold (the window's box, or the beep with the value
// shown again and the keyboard kept); then, with " 1 2" typed and not left, Alt with each
// letter of the menu bar the window does not claim for a button of its own, and a click on
// the bar, pop their menu up over it: no box opens inside the menu, the program goes on,
// and Tab still refuses the value. Every window the item opened is closed again as the
// clerk closes it.
class MenuSweepTest : public MenuEntriesTest
{
protected:
    void sweep(const QString &titles)
    {
        shell::MainFrame *frame = openFrame();
        ASSERT_NE(frame, nullptr);
        m_frame = frame;
        QList<MenuPath> paths;
        QString menuLetters;
        for (QAction *title : menuBar(frame)->actions()) {
            const QString letter = letterOf(title->text());
            menuLetters += letter;
            if (title->menu() && titles.contains(letter))
                collectPaths(title->menu(), letter, {title->menu()->objectName()}, paths);
        }
        ASSERT_EQ(menuLetters, u"ABCDEFGH"_qs);
        m_menuLetters = menuLetters;
        ASSERT_FALSE(paths.isEmpty());
        Tally tally;
        const std::set<win::Window *> standing = windows();
        for (const MenuPath &path : paths) {
            SCOPED_TRACE(qPrintable(path.letters + u' ' + path.procedure));
            if (!path.item->isEnabled()) { // a procedure this station lacks
                tally.disabled << path.letters;
                continue;
            }
            ++tally.items;
            std::printf("%s %s\n", qPrintable(path.letters), qPrintable(path.procedure));
            std::fflush(stdout);
            // A window of its own that closed leaves no window active here: the clerk
            // clicks the frame.
            if (!frame->isActiveWindow())
                frame->activateWindow();
            sweepItem(path, tally);
            if (HasFatalFailure())
                return;
            ASSERT_FALSE(ended());
            ASSERT_TRUE(frame->isVisible());
            // The status and quick-access windows of the start-up are still there.
            for (win::Window *w : standing)
                ASSERT_TRUE(windows().contains(w)) << qPrintable(w->windowTitle());
        }
        const auto figures = [](const Counts &c) {
            return u"%1 of them with %2 number, date or time entries swept (%3 refused by the "
                   "box, %4 by the beep), %5 menus popped up over a refused value"_qs
                       .arg(c.sweptWindows)
                       .arg(c.entries)
                       .arg(c.byBox)
                       .arg(c.byBeep)
                       .arg(c.menus);
        };
        std::printf("menus %s: %d items walked; %d selection windows and forms, %s; %d Insert "
                    "forms of lists, %s; %d item forms of documents, %s; items greyed: %s; "
                    "other windows: %s\n",
                    qPrintable(titles), tally.items, tally.selections.windows,
                    qPrintable(figures(tally.selections)), tally.forms.windows,
                    qPrintable(figures(tally.forms)), tally.itemForms.windows,
                    qPrintable(figures(tally.itemForms)), qPrintable(tally.disabled.join(u", "_qs)),
                    qPrintable(tally.others.join(u", "_qs)));
        std::fflush(stdout);
    }

protected:
    void sweepItem(const MenuPath &path, Tally &tally)
    {
        const QList<rt::Context *> before = win::Contexts::started();
        ASSERT_TRUE(openByKeys(path));
        // The item's context, and the window it shows (a box it asks first is answered).
        rt::Context *context = nullptr;
        win::Window *window = nullptr;
        h.waitFor([&] {
            if (!context)
                for (rt::Context *c : win::Contexts::started())
                    if (!before.contains(c))
                        context = c;
            if (!context)
                return false;
            if (win::MessageBox *box = boxOf(context)) {
                answer(box, declining);
                return false;
            }
            window = topOf(context);
            return window || !win::Contexts::isRunning(context);
        });
        if (!window)
            return; // it ended without a window of its own
        ASSERT_TRUE(h.delivered());
        const QString title = window->windowTitle();
        if (window->findChild<win::BrowsePanel *>())
            sweepInsertForm(context, window, path.letters + u' ' + title, tally);
        else
            sweepWindow(window, path.letters + u' ' + title, tally, tally.selections);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(closeAsTheClerk(context)) << qPrintable(title);
    }

    // A list: its Insert form, opened by F2 as the clerk opens it, is swept as a selection
    // window is and left by its Cancela.
    void sweepInsertForm(rt::Context *context, win::Window *list, const QString &label,
                         Tally &tally)
    {
        auto *panel = list->findChild<win::BrowsePanel *>();
        auto *insert = list->findChild<QAbstractButton *>(u"?Insert"_qs);
        if (!panel->declaration().form || !insert || !insert->isVisible() ||
            !insert->isEnabled()) { // a view, or a list edited in place
            tally.others << label;
            return;
        }
        win::Window *form = nullptr;
        ASSERT_NO_FATAL_FAILURE(form = openByF2(context, list, label));
        const int before = tally.forms.entries;
        sweepWindow(form, label + u" / "_qs + form->windowTitle(), tally, tally.forms);
        if (HasFatalFailure())
            return;
        std::printf("  form %s: %d entries\n", qPrintable(form->windowTitle()),
                    tally.forms.entries - before);
        if (auto *panel = form->findChild<win::FormPanel *>();
            movementOf(panel) && movementOf(panel)->itemList()) {
            sweepItemForm(context, form, label + u" / "_qs + form->windowTitle(), tally);
            if (HasFatalFailure())
                return;
        }
        // The keyboard goes back to the list, which the clerk then closes.
        cancel(context, form, list, label);
    }

    // F2 as the clerk presses it, the keyboard in `over`: the form it opens there.
    win::Window *openByF2(rt::Context *context, win::Window *over, const QString &label)
    {
        win::Window *form = nullptr;
        [&] {
            ASSERT_TRUE(h.waitFor([&] {
                return win::Window::containing(QApplication::focusWidget()) == over;
            })) << qPrintable(label);
            QTest::keyClick(m_frame->windowHandle(), Qt::Key_F2);
            h.waitFor([&] {
                if (win::MessageBox *box = boxOf(context)) {
                    answer(box, declining);
                    return false;
                }
                win::Window *top = topOf(context);
                if (top && top != over && top->findChild<win::FormPanel *>())
                    form = top;
                return form != nullptr;
            });
            ASSERT_NE(form, nullptr) << "F2 opened no form over " << qPrintable(label);
            ASSERT_TRUE(h.delivered());
        }();
        return form;
    }

    // The form left by its Cancela, a question on what was typed answered Sim: the keyboard
    // goes back to `back`.
    void cancel(rt::Context *context, win::Window *form, win::Window *back, const QString &label)
    {
        QPointer<win::Window> watched = form;
        auto *cancel = form->findChild<QAbstractButton *>(u"?Cancel"_qs);
        ASSERT_TRUE(cancel && cancel->isVisible() && h.click(cancel));
        ASSERT_TRUE(h.waitFor([&] {
            if (QPointer<win::MessageBox> box = boxOf(context)) {
                answer(box, leaving);
                h.waitFor([&] { return !box || !box->isVisible(); });
            }
            return !watched || !watched->isOpen();
        })) << "Cancela left "
            << qPrintable(label) << " open";
        // The form's procedure ends, and its caller goes on, after its window has gone: the
        // key stream holds the clerk's next key until then, but not behind a click sent to
        // a widget as this one is.
        ASSERT_TRUE(h.delivered());
        ASSERT_TRUE(h.waitFor(
            [&] { return win::Window::containing(QApplication::focusWidget()) == back; }));
    }

    static documents::MovementForm *movementOf(win::FormPanel *form)
    {
        auto *window = form ? qobject_cast<shell::ProcedureWindow *>(&form->host()) : nullptr;
        return window ? dynamic_cast<documents::MovementForm *>(&window->procedure()) : nullptr;
    }

    // A document's item form opens only over a stored header: the header is typed as the
    // clerk types it and stored by choosing the items tab, then F2 opens the item form
    // (its product typed first: the quantity is entered only for a product read), swept as
    // any form and left by its Cancela. A stored header is left only with an item: one is
    // stored through the item form again.
    void sweepItemForm(rt::Context *context, win::Window *document, const QString &label,
                       Tally &tally)
    {
        auto *panel = document->findChild<win::FormPanel *>();
        const QString procedure = panel->declaration().procedure;
        const DocumentTyping *typing = nullptr;
        for (const DocumentTyping &t : documentTypings)
            if (procedure == QLatin1String(t.form))
                typing = &t;
        ASSERT_NE(typing, nullptr) << "nothing to type known for " << qPrintable(procedure);
        documents::MovementForm *movement = movementOf(panel);
        QTabWidget *sheet = panel->sheet();
        ASSERT_NO_FATAL_FAILURE(chooseTab(sheet, 0));
        for (const auto &[name, value] : typing->header)
            ASSERT_NO_FATAL_FAILURE(typeInto(context, document, name, value));
        ASSERT_NO_FATAL_FAILURE(chooseTab(sheet, 1));
        ASSERT_TRUE(h.waitFor([&] { return movement->headerIsStored(); }))
            << qPrintable(label) << ": the items tab stored no header";

        win::Window *item = nullptr;
        ASSERT_NO_FATAL_FAILURE(item = openByF2(context, document, label));
        const QString itemLabel = label + u" / "_qs + item->windowTitle();
        const auto &[product, code] = typing->item.front();
        ASSERT_NO_FATAL_FAILURE(typeInto(context, item, product, code));
        const int before = tally.itemForms.entries;
        sweepWindow(item, itemLabel, tally, tally.itemForms);
        if (HasFatalFailure())
            return;
        std::printf("  item form %s: %d entries\n", qPrintable(item->windowTitle()),
                    tally.itemForms.entries - before);
        ASSERT_NO_FATAL_FAILURE(cancel(context, item, document, itemLabel));

        ASSERT_NO_FATAL_FAILURE(item = openByF2(context, document, label));
        for (const auto &[name, value] : typing->item)
            ASSERT_NO_FATAL_FAILURE(typeInto(context, item, name, value));
        QPointer<win::Window> stored = item;
        ASSERT_TRUE(h.click(item->findChild<win::FormPanel *>()->okButton()));
        ASSERT_TRUE(h.waitFor([&] { return !stored || !stored->isOpen(); }))
            << qPrintable(itemLabel) << ": OK stored no item";
        ASSERT_TRUE(h.waitFor([&] { return movement->itemCount() == 1; }));
        ASSERT_TRUE(h.waitFor(
            [&] { return win::Window::containing(QApplication::focusWidget()) == document; }));
    }

    // `value` typed into the window's entry `name` and left by Tab: taken, nothing opened
    // over the window.
    void typeInto(rt::Context *context, win::Window *window, const QString &name,
                  const QString &value)
    {
        SCOPED_TRACE(qPrintable(name + u" \""_qs + value + u"\""_qs));
        auto *entry = window->findChild<QLineEdit *>(name);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(focusEntry(entry));
        QTest::keyClicks(entry, value);
        QTest::keyClick(entry, Qt::Key_Tab);
        ASSERT_TRUE(h.delivered());
        ASSERT_TRUE(h.waitFor([&] { return !entry->hasFocus() || boxOf(context); }));
        win::MessageBox *box = boxOf(context);
        ASSERT_EQ(box, nullptr) << qPrintable(box->message().text);
        win::Window *top = topOf(context);
        ASSERT_EQ(top, window) << qPrintable(top ? top->windowTitle() : u"no window"_qs)
                               << " over \"" << qPrintable(entry->text()) << "\"";
    }

    // The tab chosen by a click, as the clerk chooses it.
    void chooseTab(QTabWidget *sheet, int tab)
    {
        if (sheet->currentIndex() == tab)
            return;
        QTabBar *bar = sheet->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_TRUE(h.waitFor([&] { return sheet->currentIndex() == tab; })) << "tab " << tab;
        ASSERT_TRUE(h.delivered());
    }

    // Each number, date or time entry of the window, on every tab of a form's sheet (the
    // tab chosen by a click, as the clerk chooses it).
    void sweepWindow(win::Window *window, const QString &label, Tally &tally, Counts &counts)
    {
        auto *form = window->findChild<win::FormPanel *>();
        bool selection = false;
        for (QLineEdit *e : window->findChildren<QLineEdit *>())
            selection = selection || (!form && e->property("picture").isValid());
        if (!form && !selection) {
            tally.others << label;
            return;
        }
        ++counts.windows;
        QTabWidget *sheet = form ? form->sheet() : nullptr;
        bool swept = false;
        for (int tab = 0; tab < (sheet ? sheet->count() : 1); ++tab) {
            if (sheet && sheet->currentIndex() != tab) {
                // Only a tab with such entries is chosen: choosing a movement's items
                // stores its header.
                QWidget *page = sheet->widget(tab);
                bool holds = false;
                for (QLineEdit *e : page->findChildren<QLineEdit *>())
                    holds = holds || (e->isVisibleTo(page) && typed(e) && checkedByPicture(e));
                if (!holds || !sheet->isTabEnabled(tab))
                    continue;
                SCOPED_TRACE(qPrintable(label));
                ASSERT_NO_FATAL_FAILURE(chooseTab(sheet, tab));
            }
            QList<QLineEdit *> entries;
            for (QLineEdit *e : typedEntries(window))
                if (checkedByPicture(e))
                    entries << e;
            swept = swept || !entries.isEmpty();
            for (QLineEdit *entry : entries) {
                SCOPED_TRACE(qPrintable(label + u' ' + entry->objectName()));
                ++counts.entries;
                sweepEntry(QPointer<win::Window>(window), entry, counts);
                if (HasFatalFailure())
                    return;
            }
        }
        if (swept)
            ++counts.sweptWindows;
    }

    // A number, date or time entry.
    static bool checkedByPicture(QLineEdit *e)
    {
        const rt::Picture picture = rt::Picture::parse(e->property("picture").toString());
        return picture.isValid() && (picture.kind() == rt::Picture::Kind::Number ||
                                     picture.kind() == rt::Picture::Kind::Date ||
                                     picture.kind() == rt::Picture::Kind::Time);
    }

    void sweepEntry(QPointer<win::Window> window, QLineEdit *entry, Counts &tally)
    {
        const rt::Picture picture = rt::Picture::parse(entry->property("picture").toString());
        // Too many digits for the picture, a day and month past any calendar's, a minute
        // past the hour's.
        const QString outOfRange = picture.kind() == rt::Picture::Kind::Date ? u"32/13/2026"_qs
                                   : picture.kind() == rt::Picture::Kind::Time
                                       ? u"25:61"_qs
                                       : QString(picture.width() + 1, u'9');
        for (const QString &bad : {u" 1 2"_qs, outOfRange}) {
            refusedOnTab(window, entry, bad, tally);
            if (HasFatalFailure())
                return;
        }
        // What the entry shows once refused: the menus below leave " 1 2" typed in it.
        const QString good = entry->text();
        const QString own = ownLetters(window);
        const auto overTheEntry = [&](const QString &what, const std::function<void()> &act) {
            SCOPED_TRACE(qPrintable(what));
            ASSERT_TRUE(focusEntry(entry));
            QTest::keyClicks(entry, u" 1 2"_qs);
            act();
            ASSERT_TRUE(h.waitFor([] { return popupOpen(); }));
            ++tally.menus;
            ASSERT_TRUE(h.delivered());
            EXPECT_EQ(h.messageBox(0), nullptr); // nothing opened inside the menu's call
            ASSERT_TRUE(closeMenus());
            ASSERT_FALSE(ended());
            ASSERT_TRUE(m_frame->isVisible());
            ASSERT_TRUE(window && window->isOpen());
            EXPECT_EQ(h.messageBox(0), nullptr);
        };
        for (QChar letter : m_menuLetters) {
            if (own.contains(letter)) // the window's own button takes its letter
                continue;
            overTheEntry(u"Alt+"_qs + letter, [&] {
                QTest::keyClick(m_frame->windowHandle(), keyOf(letter), Qt::AltModifier);
            });
            if (HasFatalFailure())
                return;
        }
        overTheEntry(u"a click on the menu bar"_qs, [&] {
            QMenuBar *bar = menuBar(m_frame);
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(bar->actions().first()).center());
        });
        if (HasFatalFailure())
            return;
        // The window is still in use: Tab refuses the value again.
        refusedOnTab(window, entry, u" 1 2"_qs, tally, good);
    }

    // `bad` typed into the entry whole and left by Tab: refused by the beep, with the entry's
    // last good value shown again and the keyboard back on the entry; no box.
    // `lastGood`: the value the entry shows again, when other than what it holds now.
    void refusedOnTab(QPointer<win::Window> window, QLineEdit *entry, const QString &bad,
                      Counts &tally, std::optional<QString> lastGood = std::nullopt)
    {
        SCOPED_TRACE(qPrintable(u"\""_qs + bad + u"\""_qs));
        ASSERT_TRUE(focusEntry(entry));
        const QString good = lastGood.value_or(entry->text());
        const int beepsBefore = beeps;
        QTest::keyClicks(entry, bad);
        ASSERT_EQ(entry->text(), bad); // no key filter or length limit took a key
        QTest::keyClick(entry, Qt::Key_Tab);
        win::MessageBox *box = nullptr;
        const bool settled = h.waitFor([&] {
            box = boxOf(&window->context());
            // An entry opened blank shows its value's own text once refused.
            const bool shownAgain =
                entry->text() == good || (good.isEmpty() && entry->text() != bad);
            return box || (beeps > beepsBefore && entry->hasFocus() && shownAgain);
        });
        ASSERT_TRUE(settled);
        if (box) {
            ++tally.byBox;
            ADD_FAILURE() << "a box: " << qPrintable(box->message().text);
            ASSERT_TRUE(h.press(box, win::Button::Ok));
            ASSERT_TRUE(h.waitFor([&] { return entry->hasFocus() && !boxOf(&window->context()); }));
        } else {
            ++tally.byBeep;
            EXPECT_EQ(beeps, beepsBefore + 1);
        }
        ASSERT_TRUE(h.delivered());
        ASSERT_TRUE(window && window->isOpen());
        ASSERT_FALSE(ended());
    }

    bool openByKeys(const MenuPath &path)
    {
        QTest::keyClick(m_frame->windowHandle(), keyOf(path.letters[0]), Qt::AltModifier);
        for (qsizetype i = 1; i < path.letters.size(); ++i) {
            const QString menu = path.menus[i - 1];
            if (!h.waitFor([&] {
                    QWidget *popup = QApplication::activePopupWidget();
                    return popup && popup->objectName() == menu;
                }))
                return false;
            QTest::keyClick(QApplication::activePopupWidget(), keyOf(path.letters[i]));
        }
        return true;
    }

    // The item's windows closed as the clerk closes them: its close or cancel button, else
    // Esc, else its OK (a window that must be answered); a question on the way answered
    // Sim. The context has ended.
    bool closeAsTheClerk(rt::Context *context)
    {
        std::set<std::pair<win::Window *, int>> tried;
        for (int step = 0; step < 40; ++step) {
            if (!win::Contexts::isRunning(context))
                return true;
            if (win::MessageBox *box = boxOf(context)) {
                answer(box, leaving);
                h.waitFor([&] { return !box->isVisible(); });
                continue;
            }
            win::Window *top = topOf(context);
            if (!top) {
                // Between a window closing and the box after it, neither is up.
                h.waitFor([&] {
                    return !win::Contexts::isRunning(context) || topOf(context) || boxOf(context);
                });
                continue;
            }
            QPointer<win::Window> watched = top;
            if (!top->isEnabled()) { // still waiting on a window that is going
                h.waitFor([&] {
                    return !watched || watched->isEnabled() || topOf(context) != watched ||
                           boxOf(context) || !win::Contexts::isRunning(context);
                });
                continue;
            }
            // The keyboard back in it, as the clerk sees before acting on it again.
            h.waitFor([&] {
                return !watched ||
                       win::Window::containing(QApplication::focusWidget()) == watched ||
                       boxOf(context) || topOf(context) != watched;
            });
            if (!watched || boxOf(context) || topOf(context) != watched)
                continue;
            if (!h.delivered())
                return false;
            int way = 0;
            while (tried.contains({top, way}))
                ++way;
            if (way > 2) { // every way tried: the last one may still be closing it
                if (h.waitFor([&] { return !win::Contexts::isRunning(context); }))
                    return true;
                std::printf("  %s does not close\n", qPrintable(top->windowTitle()));
                return false;
            }
            tried.insert({top, way});
            // The way tried has acted: the window gone, a box over it, or the item ended.
            const auto movedOn = [&] {
                return !watched || !watched->isOpen() || !watched->isVisible() || boxOf(context) ||
                       topOf(context) != top || !win::Contexts::isRunning(context);
            };
            if (way == 0) {
                // By its text: the windows name their buttons in many ways.
                static const QStringList closers = {u"Cancela"_qs, u"Cancelar"_qs, u"Saída"_qs,
                                                    u"Sair"_qs,    u"Fecha"_qs,    u"Fechar"_qs,
                                                    u"Não"_qs};
                // A form's "Não" radio button is no way out.
                QAbstractButton *button = nullptr;
                for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                    if (!button && b->isVisible() && b->isEnabled() && !b->isCheckable() &&
                        b->window() == top->window() &&
                        closers.contains(QString(b->text()).remove(u'&').trimmed()))
                        button = b;
                if (!button)
                    continue;
                h.click(button);
            } else if (way == 1) {
                QWidget *keys = top->focusWidget() ? top->focusWidget() : top;
                QTest::keyClick(keys, Qt::Key_Escape);
                h.waitFor(movedOn, 5000);
                continue;
            } else {
                auto *ok = top->findChild<QAbstractButton *>(u"?OkButton"_qs);
                if (!ok || !ok->isVisible() || !ok->isEnabled())
                    continue;
                h.click(ok);
            }
            h.waitFor(movedOn);
        }
        return !win::Contexts::isRunning(context);
    }

    // A box the context is asking.
    static win::MessageBox *boxOf(rt::Context *context)
    {
        win::MessageBox *found = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<win::MessageBox *>(w);
                box && box->isVisible() && box->isOpen() && &box->context() == context)
                found = box;
        return found;
    }
    // The context's window on top, a box aside.
    static win::Window *topOf(rt::Context *context)
    {
        win::Window *top = nullptr;
        for (win::Window *w : windows())
            if (&w->context() == context && !qobject_cast<win::MessageBox *>(w) &&
                (!top || w->openingOrder() > top->openingOrder()))
                top = w;
        return top;
    }
    // The box answered by the first of these captions it offers (its first button else):
    // boxes answer by codes or by position, so the caption tells what a button does.
    void answer(win::MessageBox *box, const QStringList &preferred)
    {
        const QList<QAbstractButton *> buttons = box->buttons();
        for (const QString &caption : preferred)
            for (QAbstractButton *b : buttons)
                if (QString(b->text()).remove(u'&').trimmed().compare(caption,
                                                                      Qt::CaseInsensitive) == 0) {
                    h.click(b);
                    return;
                }
        if (!buttons.isEmpty())
            h.click(buttons.first());
    }
    // Past a box on the way in: nothing done, nothing asked for.
    const QStringList declining{u"Ok"_qs, u"Não"_qs, u"Cancela"_qs, u"Cancelar"_qs};
    // A question on the way out: leave.
    const QStringList leaving{u"Sim"_qs, u"Ok"_qs};

    shell::MainFrame *m_frame = nullptr;
    QString m_menuLetters;
};

// Split by menu, so that ctest runs the three at once.
// The purchase's and the exit's item forms open over a stored header: a supplier, a
// department with a consumer and a product of the stock room for the clerk to type.
class RegistersMenuSweep : public MenuSweepTest
{
protected:
    void SetUp() override
    {
        MenuSweepTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(seedRegisters());
    }
};
// A document typed in the frame by the keyboard, as the clerk types a purchase or an
// exit: on the header tab F2 stores the header and a second F2 opens the item form; an
// item opened again by F4 shows its change-mode notice whole inside the window.
class DocumentKeysTest : public RegistersMenuSweep
{
protected:
    // The list the frame's menu item `action` opens.
    win::Window *openList(const QString &action)
    {
        const std::set<win::Window *> before = windows();
        m_frame->findChild<QAction *>(action)->trigger();
        win::Window *list = nullptr;
        EXPECT_TRUE(h.waitFor([&] {
            for (win::Window *w : windows())
                if (!before.contains(w) && w->findChild<win::BrowsePanel *>())
                    list = w;
            return list != nullptr;
        })) << qPrintable(action)
            << " opened no list";
        return list;
    }
    // The part of `widget` the clerk sees inside the frame's area.
    static QRect seenPart(QWidget *widget)
    {
        QRect part(QPoint(), widget->size());
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            part &= QRect(QPoint(), w->size());
            if (qobject_cast<QMdiArea *>(w))
                break;
            part.translate(w->pos());
        }
        return part;
    }
};

TEST_F(DocumentKeysTest, TheSecondF2OnTheHeaderOpensTheItemFormAndTheNoticeShowsWhole)
{
    struct Case
    {
        const char *menu, *form, *itemForm;
    };
    const Case cases[] = {{"?COMPRAS", "CadastraCompras", "CadastraComprasItens"},
                          {"?VENDAS", "CadastraVendas", "CadastraVendasItens"}};
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    m_frame = frame;
    QWindow *keys = frame->windowHandle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        const DocumentTyping *typing = nullptr;
        for (const DocumentTyping &t : documentTypings)
            if (QLatin1String(t.form) == QLatin1String(c.form))
                typing = &t;
        ASSERT_NE(typing, nullptr);
        QPointer<win::Window> browse;
        ASSERT_NO_FATAL_FAILURE(browse = openList(QString::fromLatin1(c.menu)));
        ASSERT_TRUE(browse);
        rt::Context *context = &browse->context();
        win::Window *document = nullptr;
        ASSERT_NO_FATAL_FAILURE(document = openByF2(context, browse, QString::fromLatin1(c.form)));
        auto *panel = document->findChild<win::FormPanel *>();
        ASSERT_EQ(panel->declaration().procedure, QString::fromLatin1(c.form));
        documents::MovementForm *movement = movementOf(panel);
        for (const auto &[name, value] : typing->header)
            ASSERT_NO_FATAL_FAILURE(typeInto(context, document, name, value));
        QTest::keyClick(keys, Qt::Key_F2);
        ASSERT_TRUE(h.waitFor([&] { return movement->headerIsStored(); }));
        ASSERT_TRUE(h.delivered());
        EXPECT_EQ(panel->sheet()->currentIndex(), 0) << "the header tab is left";
        win::Window *item = nullptr;
        ASSERT_NO_FATAL_FAILURE(item = openByF2(context, document, QString::fromLatin1(c.form)));
        EXPECT_EQ(item->findChild<win::FormPanel *>()->declaration().procedure,
                  QString::fromLatin1(c.itemForm));
        for (const auto &[name, value] : typing->item)
            ASSERT_NO_FATAL_FAILURE(typeInto(context, item, name, value));
        QPointer<win::Window> stored = item;
        ASSERT_TRUE(h.click(item->findChild<win::FormPanel *>()->okButton()));
        ASSERT_TRUE(h.waitFor([&] { return !stored || !stored->isOpen(); }));
        ASSERT_TRUE(h.waitFor([&] { return movement->itemCount() == 1; }));

        // The item again, by F4 on the items tab: only shown, with its notice.
        ASSERT_TRUE(h.waitFor(
            [&] { return win::Window::containing(QApplication::focusWidget()) == document; }));
        QTest::keyClick(keys, Qt::Key_F10);
        ASSERT_TRUE(h.waitFor([&] { return panel->sheet()->currentIndex() == 1; }));
        ASSERT_TRUE(h.delivered());
        QTest::keyClick(keys, Qt::Key_F4);
        QPointer<win::Window> shown;
        ASSERT_TRUE(h.waitFor([&] {
            win::Window *top = topOf(context);
            if (top && top != document && top->findChild<win::FormPanel *>())
                shown = top;
            return shown != nullptr;
        }));
        auto *notice = shown->findChild<QLabel *>(u"?MENSAGEM"_qs);
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(h.waitFor([&] { return notice->isVisible(); }));
        ASSERT_TRUE(h.delivered());
        EXPECT_EQ(notice->text(),
                  u"Um item só pode ser cancelado. Não pode ser alterado nem excluido !"_qs);
        // The window makes room once the notice's row is laid out.
        h.waitFor([&] { return seenPart(notice).width() >= notice->sizeHint().width(); });
        const QRect seen = seenPart(notice);
        EXPECT_GE(seen.width(), notice->sizeHint().width())
            << "the notice is cut: " << seen.width() << " of " << notice->sizeHint().width()
            << " label " << notice->width() << " window " << shown->width() << " min hint "
            << shown->minimumSizeHint().width() << " sub "
            << (shown->parentWidget() ? shown->parentWidget()->width() : -1) << " scroll "
            << (ui::ContentScroll::of(shown) != nullptr) << " min " << shown->minimumWidth()
            << " max " << shown->maximumWidth() << " hint " << shown->sizeHint().width();
        EXPECT_GE(seen.height(), notice->sizeHint().height());
        screenShot(frame, QString::fromLatin1(c.itemForm) + u"-alteracao"_qs);
        ASSERT_NO_FATAL_FAILURE(cancel(context, shown, document, QString::fromLatin1(c.itemForm)));
        EXPECT_TRUE(leave(document, windows()));
        EXPECT_TRUE(leave(browse, windows()));
    }
}

// The product form from the products list by F2, inside the frame, whatever the screen:
// the bars of the bar code proposed for the code typed are drawn at their full height,
// scrolled to where the form does not fit.
TEST_F(DocumentKeysTest, TheProductFormShowsItsBarsAtTheirHeight)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    m_frame = frame;
    QPointer<win::Window> browse;
    ASSERT_NO_FATAL_FAILURE(browse = openList(u"?PRODUTOS"_qs));
    ASSERT_TRUE(browse);
    rt::Context *context = &browse->context();
    win::Window *form = nullptr;
    ASSERT_NO_FATAL_FAILURE(form = openByF2(context, browse, u"PesquisaProdutos"_qs));
    ASSERT_NO_FATAL_FAILURE(typeInto(context, form, u"?PRO:CODIGOPRODUTO"_qs, u"P9"_qs));
    auto *bars = form->findChild<QWidget *>(u"?TRANSLATEDDATA"_qs);
    ASSERT_NE(bars, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return bars->isVisible(); }));
    const QFontMetrics metrics(bars->font());
    h.waitFor([&] { return bars->height() >= 2 * metrics.height(); });
    if (QScrollArea *scroll = ui::ContentScroll::of(form))
        scroll->ensureWidgetVisible(bars, 0, 0); // as the clerk scrolls to them
    ASSERT_TRUE(h.delivered());
    EXPECT_GE(bars->height(), 2 * metrics.height())
        << "the bars are squeezed " << bars->minimumSizeHint().height() << " page "
        << bars->parentWidget()->height() << "/" << bars->parentWidget()->minimumSizeHint().height()
        << " window " << form->height() << "/" << form->minimumSizeHint().height();
    EXPECT_GE(bars->width(), 95) << "fewer pixels than the bars' modules";
    const QRect seen = seenPart(bars);
    EXPECT_EQ(seen.size(), bars->size()) << "the bars are not whole on screen";
    screenShot(frame, u"produto-barras"_qs);
    EXPECT_TRUE(leave(form, windows()));
    EXPECT_TRUE(leave(browse, windows()));
}

class ReportsMenuSweep : public MenuSweepTest
{
};
class OtherMenusSweep : public MenuSweepTest
{
};

TEST_F(RegistersMenuSweep, EveryWindowRefusesABadValueAndSurvivesTheMenuOverIt)
{
    sweep(u"A"_qs);
}

TEST_F(ReportsMenuSweep, EveryWindowRefusesABadValueAndSurvivesTheMenuOverIt)
{
    sweep(u"C"_qs);
}

// The menus B and E start no window of their own.
TEST_F(OtherMenusSweep, EveryWindowRefusesABadValueAndSurvivesTheMenuOverIt)
{
    sweep(u"BDEFGH"_qs);
}

// What the clerk typed into a form and has not left yet, as the program started shows it
// over the seeded registers: every action of the form takes it first.
class TypedEntryTest : public MenuEntriesTest
{
protected:
    void SetUp() override
    {
        MenuEntriesTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(seedRegisters());
        frame = openFrame();
        ASSERT_NE(frame, nullptr);
    }
    // The list a menu item opens, by Alt and the letters of its path ("A11"), with the
    // keyboard.
    win::Window *openList(const QString &letters)
    {
        QTest::keyClick(frame->windowHandle(), keyOf(letters[0]), Qt::AltModifier);
        QWidget *menu = nullptr;
        for (qsizetype i = 1; i < letters.size(); ++i) {
            if (!h.waitFor([&] {
                    QWidget *popup = QApplication::activePopupWidget();
                    return popup && popup != menu;
                }))
                return nullptr;
            menu = QApplication::activePopupWidget();
            QTest::keyClick(menu, keyOf(letters[i]));
        }
        return keyboardIn([](win::Window *w) { return w->findChild<win::BrowsePanel *>(); });
    }
    // F2 on the list: its Insert form, with the keyboard.
    win::Window *insertForm()
    {
        QTest::keyClick(frame->windowHandle(), Qt::Key_F2);
        return keyboardIn([](win::Window *w) { return w->findChild<win::FormPanel *>(); });
    }
    // The window that takes the keyboard once it is one of the kind wanted.
    win::Window *keyboardIn(const std::function<bool(win::Window *)> &wanted)
    {
        win::Window *window = nullptr;
        h.waitFor([&] {
            window = win::Window::containing(QApplication::focusWidget());
            return window && wanted(window);
        });
        return h.delivered() ? window : nullptr;
    }
    // The question asked over the form, once the keys and clicks sent have been handled.
    win::MessageBox *question()
    {
        return h.delivered() && h.delivered() ? h.messageBox(0) : nullptr;
    }

    shell::MainFrame *frame = nullptr;
};

// The purchases stored, as "number/series/supplier".
QStringList storedPurchases()
{
    return storedRows(
        data::COMPRAS, [](auto &com) -> const files::Key & { return com.CHAVE_06; },
        [](auto &com) {
            return u"%1/%2/%3"_qs.arg(com.NUMERONOTAF.value())
                .arg(com.SERIE.clipped())
                .arg(com.FORNECE.value());
        });
}

// Fault seen by the clerk: "5" typed into the purchase's series, a click on the supplier's
// "...", a supplier picked: the series showed blank again and was stored empty.
TEST_F(TypedEntryTest, TheSeriesLeftByAClickOnTheSuppliersLookupIsKept)
{
    ASSERT_NE(openList(u"A221"_qs), nullptr);
    win::Window *form = insertForm();
    ASSERT_NE(form, nullptr);
    auto *number = h.findIn<QLineEdit>(form, u"?COM:NUMERONOTAF"_qs);
    auto *series = h.findIn<QLineEdit>(form, u"?COM:Serie"_qs);
    auto *supplier = h.findIn<QLineEdit>(form, u"?COM:FORNECE"_qs);
    ASSERT_TRUE(number && series && supplier);
    ASSERT_TRUE(focusEntry(number));
    QTest::keyClicks(number, u"123"_qs);
    ASSERT_TRUE(focusEntry(series));
    QTest::keyClicks(series, u"5"_qs);
    ASSERT_TRUE(h.click(h.findIn(form, u"?LookupButton:2"_qs)));
    win::Window *lookup = keyboardIn(
        [form](win::Window *w) { return w != form && w->findChild<win::BrowsePanel *>(); });
    ASSERT_NE(lookup, nullptr);
    ASSERT_TRUE(h.click(h.findIn(lookup, u"?Select"_qs)));
    ASSERT_EQ(keyboardIn([form](win::Window *w) { return w == form; }), form);
    EXPECT_EQ(series->text().toStdString(), "5");
    EXPECT_EQ(supplier->text().toStdString(), "000007");
    // The items tab stores the header as the form holds it.
    QTabBar *tabs = form->findChild<win::FormPanel *>()->sheet()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_TRUE(h.waitFor([] { return !storedPurchases().isEmpty(); }));
    EXPECT_EQ(storedPurchases().join(u' ').toStdString(), "123/5/7");
    EXPECT_EQ(series->text().toStdString(), "5");
}

// Fault seen by the clerk: "30" typed into a new department's code, then Cancela's letter
// or the close box: the form closed at once and the code was gone, where a click on Cancela
// asks. The question comes either way; Não keeps the form with what was typed.
TEST_F(TypedEntryTest, CancelasLetterAndTheCloseBoxAskAboutTheCodeBeingTyped)
{
    ASSERT_NE(openList(u"A11"_qs), nullptr);
    win::Window *form = insertForm();
    ASSERT_NE(form, nullptr);
    auto *code = h.findIn<QLineEdit>(form, u"?CLI:CODIGOCLIENTE"_qs);
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return code->hasFocus(); }));
    QTest::keyClicks(code, u"30"_qs);
    const std::pair<const char *, std::function<void()>> closings[] = {
        {"Alt+C", [&] { QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier); }},
        {"the close box", [&] { clickCloseBox(form); }},
    };
    for (const auto &[what, close] : closings) {
        SCOPED_TRACE(what);
        close();
        win::MessageBox *box = question();
        ASSERT_NE(box, nullptr) << "the form closed without a question";
        EXPECT_EQ(box->message().text.toStdString(), "Tem certeza que deseja abandonar?");
        ASSERT_TRUE(h.press(box, win::Button::No));
        ASSERT_TRUE(h.delivered());
        ASSERT_TRUE(form->isOpen());
        EXPECT_EQ(code->text().toStdString(), "030");
    }
    EXPECT_EQ(storedDepartments().join(u' ').toStdString(), "10/MANUTENCAO");
}

// Fault seen by the clerk: a new department 55/OFICINA, a click back on the code, " 1 2"
// typed, a click on OK: the code refused " 1 2" and the same click stored 55/OFICINA and
// closed the form. The click does nothing more: the code shows 55 again with the keyboard.
TEST_F(TypedEntryTest, AClickOnOkThatLeavesARefusedCodeStoresNothing)
{
    ASSERT_NE(openList(u"A11"_qs), nullptr);
    win::Window *form = insertForm();
    ASSERT_NE(form, nullptr);
    auto *code = h.findIn<QLineEdit>(form, u"?CLI:CODIGOCLIENTE"_qs);
    auto *name = h.findIn<QLineEdit>(form, u"?CLI:NOMECLIENTE"_qs);
    QWidget *ok = h.findIn(form, u"?OK"_qs);
    ASSERT_TRUE(code && name && ok);
    ASSERT_TRUE(h.waitFor([&] { return code->hasFocus(); }));
    QTest::keyClicks(code, u"55"_qs);
    ASSERT_TRUE(focusEntry(name));
    QTest::keyClicks(name, u"OFICINA"_qs);
    ASSERT_TRUE(h.click(code));
    QTest::keyClick(code, Qt::Key_End);
    QTest::keyClicks(code, u" 1 2"_qs);
    ASSERT_TRUE(h.click(ok));
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(form->isOpen()) << "the click that left the refused code pressed OK";
    EXPECT_EQ(code->text().toStdString(), "055");
    EXPECT_TRUE(h.waitFor([&] { return code->hasFocus(); }));
    EXPECT_EQ(storedDepartments().join(u' ').toStdString(), "10/MANUTENCAO");
    // The next click on OK stores what the form holds.
    ASSERT_TRUE(h.click(ok));
    EXPECT_TRUE(h.waitFor([] { return storedDepartments().contains(u"55/OFICINA"_qs); }));
}

// Which Alt letter acts where, typed at the window as the window system sends it: the
// window holding the keyboard first (its buttons, its own menu bar), then the frame's menu
// titles; a letter nobody uses does nothing and never types into an entry.
class WindowLettersTest : public MenuEntriesTest
{
protected:
    // Alt and the title's letter, then the item letters, each to the menu popped up.
    bool fromMenu(QWindow *keys, QChar title, const QString &items)
    {
        QTest::keyClick(keys, keyOf(title), Qt::AltModifier);
        for (QChar item : items) {
            QWidget *menu = nullptr;
            if (!h.waitFor([&] { return (menu = QApplication::activePopupWidget()); }))
                return false;
            QTest::keyClick(menu, keyOf(item));
            if (!h.waitFor([&] { return QApplication::activePopupWidget() != menu; }))
                return false;
        }
        return true;
    }
    static QString popupName()
    {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup->objectName() : QString();
    }
    // The letter typed after the Alt letter has reached `entry`: the Alt letter has been
    // handled, whatever it did.
    bool probed(QWindow *keys, QLineEdit *entry)
    {
        const QString before = entry->text();
        QTest::keyClick(keys, Qt::Key_X, Qt::NoModifier);
        return h.waitFor([&] { return entry->text() != before; });
    }
};

TEST_F(WindowLettersTest, AnAltLetterActsInTheWindowThenOnTheFrameElseNowhere)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    QWindow *keys = frame->windowHandle();
    enum class Taker
    {
        Window,
        Frame,
        Nobody
    };
    struct Row
    {
        const char *window;
        Qt::Key letter;
        Taker taker;
        const char *popup; // the menu it opens, if any
    };
    const Row rows[] = {
        {"abc", Qt::Key_A, Taker::Window, "?AGRAFICOS"}, // its own "&A-Curva ABC"
        {"abc", Qt::Key_C, Taker::Frame, "?REPORTMENU"},
        {"form", Qt::Key_B, Taker::Frame, "?EDITAR"},
        {"form", Qt::Key_Q, Taker::Nobody, nullptr},
        {"form", Qt::Key_C, Taker::Window, nullptr}, // its "&Cancela" over "&C-Relatórios"
    };
    QPointer<win::Window> abc, form;
    for (const Row &row : rows) {
        const std::string what = std::string(row.window) + ", Alt+" + char(row.letter);
        const bool inForm = QByteArray(row.window) == "form";
        QPointer<win::Window> &window = inForm ? form : abc;
        // The other window left first: its own letters would win over the frame's.
        if (QPointer<win::Window> &other = inForm ? abc : form; other && other->isOpen())
            ASSERT_TRUE(leave(other.data(), {})) << what;
        if (!window || !window->isOpen()) {
            if (inForm) {
                ASSERT_TRUE(fromMenu(keys, u'A', u"11"_qs));
                ASSERT_NE(h.find(u"PesquisaDepartamentos"_qs), nullptr);
                ASSERT_TRUE(h.delivered());
                QTest::keyClick(keys, Qt::Key_F2);
                auto *code = h.find<QLineEdit>(u"?CLI:CODIGOCLIENTE"_qs);
                ASSERT_NE(code, nullptr);
                window = win::Window::containing(code);
            } else {
                ASSERT_TRUE(fromMenu(keys, u'C', u"26"_qs));
                auto *exit = h.find(u"?Saida"_qs);
                ASSERT_NE(exit, nullptr);
                window = win::Window::containing(exit);
            }
        }
        ASSERT_TRUE(h.waitFor([&] {
            return QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget());
        })) << what;
        ASSERT_TRUE(h.delivered()) << what;
        auto *entry = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (entry) { // the caret at the end: a key typed goes after the text
            QTest::keyClick(keys, Qt::Key_End);
            ASSERT_TRUE(h.waitFor([&] { return !entry->hasSelectedText(); })) << what;
        }
        const QString typed = entry ? entry->text() : QString();

        QTest::keyClick(keys, row.letter, Qt::AltModifier);
        switch (row.taker) {
        case Taker::Window:
        case Taker::Frame:
            if (row.popup) {
                EXPECT_TRUE(
                    h.waitFor([&] { return popupName() == QString::fromLatin1(row.popup); }, 5000))
                    << what << ": " << popupName().toStdString();
                ASSERT_TRUE(closeMenus()) << what;
            } else {
                EXPECT_TRUE(h.waitFor([&] { return !window || !window->isOpen(); })) << what;
            }
            break;
        case Taker::Nobody:
            ASSERT_NE(entry, nullptr) << what;
            ASSERT_TRUE(probed(keys, entry)) << what;
            EXPECT_EQ(entry->text(), typed + u'x') << what;
            EXPECT_EQ(popupName(), QString()) << what;
            EXPECT_TRUE(window->isOpen()) << what;
            QTest::keyClick(keys, Qt::Key_Backspace);
            ASSERT_TRUE(h.waitFor([&] { return entry->text() == typed; })) << what;
            break;
        }
    }
}

// The login's own letter: Alt+C presses its "&Cancela", whose shortcut is Escape, and a
// letter it does not use types nothing into the login.
TEST_F(WindowLettersTest, TheLoginsCancelaTakesItsLetterAndNoLetterTypesIntoTheLogin)
{
    loginFirstUser();
    startMain();
    auto *login = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
    ASSERT_NE(login, nullptr);
    QWindow *keys = login->window()->windowHandle();
    ASSERT_TRUE(h.waitFor([&] {
        if (!login->hasFocus())
            login->activateWindow();
        return login->hasFocus();
    }));
    ASSERT_TRUE(h.delivered());
    QTest::keyClick(keys, Qt::Key_P);
    QTest::keyClick(keys, Qt::Key_Q, Qt::AltModifier);
    ASSERT_TRUE(probed(keys, login));
    EXPECT_EQ(login->text(), u"px"_qs);
    QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(h.waitFor([] { return WindowHarness::gone(u"?GLO:LOGIN"_qs); }));
    EXPECT_FALSE(login && login->text().contains(u'c'));
}

// The backup reminder shown as the frame closes: Alt+N is its "&Não" (shortcut Escape).
TEST_F(WindowLettersTest, TheBackupRemindersNaoTakesItsLetter)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    frame->close();
    auto *no = h.find<QPushButton>(u"?CANCELBUTTON"_qs);
    ASSERT_NE(no, nullptr);
    ASSERT_EQ(win::Window::containing(no)->windowTitle(), u"Rotina de Backup/Recuperação"_qs);
    ASSERT_TRUE(h.waitFor([&] {
        if (!no->window()->isActiveWindow())
            no->window()->activateWindow();
        return no->window()->isActiveWindow();
    }));
    ASSERT_TRUE(h.delivered());
    QTest::keyClick(no->window()->windowHandle(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(h.waitFor([this] { return ended(); }));
}

} // namespace
