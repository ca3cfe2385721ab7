/*
 * Drives audit::BrowseAuditRecord through its real widgets, over audit entries that the tests
 * store first. open() starts the window as a coroutine on a context of its own and hands back its
 * list once the list has been read, so entries have to be stored before it is called. Rows are
 * found, read and highlighted through the list's BrowseModel by the text of column 0, the entry
 * number. When the window ends, the coroutine copies its response into answer; -1 there means it
 * is still running, and close() waits for that to change.
 */
#include "AuditWindowFixture.h"

#include "audit/AuditBrowse.h"
#include "audit/AuditRecordInspection.h"

#include "shell/browse/BrowseServicesSetup.h"

#include "data/audit/AuditCompression.h"
#include "data/audit/AuditSearchKey.h"
#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/CLIENTES.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Ini.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace data;

// A whole-record entry of a department (or of any file under a key).
struct InspectedEntry
{
    // Also gives the entry its time and its department name: number 4 is stored with TIME 400 and
    // the name "DEP 4", so later numbers have later times.
    int number;
    const char *file;
    // Goes into both the search key and the stored image. The key says nothing of the file, so
    // entries of two files can share one.
    quint32 code;
    const char *operation = "AL";
};

// A blank and the code in six digits: 5 gives " 000005". These seven characters are what the
// window is opened with; it shows them padded to 20.
QString inspectedKey(quint32 code)
{
    return QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0'));
}

class RecordInspectionTest : public AuditWindowFixture
{
protected:
    // Stores the entries in the order given. The image is built as a CLIENTES record even when the
    // entry names another file, which is enough for tests that list such entries without opening
    // their contents.
    void add(const std::vector<InspectedEntry> &entries)
    {
        untracked({&Audit}, [&] {
            auto &aud = Audit.rec();
            for (const InspectedEntry &e : entries) {
                // The buffer is reused for each entry, so it is emptied first and a field not set
                // below can't carry over from the entry before.
                aud.clear();
                aud.INTERNALNUMBER = e.number;
                // Goes with the compressed image stored below; the two have to agree for the
                // record to be read back.
                aud.COMPRESSIONFLAG = 1;
                aud.FILENAME = QString::fromLatin1(e.file);
                aud.DATE = 80000;
                aud.TIME = 100 * e.number;
                aud.USER = 7;
                aud.STATION = QStringLiteral("ESTACAO1");
                aud.PROCEDURENAME = QStringLiteral("CadastraDepartamentos");
                aud.OPERATION = QString::fromLatin1(e.operation);
                aud.SEARCHKEY = inspectedKey(e.code);
                ClientesRecord cli;
                cli.CODIGOCLIENTE = e.code;
                cli.NOMECLIENTE = QStringLiteral("DEP %1").arg(e.number);
                aud.STOREDRECORD = compressAuditImage(cli.image(), 4000).value();
                // A failed assertion leaves this lambda, not the test: the remaining entries stay
                // unstored, the test is marked failed and its body goes on.
                ASSERT_TRUE(Audit.add()) << files::error().toStdString();
            }
        });
    }

    // Opens the window on a context of its own, with a request, and waits for its list.
    QTableView *open(const QString &label, const QString &key, int request = 0, int bufferEntry = 0)
    {
        // Reset before the start, so that a second open() in one test doesn't take the first
        // window's answer for its own.
        answer = -1;
        inspectionContext =
            &harness.start([this, label, key, request, bufferEntry]() -> QCoro::Task<> {
                // Request and buffer are set inside the coroutine, where the current context is
                // the window's and no longer the test's.
                rt::Context::current().solicitacao = request;
                Audit.rec().INTERNALNUMBER = bufferEntry;
                co_await audit::BrowseAuditRecord(label, key);
                // Reached after the window has ended, which is what makes a changed answer a proof
                // of closing.
                answer = rt::Context::current().resposta;
            });
        auto *list = harness.find<QTableView>(QStringLiteral("?Browse:1"));
        // The list read and what its opening queued run.
        const bool ready =
            list && harness.waitFor([&] { return model(list).tab() >= 0; }) && harness.delivered();
        // Null when the list is missing, its tab is not chosen in time or the queued work doesn't
        // finish. Callers assert on it before they touch the list.
        return ready ? list : nullptr;
    }
    // The cast is unchecked: pass the list of "?Browse:1", whose model is a BrowseModel.
    static win::BrowseModel &model(QTableView *list)
    {
        return *static_cast<win::BrowseModel *>(list->model());
    }
    static QStringList numbers(QTableView *list)
    {
        QStringList rows;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            rows << model(list).textAt(r, 0).trimmed();
        return rows;
    }
    // Asks the model for its highlighted row, not the view for its current index, so a wait on
    // this ends when the model has followed the view.
    static QString highlighted(QTableView *list)
    {
        return model(list).textAt(model(list).highlighted(), 0).trimmed();
    }
    // Moves the view to the row with this number and waits until the model reports it. An unknown
    // number is recorded as a failure, but the test goes on with the old highlight.
    void highlight(QTableView *list, const QString &number)
    {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (model(list).textAt(r, 0).trimmed() == number) {
                list->setCurrentIndex(list->model()->index(r, 0));
                EXPECT_TRUE(harness.waitFor([&] { return highlighted(list) == number; }))
                    << qPrintable(highlighted(list));
                return;
            }
        ADD_FAILURE() << "no row " << number.toStdString();
    }
    // The click's own result is not looked at: if it misses, answer stays -1 and the wait returns
    // false.
    bool close()
    {
        harness.click(QStringLiteral("?Close"));
        return harness.waitFor([&] { return answer != -1; });
    }

