#include "CloseBox.h"
#include "QuickFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/quick/Filial_a_Trabalhar.h"

#include "platform/rt/DayDate.h"
#include "platform/win/browse/BrowsePanel.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

using shell::ShellGlobals;

class Filial_a_TrabalharTest : public QuickFixture
{
protected:
    void SetUp() override
    {
        QuickFixture::SetUp();
        addRoom(1, QStringLiteral("MATRIZ"));
        addRoom(2, QStringLiteral("DEPOSITO NORTE"));
    }
    QLineEdit *open()
    {
        ended = false;
        h.start([this]() -> QCoro::Task<> {
            co_await shell::Filial_a_Trabalhar();
            ended = true;
        });
        auto *room = h.find<QLineEdit>(QStringLiteral("?GLO:FilialAtual"));
        // Shown once the window has had its first refresh and given the entry the focus.
        h.waitFor([&] { return room && room->hasFocus(); });
        return room;
    }
    QString name() { return h.find<QLabel>(QStringLiteral("?FIL:NOMEFILIAL"))->text(); }
    QString dateShown() { return h.find<QLineEdit>(QStringLiteral("?GLO:DataLancamento"))->text(); }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
    // Types a code and leaves the entry as Tab does.
    void typeRoom(QLineEdit *room, const QString &code)
    {
        room->setFocus();
        room->selectAll();
        QTest::keyClicks(room, code);
        QTest::keyClick(room, Qt::Key_Tab);
    }
    // Chooses the highlighted stock room in the lookup once its list is there.
    bool chooseInLookup()
    {
        QWidget *browse = h.find(QStringLiteral("PesquisaTrevolandimes"));
        auto *panel = browse ? browse->findChild<win::BrowsePanel *>() : nullptr;
        // A user presses it on an entry: the list read, a row highlighted.
        if (!panel || !h.waitFor([&] {
                return panel->model().rowCount() > 0 && panel->model().highlighted() >= 0;
            }))
            return false;
        return h.click(QStringLiteral("?Select"));
    }
    // Clicks the stock room named in the lookup's list, then its select button.
    bool chooseInLookup(const QString &room)
    {
        QWidget *browse = h.find(QStringLiteral("PesquisaTrevolandimes"));
        auto *panel = browse ? browse->findChild<win::BrowsePanel *>() : nullptr;
        if (!panel || !h.waitFor([&] { return panel->model().rowCount() > 1; }) ||
            !h.delivered()) // the list laid out where the mouse reaches it
            return false;
        int row = -1;
        for (int r = 0; r < panel->model().rowCount() && row < 0; ++r)
            for (int c = 0; c < panel->model().columnCount() && row < 0; ++c)
                if (panel->model().textAt(r, c).trimmed() == room)
                    row = r;
        if (row < 0)
            return false;
        QTableView *list = panel->list();
        const QRect cell = list->visualRect(panel->model().index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        if (!h.waitFor([&] { return panel->model().highlighted() == row; }) || !h.delivered())
            return false;
        // As a window manager does: the lookup's window goes, the entry has the focus again.
        FocusBackOnHide back(browse, h.find<QLineEdit>(QStringLiteral("?GLO:FilialAtual")));
        return h.click(QStringLiteral("?Select"));
    }
    struct FocusBackOnHide : QObject
    {
        FocusBackOnHide(QWidget *window, QWidget *entry) : m_entry(entry)
        {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Hide && m_entry) {
                QApplication::setActiveWindow(m_entry->window());
                m_entry->setFocus(Qt::ActiveWindowFocusReason);
            }
            return QObject::eventFilter(watched, event);
        }
        QPointer<QWidget> m_entry;
    };
    // OK, then Yes to the question; true when the window closed.
    bool confirm()
    {
        if (!h.click(QStringLiteral("?OkButton")) || !h.answer(win::Button::Yes))
            return false;
        return h.waitFor([&] { return ended; });
    }

    bool ended = false;
};

TEST_F(Filial_a_TrabalharTest, ReopeningKeepsTheRoomAndResetsTheDateToToday)
{
    QLineEdit *room = open();
    ASSERT_TRUE(room);
    ASSERT_TRUE(h.waitFor([&] { return room->text() == u"000"; }));
    EXPECT_EQ(name(), u"");
    EXPECT_EQ(dateShown(), today());
    typeRoom(room, QStringLiteral("2"));
    ASSERT_TRUE(h.waitFor([&] { return name() == u"DEPOSITO NORTE"; }));
    // An earlier posting date than any other is taken as it stands.
    auto *date = h.find<QLineEdit>(QStringLiteral("?GLO:DataLancamento"));
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("01/02/2003"));
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(ShellGlobals::filialAtual, 2);
    EXPECT_EQ(ShellGlobals::dataLancamento, rt::makeDate(2, 1, 2003));

    room = open();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->text(), u"002");
    ASSERT_TRUE(h.waitFor([&] { return name() == u"DEPOSITO NORTE"; }));
    EXPECT_EQ(dateShown(), today());
    EXPECT_EQ(ShellGlobals::dataLancamento, rt::today());
}

