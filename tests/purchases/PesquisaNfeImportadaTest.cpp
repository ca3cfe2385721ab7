/*
 * Exercises the window over the XMLCAD list of NF-e files: its tick boxes, buttons, editing in the
 * list, deletion and keyboard movement. A test adds entries, opens the window with openList, acts
 * through simulated keys and clicks, and then compares the cells shown with the record read back
 * by stored. Work in the window may finish after the event that began it, so many checks sit
 * inside harness.waitFor. The clock, the named procedures and the browse services are set outside
 * the window object; tests set them before opening it and TearDown puts them back.
 */
#include "NfeBatchFixture.h"

#include "purchases/NfeFolderListing.h"
#include "purchases/PesquisaNfeImportada.h"
#include "purchases/PurchasesProcedures.h"

#include "data/files/XMLCAD.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/ListEditInPlace.h"
#include "shell/browse/BrowseServicesSetup.h"

#include <QBrush>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using data::XMLCAD;

namespace {

// Values copied out of the record buffer, so they stay usable after the reading context is gone.
// The field imported holds MARCA, not the import date in DATA_IMPORTA.
struct StoredEntry
{
    QString name;
    int sent = 0;
    int imported = 0;
    int32_t emitted = 0;
    int32_t number = 0;
};

} // namespace

class PesquisaNfeImportadaTest : public NfeBatchFixture
{
protected:
    void SetUp() override
    {
        NfeBatchFixture::SetUp();
        shell::installBrowseServices();
    }
    // The clock and some procedures are lambdas that refer to locals of a test, so one left
    // registered would point at dead variables in the next. The three names are removed whether or
    // not the test added them.
    void TearDown() override
    {
        NfeBatchFixture::TearDown();
        purchases::PesquisaNfeImportada::setClock(nullptr);
        for (const char *name : {"ImportaNFeProcesso", "ImportaNFeLote", "ArvoreXML"})
            win::NamedProcedures::remove(QString::fromLatin1(name));
        win::BrowseServices::restoreDefaults();
    }