    // The context of the window opened last, kept so that a test can post toolbar events to it. It
    // is not owned here.
    rt::Context *inspectionContext = nullptr;
    // -1 while the window runs, then its response; the tests expect 2 however it is closed.
    int answer = -1;
};

// File and key must both match. Under CLIENTES with key 5, entries 1 and 4 remain: 2 and 5 have
// the key but another file, 3 has the file but key 6.
TEST_F(RecordInspectionTest, ListsTheRecordsEntriesOfItsFileOnly)
{
    add({{1, "CLIENTES", 5, "IN"},
         {2, "FORNECE", 5, "IN"}, // a supplier with the same code
         {3, "CLIENTES", 6, "IN"},
         {4, "CLIENTES", 5},
         {5, "FORNECE", 5}});
    QTableView *list = open(QStringLiteral("CLIENTES"), inspectedKey(5));
    ASSERT_TRUE(list);
    EXPECT_EQ(numbers(list), (QStringList{"1", "4"}));
    EXPECT_EQ(list->window()->windowTitle(), QStringLiteral("Tela de Inspeção de Registros"));
    QStringList headers;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        headers << list->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Nº Interno", "Data", "Hora", "Usuário", "Op.", "Estação",
                                    "Procedure:"}));
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?LOC:FileName"))->text(),
              QStringLiteral("CLIENTES"));
    // The seven characters of the key and 13 blanks make the 20 of the search key.
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?LOC:SearchKey"))->text(),
              inspectedKey(5) + QString(13, u' '));
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?AUD:InternalNumber"))->text(),
              QStringLiteral("1"));
    EXPECT_FALSE(harness.find<QPushButton>(QStringLiteral("?RecuperaCampo"))->isEnabled());
    EXPECT_FALSE(harness.find<QWidget>(QStringLiteral("?LOC:OldValue"), 0));

    // The entry field below the list has to follow the highlight from 1 to 4.
    highlight(list, QStringLiteral("4"));
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?AUD:InternalNumber"))->text(),
              QStringLiteral("4"));
    // The keys of the inspection do nothing in the window itself.
    QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // Lets the key presses take effect first; checked earlier, the next line would pass even if
    // they opened something.
    ASSERT_TRUE(harness.delivered());
    EXPECT_EQ(harness.find<QTableView>(QStringLiteral("?Browse:1")), list);
    ASSERT_TRUE(close());
    EXPECT_EQ(answer, 2);
}

// An empty result is still a window that opens: open() waits for a chosen tab, not for rows. Key 9
// has no entry while key 5 has one, so the list is empty because of the key and not for want of
// data.
TEST_F(RecordInspectionTest, RecordWithoutEntriesListsNothingAndOffersNothing)
{
    add({{1, "CLIENTES", 5, "IN"}});
    QTableView *list = open(QStringLiteral("CLIENTES"), inspectedKey(9));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(harness.find<QTableView>(QStringLiteral("?List:2"))->model()->rowCount(), 0);
    for (const char *button : {"?ConsultaRegistro", "?RecuperaRegistro", "?RecuperaCampo"})
        EXPECT_FALSE(harness.find<QPushButton>(QString::fromLatin1(button))->isEnabled()) << button;
    list->window()->close(); // the close box answers 2 as well
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
}