TEST_F(Filial_a_TrabalharTest, AnUnknownCodeOrZeroOpensTheLookupWhoseChoiceFillsCodeAndName)
{
    for (const char *typed : {"7", "0"}) {
        ShellGlobals::filialAtual = 2;
        QLineEdit *room = open();
        ASSERT_TRUE(room);
        typeRoom(room, QString::fromLatin1(typed));
        // The lookup opens in name order: "DEPOSITO NORTE" first.
        ASSERT_TRUE(chooseInLookup()) << typed;
        h.waitFor([&] { return room->text() == u"002"; });
        ASSERT_EQ(room->text(), u"002") << typed;
        EXPECT_EQ(name(), u"DEPOSITO NORTE");
        EXPECT_EQ(ShellGlobals::filialAtual, 2);
        ASSERT_TRUE(confirm()) << typed;
    }
}

// Chosen from the list, not typed: by "..." and by the lookup that OK opens on room 0.
TEST_F(Filial_a_TrabalharTest, ARoomChosenFromTheListIsTheWorkingRoom)
{
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "..." : "OK");
        ShellGlobals::filialAtual = 0;
        QLineEdit *room = open();
        ASSERT_TRUE(room);
        ASSERT_TRUE(
            h.click(byButton ? QStringLiteral("?LookupButton") : QStringLiteral("?OkButton")));
        ASSERT_TRUE(chooseInLookup(QStringLiteral("MATRIZ")));
        ASSERT_TRUE(h.waitFor([&] { return room->text() == u"001"; })) << qPrintable(room->text());
        EXPECT_EQ(name(), u"MATRIZ");
        EXPECT_EQ(ShellGlobals::filialAtual, 1);
        if (byButton) {
            ASSERT_TRUE(confirm());
        } else {
            // OK goes on to its question once the lookup has answered.
            ASSERT_TRUE(h.answer(win::Button::Yes));
            ASSERT_TRUE(h.waitFor([&] { return ended; }));
        }
        EXPECT_EQ(ShellGlobals::filialAtual, 1);
    }
    QApplication::setActiveWindow(nullptr); // as it was: the later tests' windows activate
}

TEST_F(Filial_a_TrabalharTest, CancellingTheLookupKeepsTheFocusAndOkCannotComplete)
{
    QLineEdit *room = open();
    ASSERT_TRUE(room);
    typeRoom(room, QStringLiteral("7"));
    ASSERT_TRUE(h.click(QStringLiteral("?Close")));
    ASSERT_TRUE(h.waitFor([&] { return room->hasFocus(); }));
    EXPECT_EQ(name(), u"");
    // OK checks the stock room again: the lookup comes back, and cancelled, nothing closes.
    ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(h.click(QStringLiteral("?Close")));
    // The cancelled lookup hands the focus back to the entry.
    ASSERT_TRUE(h.waitFor([&] { return room->hasFocus(); }));
    ASSERT_TRUE(h.delivered());
    EXPECT_FALSE(ended);
    EXPECT_EQ(h.messageBox(0), nullptr);
}

TEST_F(Filial_a_TrabalharTest, NoToTheQuestionKeepsTheWindowAndOnlyOkLeaves)
{
    QLineEdit *room = open();
    ASSERT_TRUE(room);
    typeRoom(room, QStringLiteral("1"));
    ASSERT_TRUE(h.waitFor([&] { return name() == u"MATRIZ"; }));
    EXPECT_FALSE(h.find(QStringLiteral("?CancelButton"), 0));
    EXPECT_TRUE(h.waitFor([&] { return !drawsCloseBox(room); }));
    room->window()->close();
    ASSERT_TRUE(h.delivered()); // the close is asked about once it has returned
    EXPECT_FALSE(ended);

    ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), u"Aviso");
    ASSERT_TRUE(h.press(box, win::Button::No));
    ASSERT_TRUE(h.waitFor([&] { return room->hasFocus(); }));
    EXPECT_FALSE(ended);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(ShellGlobals::filialAtual, 1);
}
