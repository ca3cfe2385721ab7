#include "platform/win/KeyStream.h"
#include "Typist.h"
#include "WindowHarness.h"
#include "platform/win/Contexts.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using win::KeyStream;

namespace {

// What the window's "&Lento" button (Alt+L) starts: an action the test ends by opening
// its gate.
enum class Action
{
    Nothing,    // no action: the burst has no letter
    Gate,       // waits for the gate
    SaveDialog, // shows a toolkit save dialog (not awaited through the framework)
    NextWindow, // closes its window, waits for the gate, opens the next window
    NoEnd,      // waits for a gate the test never opens
    Companion,  // starts a procedure whose window opens beside it
};

struct Gate
{
    win::Latch latch;
    bool opened = false;
    void open()
    {
        opened = true;
        latch.open();
    }
};

struct Stage
{
    Action action = Action::Gate;
    Gate gate;
    QPointer<QFileDialog> dialog;
    bool done = false;
};

class StreamWindow : public win::Window
{
public:
    explicit StreamWindow(const QString &name)
        : a(new QLineEdit(this)), b(new QLineEdit(this)),
          slow(new QPushButton(QStringLiteral("&Lento"), this))
    {
        setObjectName(name);
        setWindowTitle(name);
        a->setObjectName(QStringLiteral("?A"));
        b->setObjectName(QStringLiteral("?B"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(slow);
        // As an entry's list of earlier values: up over ?B while ?A holds "1", a click on
        // it picks its value.
        list.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        list.setAttribute(Qt::WA_ShowWithoutActivating);
        list.setFocusPolicy(Qt::NoFocus);
        list.addItem(QStringLiteral("LISTA"));
        QObject::connect(&list, &QListWidget::itemClicked, a,
                         [this](QListWidgetItem *item) { a->setText(item->text()); });
        QObject::connect(a, &QLineEdit::textChanged, &list, [this](const QString &text) {
            if (text != QStringLiteral("1")) {
                list.hide();
                return;
            }
            list.setGeometry(QRect(b->mapToGlobal(QPoint()), b->size()));
            list.show();
        });
    }
    QLineEdit *a, *b;
    QPushButton *slow;
    QListWidget list; // a window of its own
};

QCoro::Task<> afterGate()
{
    StreamWindow next(QStringLiteral("Seguinte"));
    next.open();
    co_await next.closed();
}

QCoro::Task<> companionProcedure()
{
    win::ProcedureScope scope(QStringLiteral("Lembrete"));
    StreamWindow companion(QStringLiteral("Lembrete"));
    companion.setAttribute(Qt::WA_ShowWithoutActivating); // as the window beside stays
    companion.open();
    co_await companion.closed();
}

QCoro::Task<> streamProcedure(Stage *stage)
{
    win::ProcedureScope scope(QStringLiteral("Fluxo"));
    StreamWindow window(QStringLiteral("Fluxo"));
    bool nextWanted = false;
    window.on(window.slow, &QPushButton::clicked, [&]() -> QCoro::Task<> {
        switch (stage->action) {
        case Action::Gate:
        case Action::NoEnd:
            co_await stage->gate.latch.wait();
            break;
        case Action::SaveDialog: {
            auto *dialog = new QFileDialog(&window, QStringLiteral("Salva em qual arquivo ?"));
            dialog->setOption(QFileDialog::DontUseNativeDialog, true);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            stage->dialog = dialog;
            win::Latch answered;
            QObject::connect(dialog, &QDialog::finished, [&answered] { answered.open(); });
            dialog->show();
            co_await answered.wait();
            break;
        }
        case Action::NextWindow: // the next window opens once the gate opens
            nextWanted = true;
            window.close();
            break;
        case Action::Companion:
            win::Contexts::start(companionProcedure);
            break;
        }
    });
    window.open();
    co_await window.closed();
    if (nextWanted) {
        co_await stage->gate.latch.wait();
        co_await afterGate();
    }
    stage->done = true;
}

// One step of a burst: a key, or a click (two for a double click) on a named entry of the
// window shown last.
struct Step
{
    typist::Stroke stroke;
    QString click = QString();
    bool twice = false;
};

QList<Step> keys(const QString &text)
{
    QList<Step> steps;
    for (const typist::Stroke &stroke : typist::strokes(text))
        steps.append({stroke});
    return steps;
}

const Step altL{{Qt::Key_L, Qt::AltModifier, QString()}};
const Step ctrlA{{Qt::Key_A, Qt::ControlModifier, QString(QChar(1))}};
Step clickOn(const QString &entry)
{
    return {{0}, entry};
}
Step doubleClickOn(const QString &entry)
{
    return {{0}, entry, true};
}

struct Row
{
    const char *guarantee;
    Action action;
    QList<Step> burst;
    QString wantA = QString(), wantB = QString(), wantNext = QString(), wantDialog = QString();
    bool patient = false;       // the keys go on only because the wait behind the action runs out
    QString before = QString(); // typed into ?A, and acted on, before the burst
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.guarantee;
}

class KeyStreamTest : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        saved = KeyStream::limits();
        // Short limits: each row runs in milliseconds. The wait behind an action stays
        // long but where a row is about it, so that keys that go on by a patience are
        // told apart from keys that went in their turn, however slow the machine.
        KeyStream::setLimits({10, 60, 60000});
        KeyStream::resetCounts();
    }
    void TearDown() override
    {
        if (stage.dialog)
            stage.dialog->reject();
        stage.gate.open();
        h.closeAll();
        KeyStream::setLimits(saved);
    }

