/*
 * Drives the audit trail browses through their real windows: rows are written straight into a
 * trail file, a browse is started on its own context, and the test then presses keys and buttons
 * and reads the list model back. Work in the window runs asynchronously, so a helper or test waits
 * on a visible condition before it checks a result. Entries added before the browse opens are in
 * its first read; those added later need event 1023 to appear. Tab choice and list formats pass
 * from one opening to the next through GALVERO.INI, which is why some tests close the window and
 * open it again.
 */
#include "AuditWindowFixture.h"

#include "audit/AuditBrowse.h"

#include "shell/browse/BrowseServicesSetup.h"

#include "data/audit/AuditCompression.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/AuditRec.h"
#include "data/files/CLIENTES.h"
#include "platform/rt/Ini.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowseServices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

using namespace data;

// One entry of a small trail: number, file, date, time, operation; a field entry
// when `field` is set.
struct BrowsedEntry
{
    // Besides being the entry's ID, it fills the search key and the code of the stored department,
    // so it ties the three together.
    int number;
    const char *file;
    // A day count: 80000 shows as 09/01/2020 and 80003 is 12/01/2020. Zero means no date and shows
    // blank.
    int date;
    // Hundredths of a second counted from 1, so 1 is midnight and 13:00:00 is 3600 * 100 * 13 + 1.
    int time;
    const char *operation = "AL";
    // Null makes a whole-record entry that carries a compressed image; otherwise the entry holds
    // an old and a new value for this one field.
    const char *field = nullptr;
    int user = 7;
    const char *procedure = "";
};

// Gives the raw record bytes that add() compresses into STOREDRECORD, so that a restore has a real
// CLIENTES record to bring back.
QByteArray browsedDepartment(quint32 code, const QString &name)
{
    ClientesRecord cli;
    cli.CODIGOCLIENTE = code;
    cli.NOMECLIENTE = name;
    return cli.image();
}

// Holds the steps the tests share. The usual order is add(), open(), then selectTab(), locate() or
// key presses, because these find their controls in the window that is open at the time.
class AuditBrowseTest : public AuditWindowFixture
{
protected:
    // Writes the entries in the order given, into the live trail unless another file of the same
    // record layout, such as AuditBck, is passed.
    void add(const std::vector<BrowsedEntry> &entries, files::File<AuditRecord> &into = Audit)
    {
        // The entry counts in the tests rely on these writes leaving no trace of their own: two
        // entries added and one restore must make exactly three.
        untracked({&into}, [&] {
            auto &aud = into.rec();
            for (const BrowsedEntry &e : entries) {
                // One record buffer serves the whole loop. Without the clear, a whole-record entry
                // that follows a field entry would keep its field name and values.
                aud.clear();
                aud.INTERNALNUMBER = e.number;
                aud.COMPRESSIONFLAG = 1;
                aud.FILENAME = QString::fromLatin1(e.file);
                aud.DATE = e.date;
                aud.TIME = e.time;
                aud.USER = e.user;
                aud.OPERATION = QString::fromLatin1(e.operation);
                aud.PROCEDURENAME = QString::fromLatin1(e.procedure);
                // Six digits padded with zeros after a leading space: entry 2 gets " 000002".
                aud.SEARCHKEY = QStringLiteral(" %1").arg(e.number, 6, 10, QLatin1Char('0'));
                aud.PKNAME = QStringLiteral("CLI:CHAVE_01");
                if (e.field) {
                    aud.FIELDORDINALPOS = 2;
                    aud.FIELDNAME = QString::fromLatin1(e.field);
                    aud.FIELDTYPE = QStringLiteral("STRING");
                    aud.OLDVALUE = QByteArray("antigo");
                    // Padded with two blanks to the six characters of "antigo", so both values
                    // have the same length.
                    aud.NEWVALUE = QByteArray("novo  ");
                } else {
                    // The image is built from the entry's own number, so different entries restore
                    // different departments.
                    aud.STOREDRECORD =
                        compressAuditImage(browsedDepartment(quint32(e.number), "DEP"), 4000)
                            .value();
                }
                // A failed assertion leaves just this lambda: the remaining entries are not
                // written, but the calling test goes on.
                ASSERT_TRUE(into.add()) << files::error().toStdString();
            }
        });
    }