// A typed character first looks one row down and moves there if that number begins with it.
// Otherwise it counts as a whole value, and the first entry not below it is highlighted: 6 means
// six, not "6..", so from 512 it finds 512 and not 640.
TEST_F(RecordInspectionTest, StepLocatorMovesDownOrLocatesOnTheCharactersValue)
{
    struct StepCase
    {
        const char *from;
        const char *typed;
        const char *to;
    };
    const StepCase cases[] = {
        {"512", "5", "513"}, // begins with it: one row down
        {"513", "5", "512"}, // 640 does not begin with 5: the first entry not below 5
        {"512", "6", "512"}, // nothing begins with 6 here: not below 6 is 512
        {"640", "6", "640"}, // the last row begins with it and stays
        {"513", "x", "512"}, // a letter counts as 0
        {"640", " ", "640"}, // a blank is ignored
    };
    // 600 belongs to key 4. It must neither show up as a row nor be a stop for the locator.
    add({{512, "CLIENTES", 5}, {513, "CLIENTES", 5}, {600, "CLIENTES", 4}, {640, "CLIENTES", 5}});
    QTableView *list = open(QStringLiteral("CLIENTES"), inspectedKey(5));
    ASSERT_EQ(numbers(list), (QStringList{"512", "513", "640"}));
    for (const StepCase &c : cases) {
        // Each case sets its own starting row, so it doesn't depend on where the case before
        // ended.
        highlight(list, QString::fromLatin1(c.from));
        list->setFocus();
        QTest::keyClicks(list, QString::fromLatin1(c.typed));
        ASSERT_TRUE(harness.delivered());
        EXPECT_TRUE(harness.waitFor([&] { return highlighted(list) == QString::fromLatin1(c.to); }))
            << c.from << " + '" << c.typed << "': " << qPrintable(highlighted(list));
        // Locating moves the highlight and leaves the rows alone; the list is not narrowed to what
        // was typed.
        EXPECT_EQ(numbers(list), (QStringList{"512", "513", "640"})) << c.from << c.typed;
    }
}

// Request 4 with 513 in the buffer has to open on the second row; without the buffer's entry the
// highlight would be expected on 512.
TEST_F(RecordInspectionTest, SelectRequestStartsOnTheBuffersEntryAndStillAnswersTwo)
{
    add({{512, "CLIENTES", 5}, {513, "CLIENTES", 5}, {640, "CLIENTES", 5}});
    QTableView *list = open(QStringLiteral("CLIENTES"), inspectedKey(5), 4, 513);
    ASSERT_TRUE(list);
    EXPECT_EQ(highlighted(list), QStringLiteral("513"));
    // Neither Enter nor a double click chooses anything here.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_TRUE(harness.delivered());
    // Still -1, so the coroutine is still waiting for the window and neither gesture has ended it.
    EXPECT_EQ(answer, -1);
    ASSERT_TRUE(close());
    EXPECT_EQ(answer, 2);
}

// The toolbar is one shared instance, so the window has to return what it changes. It takes 2004
// to 2010 and switches 2011 off, while 2000 and 2001 keep the state they had.
TEST_F(RecordInspectionTest, RecordButtonsOfTheFrameAreLeftAndGivenBack)
{
    add({{1, "CLIENTES", 5}, {2, "CLIENTES", 5}});
    auto &toolbar = win::RecordToolbar::instance();
    toolbar.set(2000, true, QStringLiteral("Grava este registro e inclui um novo"));
    toolbar.set(2001, false);
    // 2010 and 2011 start out opposite to what the window sets, so both the taking over and the
    // giving back can be seen.
    toolbar.set(2010, false);
    toolbar.set(2011, true);
    QTableView *list = open(QStringLiteral("CLIENTES"), inspectedKey(5));
    ASSERT_TRUE(list);
    EXPECT_TRUE(toolbar.isEnabled(2000));
    EXPECT_FALSE(toolbar.isEnabled(2001));
    for (int b = 2004; b <= 2010; ++b)
        EXPECT_TRUE(toolbar.isEnabled(b)) << b;
    EXPECT_FALSE(toolbar.isEnabled(2011));
    // 2008 moves the list; 2000 does nothing here.
    win::Window::postTo(*inspectionContext, 2008);
    win::Window::postTo(*inspectionContext, 2000);
    EXPECT_TRUE(harness.waitFor([&] { return highlighted(list) == QStringLiteral("2"); }))
        << qPrintable(highlighted(list));
    // 2000 was posted after 2008, so a moved highlight doesn't prove that it has been handled;
    // this wait does.
    ASSERT_TRUE(harness.delivered());
    EXPECT_EQ(answer, -1);
    ASSERT_TRUE(close());
    EXPECT_TRUE(toolbar.isEnabled(2000));
    EXPECT_EQ(toolbar.tip(2000), QStringLiteral("Grava este registro e inclui um novo"));
    EXPECT_FALSE(toolbar.isEnabled(2010));
    EXPECT_TRUE(toolbar.isEnabled(2011));
}