    // The note number is derived from the import date as 100 + imported: an entry with 200 gets
    // number 300, which lets a later test see that a row was not changed. The import date also
    // decides the entry's place in the list.
    qint64 addEntry(const char *name, int32_t imported, int sent = 0, int marked = 0)
    {
        XMLCAD.rec().clear();
        XMLCAD.rec().DESCRICAO = name;
        XMLCAD.rec().DATA_IMPORTA = imported;
        XMLCAD.rec().ENVIADO = sent;
        XMLCAD.rec().MARCA = marked;
        XMLCAD.rec().NUM_NFE = 100 + imported;
        EXPECT_TRUE(XMLCAD.add());
        return XMLCAD.pointer();
    }
    // The entry as stored, read on a context of its own (another station's view).
    std::optional<StoredEntry> stored(const char *name)
    {
        rt::Context other;
        rt::ContextScope there(other);
        EXPECT_TRUE(XMLCAD.open());
        std::optional<StoredEntry> entry;
        XMLCAD.rec().clear();
        XMLCAD.rec().DESCRICAO = name;
        // A name not found in CHAVE_01 leaves the result empty. Tests that go straight to a field
        // must know that the entry exists.
        if (XMLCAD.get(XMLCAD.rec().CHAVE_01))
            entry = StoredEntry{XMLCAD.rec().DESCRICAO.clipped(), int(XMLCAD.rec().ENVIADO),
                                int(XMLCAD.rec().MARCA), XMLCAD.rec().DATA_EMISSAO,
                                XMLCAD.rec().NUM_NFE};
        XMLCAD.close();
        return entry;
    }
    // Waits until the list exists and its parent widget is a BrowsePanel. The result is null if
    // that does not happen in time, so callers assert it; rows may still be loading, hence their
    // separate wait for rowCount.
    win::BrowsePanel *openList()
    {
        harness.start(purchases::runPesquisaNfeImportada);
        auto *panel = harness.find<win::BrowsePanel>(QString(), 0);
        harness.waitFor([&] {
            auto *list = harness.find<QTableView>(QStringLiteral("?List"), 0);
            panel = list ? qobject_cast<win::BrowsePanel *>(list->parentWidget()) : nullptr;
            return panel != nullptr;
        });
        return panel;
    }
    // Columns as the tests use them: 1 and 2 are the boxes for ENVIADO and MARCA, 3 the name, 4
    // the emission date and 5 the note number.
    QString shown(win::BrowsePanel *panel, int row, int column)
    {
        return panel->model()
            .data(panel->model().index(row, column), Qt::DisplayRole)
            .toString()
            .trimmed();
    }
    bool ticked(win::BrowsePanel *panel, int row, int column)
    {
        // A box with a tick has dark pixels inside its border; an empty one none.
        const QImage box = panel->model()
                               .data(panel->model().index(row, column), Qt::DecorationRole)
                               .value<QIcon>()
                               .pixmap(14, 14)
                               .toImage();
        EXPECT_FALSE(box.isNull());
        int dark = 0;
        // In an image of 14 by 14, x and y run from 2 to 11, so 100 pixels are looked at. At least
        // four must be darker than middle grey, so a few stray dark pixels do not count as a tick.
        for (int y = 2; y < box.height() - 2; ++y)
            for (int x = 2; x < box.width() - 2; ++x)
                dark += qGray(box.pixel(x, y)) < 128;
        return dark > 3;
    }
    void clickCell(win::BrowsePanel *panel, int row, int column)
    {
        const QRect cell = panel->list()->visualRect(panel->model().index(row, column));
        QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Starts an edit with a key on the list and waits for its entries.
    QLineEdit *editWith(win::BrowsePanel *panel, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        panel->list()->setFocus();
        QTest::keyClick(panel->list(), key, mods);
        harness.waitFor([&] { return panel->editor()->editing(); });
        // Column 3 is the name. The entry can be null if no edit began, so callers assert it.
        return panel->editor()->entry(3);
    }
    // Selecting first makes insert replace the old content instead of adding to it.
    void typeInto(QLineEdit *entry, const QString &text)
    {
        entry->selectAll();
        entry->insert(text);
    }
};

TEST_F(PesquisaNfeImportadaTest, ListsEveryEntryByImportDateWithBoxesAndYellowOddRows)
{
    // Added out of date order, so the order a, b, c shows that the list sorts by DATA_IMPORTA.
    addEntry("c.xml", 300, 0, 1);
    addEntry("a.xml", 100, 1, 0);
    addEntry("b.xml", 200, 0, 0);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 3; }));
    EXPECT_EQ(shown(panel, 0, 3), QStringLiteral("a.xml"));
    EXPECT_EQ(shown(panel, 2, 3), QStringLiteral("c.xml"));
    EXPECT_TRUE(ticked(panel, 0, 1));
    EXPECT_FALSE(ticked(panel, 0, 2));
    EXPECT_FALSE(ticked(panel, 2, 1));
    EXPECT_TRUE(ticked(panel, 2, 2));
    // Odd is counted from 1: model row 2 is the third row shown and is yellow, while row 1 gives
    // no background.
    const QVariant odd = panel->model().data(panel->model().index(2, 4), Qt::BackgroundRole);
    EXPECT_EQ(odd.value<QBrush>().color(), QColor(255, 255, 128));
    EXPECT_FALSE(panel->model().data(panel->model().index(1, 4), Qt::BackgroundRole).isValid());
    // Insert and Change are hidden; Delete shows.
    EXPECT_FALSE(harness.find<QPushButton>(QStringLiteral("?Insert"), 0));
    EXPECT_TRUE(harness.find<QPushButton>(QStringLiteral("?Delete"), 0));
}