    // The burst queued at once, as a scanner's or xdotool's reaches a busy program; a click
    // reaches the window system in its place among the keys, aimed at the window shown at
    // its point as it is sent (a list popped up over the entry, say).
    void send(QWindow *window, QWidget *top, const QList<Step> &burst)
    {
        for (const Step &step : burst) {
            if (step.click.isEmpty()) {
                typist::burst(window, QList<typist::Stroke>{step.stroke});
                continue;
            }
            auto *entry = top->findChild<QWidget *>(step.click);
            ASSERT_TRUE(entry);
            const QPoint global = entry->mapToGlobal(entry->rect().center());
            QWidget *aimed = top->window();
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (shown->isVisible() && shown->windowType() == Qt::ToolTip &&
                    shown->geometry().contains(global))
                    aimed = shown;
            QPointer<QWindow> to = aimed->windowHandle();
            const QPoint at = aimed->mapFromGlobal(global);
            const bool twice = step.twice;
            QMetaObject::invokeMethod(
                qApp,
                [to, at, twice] {
                    ASSERT_TRUE(to);
                    if (twice) {
                        QTest::mouseDClick(to, Qt::LeftButton, {}, at);
                        return;
                    }
                    QTest::mousePress(to, Qt::LeftButton, {}, at);
                    QTest::mouseRelease(to, Qt::LeftButton, {}, at);
                },
                Qt::QueuedConnection);
        }
    }