    // Opens a browse on a context of its own and waits for its list.
    QTableView *open(win::Procedure procedure = audit::BrowseAUDIT)
    {
        // Kept so that a test can post events to this window later; a second open() replaces it.
        browseContext = &harness.start(std::move(procedure));
        auto *list = harness.find<QTableView>(QStringLiteral("?Browse:1"));
        // Null when the list is not found or does not become ready, so a caller can assert on the
        // result before using it.
        return list && ready(list) ? list : nullptr;
    }
    static win::BrowseModel &model(QTableView *list)
    {
        // The cast is unchecked and holds just for lists backed by a BrowseModel; the tests use it
        // on "?Browse:1".
        return *static_cast<win::BrowseModel *>(list->model());
    }
    // The list is read and what its opening queued has run.
    bool ready(QTableView *list)
    {
        // The model's tab stays negative until the list has been read. Queued work is run after
        // that, since the reading itself may queue more.
        return harness.waitFor([&] { return model(list).tab() >= 0; }) && harness.delivered();
    }
    static QString highlightedId(QTableView *list)
    {
        // Column 0 is the ID. Comparing IDs and not row numbers keeps the checks independent of
        // the order the current tab sorts by.
        return model(list).textAt(model(list).highlighted(), 0).trimmed();
    }
    // Tabs count from 0 here, while the ini file stores them from 1.
    void selectTab(int tab)
    {
        auto *tabs = harness.find<QTabBar>(QStringLiteral("?CurrentTab"));
        ASSERT_TRUE(tabs);
        tabs->setCurrentIndex(tab);
        ASSERT_TRUE(harness.delivered());
    }
    // Types into a tab's locator as a user would. Return completes the entry and starts the
    // search, so the tab that owns the locator must be selected first.
    void locate(const QString &entry, const QString &text)
    {
        auto *edit = harness.find<QLineEdit>(entry);
        ASSERT_TRUE(edit) << qPrintable(entry);
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(harness.delivered());
    }
    // Reads the state at this moment. After moving the highlight, wrap it in waitFor, because the
    // buttons follow the highlight with a delay.
    bool enabled(const char *button)
    {
        return harness.find<QPushButton>(QString::fromLatin1(button))->isEnabled();
    }
    void closeWithExit()
    {
        harness.click(QStringLiteral("?Close"));
        // Waiting until the list is gone lets the caller read what closing saved, and keeps the
        // next open() from finding the old window's list.
        harness.waitFor([&] { return !harness.find<QTableView>(QStringLiteral("?Browse:1"), 0); });
    }

    // Null until open() is called; a test that starts its browse directly through the harness
    // leaves it unset.
    rt::Context *browseContext = nullptr;
};

// With no entry highlighted there is nothing to consult or restore, so all three buttons must be
// off while both lists still exist.
TEST_F(AuditBrowseTest, EmptyTrailGivesTwoEmptyListsAndNothingToPress)
{
    QTableView *list = open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model()->rowCount(), 0);
    auto *history = harness.find<QTableView>(QStringLiteral("?List"));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->model()->rowCount(), 0);
    EXPECT_FALSE(enabled("?ConsultaRegistro"));
    EXPECT_FALSE(enabled("?RecuperaRegistro"));
    EXPECT_FALSE(enabled("?RecuperaCampo"));
    EXPECT_EQ(list->window()->windowTitle(), QStringLiteral("Pesquisa arquivo AUDIT"));
}