TEST_F(PesquisaNfeImportadaTest, TwoClicksOnTheBoxStoreOneThenZeroAndOtherColumnsSwitchNothing)
{
    addEntry("a.xml", 100);
    addEntry("b.xml", 200, 0, 1);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 2; }));
    clickCell(panel, 1, 1);
    ASSERT_TRUE(harness.waitFor([&] { return stored("b.xml")->sent == 1; }));
    EXPECT_TRUE(harness.waitFor([&] { return ticked(panel, 1, 1); }));
    clickCell(panel, 1, 1);
    ASSERT_TRUE(harness.waitFor([&] { return stored("b.xml")->sent == 0; }));
    EXPECT_EQ(stored("b.xml")->imported, 1); // the imported mark is never switched here
    clickCell(panel, 0, 2);
    clickCell(panel, 0, 3);
    // Nothing is expected to change, so there is no condition to wait for; the pause gives a wrong
    // switch the time to be stored.
    harness.settle(100);
    EXPECT_EQ(stored("a.xml")->sent, 0);
    EXPECT_EQ(stored("a.xml")->imported, 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(PesquisaNfeImportadaTest, TheImportShowsItsOwnTimeAcrossMidnightAndTheListFollows)
{
    addEntry("a.xml", 100, 1);
    // In hundredths of a second these are 8639800 and 300, which across midnight are 500 apart,
    // shown as 00:00:05. The index wraps at two, so a further run would read the same pair.
    std::vector<int32_t> readings{(23 * 3600 + 59 * 60 + 58) * 100, 3 * 100};
    size_t read = 0;
    purchases::PesquisaNfeImportada::setClock([&] { return readings.at(read++ % 2); });
    // The import marks the ticked entry, as the batch run does.
    win::NamedProcedures::add(QStringLiteral("ImportaNFeProcesso"), []() -> QCoro::Task<> {
        XMLCAD.rec().clear();
        XMLCAD.rec().DESCRICAO = "a.xml";
        if (XMLCAD.get(XMLCAD.rec().CHAVE_01)) {
            XMLCAD.rec().MARCA = 1;
            XMLCAD.put();
        }
        co_return;
    });
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 1; }));
    auto *elapsed = harness.find<QLabel>(QStringLiteral("?LOC:DEMORA"));
    ASSERT_TRUE(elapsed);
    EXPECT_TRUE(elapsed->text().isEmpty());
    ASSERT_TRUE(harness.click(QStringLiteral("?ButtonImporta")));
    ASSERT_TRUE(harness.waitFor([&] { return !elapsed->text().isEmpty(); }));
    EXPECT_EQ(elapsed->text(), QStringLiteral("00:00:05"));
    // The stub wrote MARCA without going through the list, so the tick appears only once the
    // window reads the entry again after the import.
    EXPECT_TRUE(harness.waitFor([&] { return ticked(panel, 0, 2); }));
}

TEST_F(PesquisaNfeImportadaTest, TheOtherButtonsCallTheirWindowsByNameAndReload)
{
    QStringList called;
    for (const char *name : {"ImportaNFeLote", "ArvoreXML"}) {
        const QString procedure = QString::fromLatin1(name);
        // The list called is taken by reference to collect the order, procedure by value because
        // it ends with the loop turn.
        win::NamedProcedures::add(procedure, [&called, procedure]() -> QCoro::Task<> {
            called << procedure;
            if (procedure == QStringLiteral("ImportaNFeLote")) {
                XMLCAD.rec().clear();
                XMLCAD.rec().DESCRICAO = "novo.xml";
                XMLCAD.add();
            }
            co_return;
        });
    }
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.click(QStringLiteral("?ButtonSelDir")));
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 1; }));
    ASSERT_TRUE(harness.click(QStringLiteral("?ButtonEstrutura")));
    ASSERT_TRUE(harness.waitFor([&] { return called.size() == 2; }));
    EXPECT_EQ(called, QStringList({QStringLiteral("ImportaNFeLote"), QStringLiteral("ArvoreXML")}));
}

TEST_F(PesquisaNfeImportadaTest, AnInsertTypedInTheListIsAddedAndADuplicateNameGivesWarning24)
{
    addEntry("a.xml", 100);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 1; }));
    QLineEdit *name = editWith(panel, Qt::Key_Insert);
    ASSERT_TRUE(name);
    EXPECT_EQ(panel->model().rowCount(), 2); // the blank row being typed
    typeInto(name, QStringLiteral("A.XML")); // the name key ignores case
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.messages.front().caption, QStringLiteral("Erro de Chave Duplicada"));
    EXPECT_TRUE(recorder.messages.front().text.contains(QStringLiteral("Descrição")));
    // The edit goes on with what was typed, so the name can be put right.
    ASSERT_TRUE(harness.waitFor([&] { return panel->editor()->editing(); }));
    // The same entry widget still holds the refused name: the edit was resumed, not started anew.
    ASSERT_EQ(name->text(), QStringLiteral("A.XML"));
    typeInto(name, QStringLiteral("b.xml"));
    // Day first on screen, month first in makeDate: 05/03 is 5 March, makeDate(3, 5, 2024).
    typeInto(panel->editor()->entry(4), QStringLiteral("05/03/2024"));
    typeInto(panel->editor()->entry(5), QStringLiteral("4321"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(harness.waitFor([&] { return !panel->editor()->editing(); }));
    const auto added = stored("b.xml");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->number, 4321);
    EXPECT_EQ(added->emitted, rt::makeDate(3, 5, 2024));
    // The existing entry plus the one just added; the refused try must leave no row behind.
    EXPECT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 2; }));
}