    KeyStream::Limits saved;
    Stage stage;
    WindowHarness h;
};

TEST_P(KeyStreamTest, InputGoesInItsTurnToWhereItWasAimed)
{
    const Row &row = GetParam();
    stage.action = row.action;
    if (row.patient)
        KeyStream::setLimits({10, 60, 200});
    h.start([this] { return streamProcedure(&stage); });
    auto *window = static_cast<StreamWindow *>(h.find<win::Window>(QStringLiteral("Fluxo")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->a->setFocus(Qt::TabFocusReason);
    if (!row.before.isEmpty()) {
        send(window->windowHandle(), window, keys(row.before));
        ASSERT_TRUE(h.waitFor([&] { return window->a->text() == row.before; }));
    }
    send(window->windowHandle(), window, row.burst);

    if (row.action == Action::Gate || row.action == Action::NextWindow) {
        // Everything after the letter waits for the action.
        const int behind = int(row.burst.size()) * 2 - 2;
        h.waitFor([&] { return KeyStream::counts().held >= behind; });
        EXPECT_TRUE(window->a->text() == row.before || row.action == Action::NextWindow);
        if (row.action == Action::NextWindow) // nothing of the program is shown a while
            h.waitFor([&] { return !window->isVisible(); });
        stage.gate.open();
    }
    if (!row.wantNext.isEmpty()) {
        auto *next = static_cast<StreamWindow *>(h.find<win::Window>(QStringLiteral("Seguinte")));
        h.waitFor([] { return KeyStream::counts().held == 0; });
        h.delivered();
        EXPECT_EQ(next->a->text(), row.wantNext);
    } else if (!row.wantDialog.isEmpty()) {
        h.waitFor([&] {
            auto *name =
                stage.dialog ? stage.dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
            return name && name->text() == row.wantDialog;
        });
    } else {
        // Every key typed has landed somewhere (or more text than was typed stands: a
        // click went where it should not): then where.
        h.waitFor([&] {
            const auto landed = window->a->text().size() + window->b->text().size();
            const auto wanted = row.wantA.size() + row.wantB.size();
            return landed == wanted || (landed > wanted && KeyStream::counts().held == 0);
        });
        EXPECT_EQ(window->a->text(), row.wantA);
        EXPECT_EQ(window->b->text(), row.wantB);
    }
    h.waitFor([] { return KeyStream::counts().held == 0; }); // the key releases too
    if (!row.patient)
        EXPECT_EQ(KeyStream::counts().patient, 0) << "held input went on by a patience";
    else
        EXPECT_GT(KeyStream::counts().patient, 0);
}

// Keys held behind an action go on together once it has settled, not one a poll.
TEST_F(KeyStreamTest, HeldKeysGoOnAtOnceWhenTheActionSettles)
{
    stage.action = Action::Gate;
    h.start([this] { return streamProcedure(&stage); });
    auto *window = static_cast<StreamWindow *>(h.find<win::Window>(QStringLiteral("Fluxo")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->a->setFocus(Qt::TabFocusReason);
    QList<Step> burst{altL};
    burst += keys(QStringLiteral("codigo123456"));
    send(window->windowHandle(), window, burst);
    // The letter's own release waits too.
    h.waitFor([&] { return KeyStream::counts().held == 25; });
    stage.gate.open();
    h.waitFor([&] { return window->a->text() == QStringLiteral("codigo123456"); });
    EXPECT_EQ(KeyStream::counts().longestRun, 25);
}

// A window an action opened beside the one the clerk works in (the help reminder beside
// the quick-access tree) that never takes the keyboard holds the keys a patience once;
// the keys typed after that go at once, each in its turn.
TEST_F(KeyStreamTest, AWindowThatNeverTakesTheKeyboardHoldsTheKeysOnce)
{
    stage.action = Action::Companion;
    h.start([this] { return streamProcedure(&stage); });
    auto *window = static_cast<StreamWindow *>(h.find<win::Window>(QStringLiteral("Fluxo")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->a->setFocus(Qt::TabFocusReason);
    // Alt+L let go only once the window beside shows, as a clerk's key comes long after.
    QTest::keyPress(window->windowHandle(), Qt::Key_L, Qt::AltModifier);
    QWidget *companion = h.find(QStringLiteral("Lembrete"));
    ASSERT_TRUE(companion);
    // The keyboard stays in the first window.
    ASSERT_TRUE(h.waitFor([&] {
        if (!window->isActiveWindow())
            window->activateWindow();
        return window->isActiveWindow() && companion->isVisible();
    }));
    window->a->setFocus(Qt::TabFocusReason);
    QTest::keyRelease(window->windowHandle(), Qt::Key_L, Qt::AltModifier);
    QString typed;
    for (const QString key : {u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs}) {
        typed += key;
        send(window->windowHandle(), window, keys(key));
        ASSERT_TRUE(h.waitFor([&] { return window->a->text() == typed; }))
            << qPrintable(window->a->text());
        ASSERT_TRUE(h.waitFor([] { return KeyStream::counts().held == 0; }));
    }
    EXPECT_LE(KeyStream::counts().patient, 1) << "every key waited for the window beside";
}

INSTANTIATE_TEST_SUITE_P(
    Guarantees, KeyStreamTest,
    ::testing::Values(
        Row{"keys behind an action wait and go on in order", Action::Gate,
            QList<Step>{altL} + keys("12\t34"), "12", "34"},
        Row{"a click waits behind the keys typed before it", Action::Gate,
            QList<Step>{altL} + keys("12") + QList<Step>{clickOn("?B")} + keys("34"), "12", "34"},
        Row{"a click on another entry, then the keys after it", Action::Gate,
            QList<Step>{altL, clickOn("?B")} + keys("x") + QList<Step>{clickOn("?A")} + keys("y"),
            "y", "x"},
        Row{"keys typed between two windows go to the next one", Action::NextWindow,
            QList<Step>{altL} + keys("abc"), "", "", "abc"},
        Row{"a toolkit dialog takes the keys after it, Ctrl+A included", Action::SaveDialog,
            QList<Step>{altL, ctrlA} + keys("nome"), "", "", "", "nome"},
        Row{"an action without end lets the keys go after its patience", Action::NoEnd,
            QList<Step>{altL} + keys("zz"), "zz", "", "", "", true},
        Row{"the keys after a click wait until it has moved the keyboard", Action::Nothing,
            keys("12") + QList<Step>{clickOn("?B")} + keys("34"), "12", "34"},
        Row{"a double click held behind an action stays a double click", Action::Gate,
            QList<Step>{altL} + keys("12\tab") + QList<Step>{doubleClickOn("?B")} + keys("x"), "12",
            "x"},
        Row{"a click aimed at a list the keys before it closed goes to the entry beneath",
            Action::Nothing, keys("2") + QList<Step>{clickOn("?B")} + keys("34"), "12", "34", "",
            "", false, "1"},
        Row{"a held click whose window has gone goes to the control now under its point",
            Action::Gate, QList<Step>{altL} + keys("2") + QList<Step>{clickOn("?B")} + keys("34"),
            "12", "34", "", "", false, "1"}),
    [](const ::testing::TestParamInfo<Row> &info) {
        QString name = QString::fromUtf8(info.param.guarantee);
        name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        return name.toStdString();
    });

} // namespace