TEST_F(AuditBrowseTest, AnswerIsOneAfterExitAndTwoOtherwise)
{
    for (const bool exit : {true, false}) {
        // Neither expected answer is -1, so a change from it shows that the browse has returned
        // and its answer was stored.
        int answer = -1;
        // Started here and not through open(), because the answer must be read in the browse's own
        // context once it has finished.
        harness.start([&answer]() -> QCoro::Task<> {
            co_await audit::BrowseAUDIT();
            answer = rt::Context::current().resposta;
        });
        QTableView *list = harness.find<QTableView>(QStringLiteral("?Browse:1"));
        ASSERT_TRUE(list && ready(list));
        // The inspection keys do nothing here.
        QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(harness.delivered());
        EXPECT_TRUE(recorder.messages.isEmpty());
        if (exit)
            harness.click(QStringLiteral("?Close"));
        else
            list->window()->close();
        // The wait also protects the reference held by the coroutine: it must have written to the
        // local before this pass of the loop ends.
        ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
        EXPECT_EQ(answer, exit ? 1 : 2) << exit;
    }
}

TEST_F(AuditBrowseTest, ColumnsShowDatesTimesAndBlankForNoDate)
{
    // The first time is 4680001, which is 13 hours in hundredths plus the starting 1. The second
    // entry has date 0 to give a blank cell.
    add({{1, "CLIENTES", 80000, 3600 * 100 * 13 + 1}, {2, "CLIENTES", 0, 1}});
    QTableView *list = open();
    ASSERT_EQ(list->model()->rowCount(), 2);
    const QStringList headers = [&] {
        QStringList h;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            h << list->model()->headerData(c, Qt::Horizontal).toString();
        return h;
    }();
    EXPECT_EQ(headers, (QStringList{"ID", "Nome Arquivo", "Data", "Hora", "Usuário", "Operação",
                                    "Compressão", "Estação", "Procedure", "Chave de Pesquisa"}));
    EXPECT_EQ(model(list).textAt(0, 2), QStringLiteral("09/01/2020"));
    EXPECT_EQ(model(list).textAt(0, 3), QStringLiteral("13:00:00"));
    EXPECT_EQ(model(list).textAt(1, 2).trimmed(), QString());
}

TEST_F(AuditBrowseTest, LocatorsFindTheFirstEntryAtOrAfterTheValue)
{
    // Written out of file, date and time order, so that a locator cannot succeed just by landing
    // on the order of entry.
    add({{1, "CLIENTES", 80003, 100},
         {2, "PRODUTO", 80005, 100},
         {3, "PRODUTO", 80002, 900},
         {4, "PRODUTO", 80002, 500},
         {5, "FORNECE", 80001, 100}});
    QTableView *list = open();
    selectTab(1);
    // Three entries match. Entries 3 and 4 share day 80002, before entry 2's 80005, and time 500
    // puts entry 4 ahead of entry 3.
    locate(QStringLiteral("?AUD:FileName"), QStringLiteral("PRODUTO"));
    EXPECT_TRUE(harness.waitFor([&] { return highlightedId(list) == QStringLiteral("4"); }))
        << qPrintable(highlightedId(list)); // earliest date, then time
    EXPECT_TRUE(list->hasFocus());

    selectTab(0);
    const int top = model(list).highlighted();
    QTest::keyClick(list, Qt::Key_Down);
    // The highlight has to leave its starting row first; otherwise a zero that jumped to the top
    // would go unnoticed.
    ASSERT_TRUE(harness.waitFor([&] { return model(list).highlighted() != top; }));
    const QString before = highlightedId(list);
    // Zero counts as no value, so the highlight must stay where it is.
    locate(QStringLiteral("?AUD:InternalNumber"), QStringLiteral("0"));
    EXPECT_EQ(highlightedId(list), before);
    locate(QStringLiteral("?AUD:InternalNumber"), QStringLiteral("3"));
    EXPECT_TRUE(harness.waitFor([&] { return highlightedId(list) == QStringLiteral("3"); }))
        << qPrintable(highlightedId(list));

    selectTab(2);
    // Days sort as 80001, 80002, 80002, 80003, 80005, so the exact match is entry 1.
    locate(QStringLiteral("?AUD:Date"), QStringLiteral("12/01/2020")); // day 80003
    EXPECT_TRUE(harness.waitFor([&] { return highlightedId(list) == QStringLiteral("1"); }))
        << qPrintable(highlightedId(list));
}