TEST_F(PesquisaNfeImportadaTest, AChangeIsWrittenOnlyWhenSomethingChanged)
{
    addEntry("a.xml", 100);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 1; }));
    QLineEdit *name = editWith(panel, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("a.xml"));
    {
        // Another station changes the entry while it is being edited: a write from the
        // copy taken before would be refused as changed meanwhile.
        rt::Context other;
        rt::ContextScope there(other);
        ASSERT_TRUE(XMLCAD.open());
        XMLCAD.rec().DESCRICAO = "a.xml";
        ASSERT_TRUE(XMLCAD.get(XMLCAD.rec().CHAVE_01));
        XMLCAD.rec().NUM_NFE = 777;
        ASSERT_TRUE(XMLCAD.put());
        XMLCAD.close();
    }
    // Enter with nothing altered. If the row were written all the same, the other station's change
    // would bring a refusal in recorder.messages or 777 would be lost, so both are checked.
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(harness.waitFor([&] { return !panel->editor()->editing(); }));
    harness.waitFor([&] { return stored("a.xml")->number == 777; });
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.captions().join(u',').toStdString();
    EXPECT_EQ(stored("a.xml")->number, 777);

    // Now a real change: written.
    name = editWith(panel, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(name);
    typeInto(name, QStringLiteral("renomeado.xml"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(harness.waitFor([&] { return stored("renomeado.xml").has_value(); }))
        << recorder.captions().join(u',').toStdString();
    // The rename changed the key of the same record, so the old name is no longer found.
    EXPECT_FALSE(stored("a.xml"));
    EXPECT_TRUE(harness.waitFor([&] { return shown(panel, 0, 3) == "renomeado.xml"; }));
}

TEST_F(PesquisaNfeImportadaTest, DownSavesTheRowAndGoesOnEditingTheNext)
{
    addEntry("a.xml", 100);
    addEntry("b.xml", 200);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 2; }));
    QLineEdit *name = editWith(panel, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(name);
    // Only the number of a.xml is altered; Down must store it before the edit moves on.
    typeInto(panel->editor()->entry(5), QStringLiteral("55"));
    QTest::keyClick(name, Qt::Key_Down);
    // The entry is fetched anew on each try, as it may be null between the two edits.
    ASSERT_TRUE(harness.waitFor([&] {
        QLineEdit *next = panel->editor()->entry(3);
        return next && next->text() == QStringLiteral("b.xml");
    }));
    EXPECT_EQ(stored("a.xml")->number, 55);
    QTest::keyClick(panel->editor()->entry(3), Qt::Key_Escape);
    ASSERT_TRUE(harness.waitFor([&] { return !panel->editor()->editing(); }));
    // Still 100 + 200 from addEntry: Esc wrote nothing.
    EXPECT_EQ(stored("b.xml")->number, 300);
    EXPECT_EQ(shown(panel, panel->model().highlighted(), 3), QStringLiteral("b.xml"));
}

TEST_F(PesquisaNfeImportadaTest, EscPutsTheRecordBackAndABadDateKeepsTheEditOpen)
{
    addEntry("a.xml", 100);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 1; }));
    QLineEdit *name = editWith(panel, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(name);
    QLineEdit *emitted = panel->editor()->entry(4);
    typeInto(name, QStringLiteral("outro.xml"));
    // February has no 31st, so the date is refused although Enter was pressed in the name.
    typeInto(emitted, QStringLiteral("31/02/2024"));
    QTest::keyClick(name, Qt::Key_Return);
    // Refused, the date takes the focus back.
    harness.waitFor([&] { return emitted->hasFocus(); });
    EXPECT_TRUE(panel->editor()->editing());
    EXPECT_TRUE(emitted->hasFocus());
    QTest::keyClick(emitted, Qt::Key_Escape);
    ASSERT_TRUE(harness.waitFor([&] { return !panel->editor()->editing(); }));
    EXPECT_TRUE(stored("a.xml"));
    EXPECT_FALSE(stored("outro.xml"));
    // The record buffer of the test's own context must be back too, not just the stored row and
    // the list.
    EXPECT_EQ(XMLCAD.rec().DESCRICAO.clipped(), QStringLiteral("a.xml"));
    EXPECT_EQ(shown(panel, 0, 3), QStringLiteral("a.xml"));
}