// Widths set by hand are saved at closing and read at the next opening, for the entry list and the
// history list separately.
TEST_F(RecordInspectionTest, ReopeningRestoresBothColumnLayouts)
{
    add({{1, "CLIENTES", 5}});
    QTableView *list = open(QStringLiteral("CLIENTES"), inspectedKey(5));
    auto *history = harness.find<QTableView>(QStringLiteral("?List:2"));
    list->horizontalHeader()->resizeSection(1, 141);
    history->horizontalHeader()->resizeSection(0, 77);
    ASSERT_TRUE(close());
    // The default passed to getIni is empty, so a missing key fails here. The contents are left
    // unchecked; the second opening tests those.
    for (const char *key : {"ktSelectedTab8_BrowseAuditRecord_CurrentTab",
                            "ktBrowseFormat8_BrowseAuditRecord_Browse:1",
                            "ktBrowseFormat8_BrowseAuditRecord_Browse:1_Default",
                            "ktBrowseFormat8_BrowseAuditRecord_List:2",
                            "ktBrowseFormat8_BrowseAuditRecord_List:2_Default"})
        EXPECT_FALSE(rt::getIni(QStringLiteral("Preferences"), QString::fromLatin1(key), QString(),
                                QStringLiteral("GALVERO.INI"))
                         .isEmpty())
            << key;
    // Both pointers are fetched again, as the first window's widgets went with it.
    list = open(QStringLiteral("CLIENTES"), inspectedKey(5));
    history = harness.find<QTableView>(QStringLiteral("?List:2"));
    EXPECT_EQ(list->horizontalHeader()->sectionSize(1), 141);
    EXPECT_EQ(history->horizontalHeader()->sectionSize(0), 77);
}

// The record's history breaks where its key changes. The new key lists one entry, and its old
// values have to come from the image filed under the old key.
TEST_F(RecordInspectionTest, ProductWithAChangedKeyComparesItsFirstChangeWithTheOldKeysImage)
{
    // A product stored without a trail, then given a new code and name by a form.
    untracked({&PRODUTO}, [] {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QStringLiteral("ANTIGO");
        pro.NOMEPRODUTO = QStringLiteral("PARAFUSO");
        ASSERT_TRUE(PRODUTO.add());
    });
    elsewhere({&PRODUTO, &Audit}, [] {
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QStringLiteral("ANTIGO");
        ASSERT_TRUE(PRODUTO.get(pro.CHAVE_05));
        // Changed after get() has found the product under "ANTIGO", so that put() rewrites that
        // record under a new key.
        pro.CODIGOPRODUTO = QStringLiteral("NOVO");
        pro.NOMEPRODUTO = QStringLiteral("PARAFUSO SEXTAVADO");
        ASSERT_TRUE(PRODUTO.put()) << files::error().toStdString();
    });
    const auto entries = trail();
    // One change leaves two entries: "LE" under the old key, then the change itself, whose key is
    // used to open the window.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].operation, QStringLiteral("LE"));
    EXPECT_EQ(entries[0].key, QStringLiteral(" 001 ANTIGO").leftJustified(20, u' '));

    QTableView *list = open(QStringLiteral("PRODUTO"), entries[1].key);
    ASSERT_EQ(numbers(list), (QStringList{QString::number(entries[1].number)}));
    harness.click(QStringLiteral("?ConsultaRegistro"));
    auto *contents = harness.find<QTableWidget>(QStringLiteral("?List"));
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->columnCount(), 3);
    // Without this the loop would pass even if no row named the field.
    bool found = false;
    for (int r = 0; r < contents->rowCount(); ++r) {
        if (!contents->item(r, 0)->text().contains(QStringLiteral("NOMEPRODUTO")))
            continue;
        found = true;
        EXPECT_EQ(contents->item(r, 1)->text().trimmed(), QStringLiteral("PARAFUSO SEXTAVADO"));
        EXPECT_EQ(contents->item(r, 2)->text().trimmed(), QStringLiteral("PARAFUSO"));
    }
    EXPECT_TRUE(found);
    harness.click(QStringLiteral("?Fechar"));
    // Waits for the contents window to go, so that it is not still closing when the fixture is
    // torn down.
    harness.waitFor([&] { return !harness.find<QTableWidget>(QStringLiteral("?List"), 0); });
}

} // namespace