TEST_F(AuditBrowseTest, TypingInTheListGoesToTheTabsLocator)
{
    add({{1, "CLIENTES", 80003, 100}, {2, "PRODUTO", 80005, 100}});
    QTableView *list = open();
    selectTab(1);
    list->setFocus();
    // The keys are sent to the list, yet they must turn up in the file name entry, as that is the
    // locator of tab 1.
    QTest::keyClicks(list, QStringLiteral("PRO"));
    auto *entry = harness.find<QLineEdit>(QStringLiteral("?AUD:FileName"));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(harness.waitFor([&] { return entry->text() == QStringLiteral("PRO"); }))
        << qPrintable(entry->text());
    QTest::keyClick(entry, Qt::Key_Return);
    // "PRO" sorts after "CLIENTES" and before "PRODUTO", so the first entry at or after it is
    // number 2.
    EXPECT_TRUE(harness.waitFor([&] { return highlightedId(list) == QStringLiteral("2"); }))
        << qPrintable(highlightedId(list));
    // A refresh leaves the locator blank.
    win::Window::postTo(*browseContext, 1023);
    EXPECT_TRUE(harness.waitFor([&] { return entry->text().isEmpty(); }))
        << qPrintable(entry->text());
}

TEST_F(AuditBrowseTest, FieldEntrySwapsTheEnabledButtons)
{
    // Entry 1 holds a whole record and entry 2 a single field, so one step down must swap which
    // restore is offered.
    add({{1, "CLIENTES", 80000, 100}, {2, "CLIENTES", 80000, 200, "AL", "CLI:NOMECLIENTE"}});
    QTableView *list = open();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(enabled("?ConsultaRegistro"));
    EXPECT_TRUE(enabled("?RecuperaRegistro"));
    EXPECT_FALSE(enabled("?RecuperaCampo"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(harness.waitFor([&] { return enabled("?RecuperaCampo"); }));
    EXPECT_FALSE(enabled("?ConsultaRegistro"));
    EXPECT_FALSE(enabled("?RecuperaRegistro"));
    EXPECT_TRUE(enabled("?RecuperaCampo"));
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?AUD:FieldName"))->text(),
              QStringLiteral("CLI:NOMECLIENTE"));

    // Without the right the restores stay off.
    audit::AuditBrowse::setRestoreRight([] { return false; });
    // Going back to entry 1 makes the buttons be worked out again, now without the right.
    // Consulting needs no right, so its button is the one to wait for.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_TRUE(harness.waitFor([&] { return enabled("?ConsultaRegistro"); }));
    EXPECT_FALSE(enabled("?RecuperaRegistro"));
}

TEST_F(AuditBrowseTest, ReopeningSelectsTheTabLeft)
{
    open();
    // Index 3 is saved as "4", and must come back as index 3.
    selectTab(3);
    closeWithExit();
    EXPECT_EQ(rt::getIni(QStringLiteral("Preferences"),
                         QStringLiteral("ktSelectedTab10_BrowseAUDIT_CurrentTab"), QString(),
                         QStringLiteral("GALVERO.INI")),
              QStringLiteral("4"));
    EXPECT_FALSE(rt::getIni(QStringLiteral("Preferences"),
                            QStringLiteral("ktBrowseFormat10_BrowseAUDIT_Browse:1"), QString(),
                            QStringLiteral("GALVERO.INI"))
                     .isEmpty());
    for (const char *key :
         {"ktBrowseFormat10_BrowseAUDIT_List", "ktBrowseFormat10_BrowseAUDIT_List_Default"})
        EXPECT_FALSE(rt::getIni(QStringLiteral("Preferences"), QString::fromLatin1(key), QString(),
                                QStringLiteral("GALVERO.INI"))
                         .isEmpty())
            << key;
    open();
    EXPECT_EQ(harness.find<QTabBar>(QStringLiteral("?CurrentTab"))->currentIndex(), 3);
    // The user entry belongs to the fourth tab; seeing it shows that the tab's controls were
    // switched too, not just the tab bar.
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?AUD:User"))->isVisible(), true);
}

TEST_F(AuditBrowseTest, EntryWrittenElsewhereShowsAfterFocusGain)
{
    add({{1, "CLIENTES", 80000, 100}});
    QTableView *list = open();
    ASSERT_EQ(list->model()->rowCount(), 1);
    // Goes to the file without telling the window, so the count must stay at 1 until the event
    // arrives.
    add({{2, "PRODUTO", 80001, 100}});
    EXPECT_EQ(list->model()->rowCount(), 1);
    win::Window::postTo(*browseContext, 1023); // what gaining the focus does
    // The result is not checked here, because the comparison below reports the actual count if the
    // wait runs out.
    harness.waitFor([&] { return list->model()->rowCount() == 2; });
    EXPECT_EQ(list->model()->rowCount(), 2);
}

TEST_F(AuditBrowseTest, RestoreShowsInTheHistoryListOfItsEntry)
{
    add({{1, "CLIENTES", 80000, 100}, {2, "CLIENTES", 80000, 200}});
    // Answers the "Recuperar" question with Yes; the restore goes ahead on that answer.
    recorder.answers["Recuperar"] = win::Button::Yes;
    QTableView *list = open();
    auto *history = harness.find<QTableView>(QStringLiteral("?List"));
    EXPECT_EQ(history->model()->rowCount(), 0);
    // On a busy machine the window may still be reading its list (no entry highlighted
    // yet, so a press restores nothing) or waiting (its buttons off) when the test
    // reaches for the button: wait until a user could press it on an entry.
    ASSERT_TRUE(harness.waitFor([&] {
        QWidget *button = harness.find(QStringLiteral("?RecuperaRegistro"), 0);
        return button && button->isEnabled() && model(list).highlighted() >= 0;
    }));
    ASSERT_TRUE(harness.click(QStringLiteral("?RecuperaRegistro")));
    // The history fills without a further key press, so the restore itself must refresh it for the
    // highlighted entry.
    ASSERT_TRUE(harness.waitFor([&] { return history->model()->rowCount() == 1; }))
        << "messages: " << captions().join(u'|').toStdString()
        << "; restores recorded: " << countOf(AuditRec) << "; trail: " << trail().size();
    EXPECT_EQ(history->model()->data(history->model()->index(0, 0)).toString().trimmed(),
              QStringLiteral("7"));
    EXPECT_EQ(countOf(AuditRec), 1);
    // The restore's own "IN" entry is listed; the next entry has no history.
    const auto entries = trail();
    // The two entries added above plus the one written by the restore.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.back().operation, QStringLiteral("IN"));
    EXPECT_EQ(entries.back().procedure, QStringLiteral("BrowseAUDIT"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(harness.waitFor([&] { return history->model()->rowCount() == 0; }))
        << history->model()->rowCount();
}

// The whole stored procedure name shows in both browses: "CadastraFornec" is never cut
// to "CadastraForn…".
TEST_F(AuditBrowseTest, TheProcedureColumnHoldsTheWholeStoredName)
{
    // Pairs each trail file with the browse that reads it, so both go through the same checks.
    const struct
    {
        files::File<AuditRecord> *file;
        win::Procedure browse;
    } cases[] = {{&Audit, audit::BrowseAUDIT}, {&AuditBck, audit::BrowseAUDITBck}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file->label().toStdString());
        add({{1, "CLIENTES", 80000, 100, "IN", nullptr, 7, "CadastraFornec"}}, *c.file);
        QTableView *list = open(c.browse);
        ASSERT_TRUE(list);
        ASSERT_TRUE(harness.waitFor([&] { return list->model()->rowCount() == 1; }));
        // The column is looked up by the start of its heading, so the check does not depend on its
        // position or on the rest of the heading; -1 means none was found.
        int column = -1;
        for (int i = 0; i < list->model()->columnCount(); ++i)
            if (list->model()->headerData(i, Qt::Horizontal).toString().startsWith(u"Procedure"))
                column = i;
        ASSERT_GE(column, 0);
        EXPECT_EQ(model(list).textAt(0, column).trimmed(), QStringLiteral("CadastraFornec"));
        // The model may hold the full text while the column cuts it on screen, so the drawn width
        // plus six pixels must fit as well.
        EXPECT_LE(list->fontMetrics().horizontalAdvance(u"CadastraFornec"_qs) + 6,
                  list->columnWidth(column));
        // Both browses use the same control names, so this one must be gone before the next is
        // opened.
        closeWithExit();
    }
}

// Runs in two parts: first an opening with no entries, which leaves tab 4 selected, then a second
// opening with one entry that is restored.
TEST_F(AuditBrowseTest, HistoryBrowseIsCreatedEmptyAndRestoresIntoTheLiveFiles)
{
    QTableView *list = open(audit::BrowseAUDITBck);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_FALSE(harness.find<QTableView>(QStringLiteral("?List"), 0));
    EXPECT_EQ(list->window()->windowTitle(), QStringLiteral("Pesquisa Arquivo AUDITBACK"));
    EXPECT_EQ(list->model()->headerData(6, Qt::Horizontal).toString(),
              QStringLiteral("Status de compressão"));
    selectTab(4);
    closeWithExit();
    // Counting gives 0 because opening the browse adds no entry.
    EXPECT_EQ(countOf(AuditBck), 0);

    add({{1, "CLIENTES", 80000, 100}}, AuditBck);
    recorder.answers["Recuperar"] = win::Button::Yes;
    list = open(audit::BrowseAUDITBck);
    EXPECT_EQ(harness.find<QTabBar>(QStringLiteral("?CurrentTab"))->currentIndex(), 4);
    ASSERT_TRUE(harness.waitFor([&] { return list->model()->rowCount() == 1; }));
    // On a busy machine the window may still be reading its list (no entry highlighted
    // yet, so a press restores nothing) or waiting (its buttons off) when the test
    // reaches for the button: wait until a user could press it on an entry.
    ASSERT_TRUE(harness.waitFor([&] {
        QWidget *button = harness.find(QStringLiteral("?RecuperaRegistro"), 0);
        return button && button->isEnabled() && model(list).highlighted() >= 0;
    }));
    ASSERT_TRUE(harness.click(QStringLiteral("?RecuperaRegistro")));
    // Restored, and its "IN" entry written.
    ASSERT_TRUE(harness.waitFor([&] { return countOf(CLIENTES) == 1 && trail().size() == 1; }));
    ASSERT_TRUE(harness.delivered());
    // The entry is still in the history after its restore. No AuditRec record is made either,
    // unlike a restore from the audit browse, and this window has no history list to show one.
    EXPECT_EQ(countOf(AuditBck), 1);
    EXPECT_EQ(countOf(AuditRec), 0);
    const auto entries = trail();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].operation, QStringLiteral("IN"));
    EXPECT_EQ(entries[0].procedure, QStringLiteral("BrowseAUDITBck"));
    // The audit browse keeps its own tab.
    EXPECT_TRUE(rt::getIni(QStringLiteral("Preferences"),
                           QStringLiteral("ktSelectedTab10_BrowseAUDIT_CurrentTab"), QString(),
                           QStringLiteral("GALVERO.INI"))
                    .isEmpty());
}

} // namespace