TEST_F(PesquisaNfeImportadaTest, ClosingTheWindowDuringAnEditCancelsIt)
{
    addEntry("a.xml", 100);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 1; }));
    QLineEdit *name = editWith(panel, Qt::Key_Insert);
    ASSERT_TRUE(name);
    typeInto(name, QStringLiteral("b.xml"));
    // The window closes while a name is typed but not confirmed; it must neither store b.xml nor
    // be kept open by the edit.
    ASSERT_TRUE(harness.closeAll());
    EXPECT_FALSE(stored("b.xml"));
    EXPECT_TRUE(stored("a.xml"));
}

TEST_F(PesquisaNfeImportadaTest, ADeletedEntryComesBackUntickedWhenTheFolderIsListedAgain)
{
    QFile file(notes() + QStringLiteral("/nota.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<NFe/>");
    file.close();
    ASSERT_EQ(purchases::NfeFolderListing::listFolder(notes(), 100).added, 1);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 1; }));
    clickCell(panel, 0, 1);
    ASSERT_TRUE(harness.waitFor([&] { return ticked(panel, 0, 1); }));
    // The answer is laid down before F6, because the question comes up during the deletion.
    recorder.answers[QStringLiteral("Confirmação de Exclusão")] = win::Button::Ok;
    QTest::keyClick(panel->list(), Qt::Key_F6);
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 0; }));
    EXPECT_EQ(recorder.captions(), QStringList{QStringLiteral("Confirmação de Exclusão")});
    // One is added again, since the deletion removed the entry and left nota.xml in the folder.
    ASSERT_EQ(purchases::NfeFolderListing::listFolder(notes(), 100).added, 1);
    ASSERT_TRUE(harness.waitFor([&] {
        // The folder was listed outside the window, so the list is asked to refresh at each try.
        panel->refresh();
        return panel->model().rowCount() == 1;
    }));
    EXPECT_FALSE(ticked(panel, 0, 1));
}

TEST_F(PesquisaNfeImportadaTest, EnterOnTheListGoesBackToTheFirstEntry)
{
    // Names are padded to two digits, n01 to n40, so name order and import date order agree. The
    // bytes behind constData live until the end of the statement, after addEntry has returned.
    for (int i = 1; i <= 40; ++i)
        addEntry(QStringLiteral("n%1.xml").arg(i, 2, 10, QChar(u'0')).toLatin1().constData(), i);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() > 0; }));
    QTest::keyClick(panel->list(), Qt::Key_End);
    ASSERT_TRUE(harness.waitFor([&] {
        return shown(panel, panel->model().highlighted(), 3) == QStringLiteral("n40.xml");
    }));
    // Plain Enter moves the highlight; with Ctrl it would start an edit, as the change tests use
    // it.
    QTest::keyClick(panel->list(), Qt::Key_Return);
    ASSERT_TRUE(harness.waitFor([&] {
        return shown(panel, panel->model().highlighted(), 3) == QStringLiteral("n01.xml");
    }));
    EXPECT_FALSE(panel->editor()->editing());
}

TEST_F(PesquisaNfeImportadaTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    const int32_t today = rt::makeDate(12, 14, 2026);
    addEntry("NFe35200159594315000157550010000000012062777161.xml", today, 1, 1);
    addEntry("NFe35200159594315000157550010000000022062777162.xml", today, 1, 0);
    addEntry("NFe35200159594315000157550010000000032062777163.xml", today, 0, 0);
    addEntry("NFe35200159594315000157550010000000042062777164.xml", today, 0, 0);
    win::BrowsePanel *panel = openList();
    ASSERT_TRUE(panel && harness.waitFor([&] { return panel->model().rowCount() == 4; }));
    // No import is run here, so the time is put in the label by hand for the picture.
    harness.find<QLabel>(QStringLiteral("?LOC:DEMORA"))->setText(QStringLiteral("00:01:30"));
    QLineEdit *name = editWith(panel, Qt::Key_Insert);
    ASSERT_TRUE(name);
    typeInto(name, QStringLiteral("nova.xml"));
    harness.settle(300);
    EXPECT_TRUE(panel->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("PesquisaNfeImportada.png"))));
    QTest::keyClick(name, Qt::Key_Escape);
}
