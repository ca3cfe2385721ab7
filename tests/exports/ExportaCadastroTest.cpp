/*
 * Drives the export windows through the window harness, by clicks and keys on their two field
 * lists, and checks the marks, the messages, the INI entries and the bytes of the exported CSV.
 * `open` starts an export as a coroutine and fills the list pointers that the tests then work on.
 * When the export ends, the coroutine puts the context's reply into `answer`, and `closed` waits
 * for that. A test therefore calls `open` first, acts on the lists, presses a button, and calls
 * `closed` before it reads `answer` or opens another window.
 */
#include "ExportFixture.h"

#include "exports/ExportFieldListView.h"
#include "exports/ExportaCadastro.h"

#include "data/files/GRUPO.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/win/NamedProcedures.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

using data::GRUPO;
using exports::ExportFieldListView;

class ExportaCadastroTest : public ExportFixture
{
protected:
    // `open` looks procedures up by name, so they have to be registered before a test body runs.
    void SetUp() override
    {
        ExportFixture::SetUp();
        exports::registerExportProcedures();
    }

    // Sets `answer` to -1, the mark for "still running", before the window starts. It returns void
    // because the fatal ASSERT macros of GoogleTest can only be used in such functions.
    void open(const QString &procedure = QStringLiteral("ExportaGrupos"))
    {
        answer = -1;
        win::Procedure run = win::NamedProcedures::find(procedure);
        ASSERT_TRUE(run);
        // `run` is a local of `open`, which returns while the window is still up, so the lambda
        // takes its own copy. The reply is read only after the export has ended.
        harness.start([this, run]() -> QCoro::Task<> {
            co_await run();
            answer = rt::Context::current().resposta;
        });
        // Looked up anew at each call, because tests that open several windows in turn must work
        // on the lists of the current one.
        all = harness.find<ExportFieldListView>(QStringLiteral("?AllFieldsList"));
        chosenList = harness.find<ExportFieldListView>(QStringLiteral("?ExportFieldsList"));
        ASSERT_TRUE(all && chosenList);
    }
    // Waits for the coroutine in `open` to store a reply. A reply of -1 could not be told from a
    // window that is still running.
    bool closed()
    {
        return harness.waitFor([&] { return answer != -1; });
    }
    // Rows count from 1 here and from 0 in the model, so row 4 is model index 3. The click goes to
    // the viewport because `visualRect` gives viewport coordinates.
    static void clickRow(ExportFieldListView *list, int row,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect where = list->visualRect(list->model()->index(row - 1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, where.center());
    }
    // Returns the field names in list order, not in the order they were clicked. A row counts as
    // marked when the model gives it a background, so the marks are read as the user sees them.
    static QStringList rows(ExportFieldListView *list, bool markedOnly = false)
    {
        QStringList names;
        QAbstractItemModel *model = list->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (!markedOnly || model->index(r, 0).data(Qt::BackgroundRole).isValid())
                names << model->index(r, 0).data().toString();
        return names;
    }
    // Adds the groups out of code order, 3, 1, 2, so that the exported file shows in which order
    // the records were read. The record is cleared before each add, so nothing carries over from
    // the one before.
    static void addGroups()
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(GRUPO.open());
        for (const auto &[code, name] :
             {std::pair{3u, "FERRAMENTAS"}, std::pair{1u, "EPI"}, std::pair{2u, "LIMPEZA"}}) {
            GRUPO.rec().clear();
            GRUPO.rec().CODIGOGRUPO = code;
            GRUPO.rec().NOMEGRUPO = QString::fromLatin1(name);
            ASSERT_TRUE(GRUPO.add());
        }
        GRUPO.close();
    }

    // Null until `open` has found the lists, and replaced by the next `open`.
    ExportFieldListView *all = nullptr;
    ExportFieldListView *chosenList = nullptr;
};

TEST_F(ExportaCadastroTest, AFreshWindowAndAShiftClickMarkingFromTheFirstRow)
{
    open(QStringLiteral("ExportaProdutos"));
    EXPECT_EQ(all->window()->windowTitle(), QStringLiteral("Selecione Campos a Exportar"));
    EXPECT_EQ(all->model()->rowCount(), 55);
    // Highlighting and marking are separate: row 1 is highlighted in a fresh window while no row
    // is marked.
    EXPECT_EQ(all->highlightedRow(), 1);
    EXPECT_TRUE(rows(all, true).isEmpty());
    EXPECT_EQ(chosenList->model()->rowCount(), 0);
    EXPECT_EQ(harness.find<QLabel>(QStringLiteral("?EXPORTPICTURE"))->text(), QString());
    EXPECT_FALSE(harness.find<QCheckBox>(QStringLiteral("?IncludeHeaderRecord"))->isChecked());
    EXPECT_EQ(all->model()->headerData(0, Qt::Horizontal), QStringLiteral("Todos os Campos"));

    // The range starts at the highlighted row 1 although that row was not marked, so rows 1 to 4
    // give four names.
    clickRow(all, 4, Qt::ShiftModifier);
    EXPECT_EQ(rows(all, true),
              (QStringList{QStringLiteral("PRO:CODIGOPRODUTO"), QStringLiteral("PRO:CODIGOFORNE"),
                           QStringLiteral("PRO:NOMEPRODUTO"), QStringLiteral("PRO:COR")}));
    // Row 2 was among the four marked rows, so the toggle takes it off and three remain.
    clickRow(all, 2, Qt::ControlModifier); // toggles one row
    EXPECT_EQ(rows(all, true).size(), 3);
    clickRow(all, 6); // a plain click leaves one row marked
    EXPECT_EQ(rows(all, true), QStringList{QStringLiteral("PRO:NUMEROCOR")});
    QTest::keyClick(all, Qt::Key_Down, Qt::ShiftModifier); // the range from row 6 to row 7
    EXPECT_EQ(rows(all, true),
              (QStringList{QStringLiteral("PRO:NUMEROCOR"), QStringLiteral("PRO:ESTAMPA")}));

    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(closed());
    // Cancel answers 2, while an export that is carried out answers 1.
    EXPECT_EQ(answer, 2);
}

// Every key of a range extends the marking from the anchor (row 6) to the row it moves to.
TEST_F(ExportaCadastroTest, EveryRangeKeyMarksFromTheAnchorToTheNewRow)
{
    open(QStringLiteral("ExportaProdutos"));
    const int last = all->model()->rowCount();
    // How far a page key moves depends on the height of the list, so for 0 only the direction is
    // checked, by `up`.
    struct KeyCase
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int reached; // 0: a page up (below 6) or down (above 6)
        bool up;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    const KeyCase cases[] = {
        {Qt::Key_Up, shift, 5, true},     {Qt::Key_Down, shift, 7, false},
        {Qt::Key_PageUp, shift, 0, true}, {Qt::Key_PageDown, shift, 0, false},
        {Qt::Key_Home, shift, 1, true},   {Qt::Key_End, shift, last, false},
        {Qt::Key_Home, both, 1, true},    {Qt::Key_End, both, last, false},
    };
    for (const KeyCase &c : cases) {
        // The plain click drops the marks of the case before and sets the anchor again, so the
        // cases don't depend on their order.
        clickRow(all, 6); // the anchor, alone marked
        ASSERT_EQ(rows(all, true).size(), 1);
        QTest::keyClick(all, c.key, c.modifiers);
        const int reached = all->highlightedRow();
        if (c.reached)
            EXPECT_EQ(reached, c.reached) << c.key << " " << int(c.modifiers);
        else
            EXPECT_TRUE(c.up ? reached < 6 : reached > 6) << c.key << " " << reached;
        // The range can run either way from the anchor, so its ends are put in order first. `mid`
        // counts from 0: an Up key reaching row 5 gives from 5 and to 6, so `mid(4, 2)` takes rows
        // 5 and 6.
        const int from = std::min(reached, 6);
        const int to = std::max(reached, 6);
        EXPECT_EQ(rows(all, true), rows(all).mid(from - 1, to - from + 1))
            << c.key << " " << int(c.modifiers);
    }
    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(closed());
}

TEST_F(ExportaCadastroTest, OkWithoutFieldsSaysSoAndTheWindowStays)
{
    open();
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.messages[0].caption,
              QStringLiteral("Sem Campos Selecionados para Exportar !"));
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Você deve selecionar um ou mais campos para exportar."));
    EXPECT_EQ(recorder.messages[0].icon, win::Icon::Information);
    ASSERT_TRUE(harness.delivered());
    // Still -1, so the message did not end the export. The look comes after `delivered`, as a
    // reply stored late would escape an earlier one.
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(all->isVisible());

    ASSERT_TRUE(harness.click(QStringLiteral("?HelpButton")));
    ASSERT_TRUE(harness.waitFor([&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(recorder.messages[1].caption, QStringLiteral("Aviso"));
    EXPECT_EQ(recorder.messages[1].icon, win::Icon::Warning);
    // Only the length of the help text is checked, so a change of wording that alters the length
    // has to be followed here.
    EXPECT_EQ(recorder.messages[1].text.size(), 590);
}

TEST_F(ExportaCadastroTest, ChosenOrderAndPictureReachTheFile)
{
    addGroups();
    open();
    // Row 1 is highlighted from the start, so a shift click on row 2 marks both.
    clickRow(all, 2, Qt::ShiftModifier); // both fields
    ASSERT_TRUE(harness.click(QStringLiteral("?AddButton")));
    EXPECT_EQ(rows(chosenList),
              (QStringList{QStringLiteral("GRU:CODIGOGRUPO"), QStringLiteral("GRU:NOMEGRUPO")}));
    auto *box = harness.find<QLabel>(QStringLiteral("?EXPORTPICTURE"));
    EXPECT_EQ(box->text(), QStringLiteral("Numérico")); // row 1, the code, is highlighted

    clickRow(chosenList, 2);
    EXPECT_EQ(box->text(), QStringLiteral("Alfa-num"));
    ASSERT_TRUE(harness.click(QStringLiteral("?ShiftUpButton"))); // the name first
    EXPECT_EQ(rows(chosenList),
              (QStringList{QStringLiteral("GRU:NOMEGRUPO"), QStringLiteral("GRU:CODIGOGRUPO")}));
    // The highlight moves along with the shifted field, so the name is still the current row.
    EXPECT_EQ(chosenList->highlightedRow(), 1);

    // After the shift the code is row 2, and its picture is the one to be edited.
    clickRow(chosenList, 2);
    ASSERT_TRUE(harness.click(QStringLiteral("?PictureButton")));
    auto *entry = harness.find<QLineEdit>(QStringLiteral("?Formato"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("@n05"));
    entry->setText(QStringLiteral("@s5"));
    // The export window has a button of the same name, so this one is searched for in the entry's
    // own window.
    ASSERT_TRUE(harness.click(entry->window()->findChild<QWidget *>(QStringLiteral("?OkButton"))));
    // The code's picture was numeric, so the box changes to this text only once "@s5" has been
    // taken over.
    ASSERT_TRUE(harness.waitFor([&] { return box->text() == QStringLiteral("Alfa-num"); }));

    harness.find<QCheckBox>(QStringLiteral("?IncludeHeaderRecord"))->setChecked(true);
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    const QString target = pathOf(QStringLiteral("grupos.csv"));
    ASSERT_TRUE(chooseFile(target));
    ASSERT_TRUE(closed());
    EXPECT_EQ(answer, 1);
    // The header and the columns follow the chosen order, name first. The records come in the
    // order they were added, 3, 1, 2. The code is quoted like the names, and the lines end in CR
    // LF.
    EXPECT_EQ(fileBytes(target), QByteArray("\"GRU:NOMEGRUPO\",\"GRU:CODIGOGRUPO\"\r\n"
                                            "\"FERRAMENTAS\",\"3\"\r\n"
                                            "\"EPI\",\"1\"\r\n"
                                            "\"LIMPEZA\",\"2\"\r\n"));
}

TEST_F(ExportaCadastroTest, AStoredListFormatComesBackWhileTheDesignIsTheSame)
{
    // Two entries belong to a list: this key holds the format last used, and the same key with
    // "_Default" holds the design it was based on. A stored format counts only while that design
    // matches the current one.
    const QString key = QStringLiteral("ktBrowseFormat4_ExportaGrupos_AllFieldsList");
    const QString section = QStringLiteral("Preferences");
    const QString ini = QStringLiteral("GALVERO.INI");
    open();
    // The design is recorded as soon as the window opens, before anything is closed.
    EXPECT_EQ(rt::getIni(section, key + QStringLiteral("_Default"), QString(), ini),
              QStringLiteral("200L(1)~Todos os Campos~@s50@"));
    EXPECT_EQ(rt::getIni(section,
                         QStringLiteral("ktBrowseFormat4_ExportaGrupos_ExportFieldsList_Default"),
                         QString(), ini),
              QStringLiteral("200L(1)~Campos a Exportar~@s50@"));
    // Taken before the resize, as the third opening has to come back to it.
    const int designedWidth = all->horizontalHeader()->sectionSize(0);
    all->horizontalHeader()->resizeSection(0, 240); // 160 dialog units
    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(closed());
    // The format is stored on closing, even by Cancel. 240 pixels for 160 units makes 1.5 pixels a
    // unit, and only the width differs from the design.
    EXPECT_EQ(rt::getIni(section, key, QString(), ini),
              QStringLiteral("160L(1)~Todos os Campos~@s50@"));
    EXPECT_TRUE(rt::getIni(section, QStringLiteral("ktBrowseFormat4_ExportaProdutos_AllFieldsList"),
                           QString(), ini)
                    .isEmpty()); // one export's keys never touch another's

    open();
    EXPECT_EQ(all->horizontalHeader()->sectionSize(0), 240);
    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(closed());

    // Another design: the stored format is ignored and the design recorded again.
    rt::putIni(section, key + QStringLiteral("_Default"), QStringLiteral("180L(1)~Antigo~@s50@"),
               ini);
    open();
    EXPECT_EQ(all->horizontalHeader()->sectionSize(0), designedWidth);
    EXPECT_EQ(rt::getIni(section, key + QStringLiteral("_Default"), QString(), ini),
              QStringLiteral("200L(1)~Todos os Campos~@s50@"));
    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(closed());
    // Closing stores the format in use, so the earlier 160 gives way to the designed 200.
    EXPECT_EQ(rt::getIni(section, key, QString(), ini),
              QStringLiteral("200L(1)~Todos os Campos~@s50@"));
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb exports_tests --gtest_filter=*Screenshot*
TEST_F(ExportaCadastroTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    open(QStringLiteral("ExportaDepartamentos"));
    clickRow(all, 1);
    clickRow(all, 4, Qt::ControlModifier);
    clickRow(all, 18, Qt::ControlModifier);
    ASSERT_TRUE(harness.click(QStringLiteral("?AddButton")));
    // Three marked fields were added, so row 3 is the last of the chosen list.
    clickRow(chosenList, 3);
    harness.settle(300);
    EXPECT_TRUE(
        all->window()->grab().save(QDir(dir).filePath(QStringLiteral("ExportaCampos.png"))));
}

// The seven entries of "&4-Exporta Cadastros" find their procedures by name, so the
// frame enables them; each opens its own table.
TEST_F(ExportaCadastroTest, EveryMenuEntryOpensItsExport)
{
    // The field counts all differ, so an export that opened another one's table would be noticed.
    const std::pair<const char *, int> entries[] = {
        {"ExportaDepartamentos", 42}, {"ExportaConsumidores", 11},   {"ExportaFornecedores", 28},
        {"ExportaFabricantes", 26},   {"ExportaRepresentantes", 24}, {"ExportaGrupos", 2},
        {"ExportaProdutos", 55}};
    for (const auto &[procedure, fields] : entries) {
        open(QString::fromLatin1(procedure));
        EXPECT_EQ(all->model()->rowCount(), fields) << procedure;
        // The key contains the procedure's name, so each export records its design under its own
        // entry.
        EXPECT_EQ(rt::getIni(QStringLiteral("Preferences"),
                             QStringLiteral("ktBrowseFormat4_%1_ExportFieldsList_Default")
                                 .arg(QString::fromLatin1(procedure)),
                             QString(), QStringLiteral("GALVERO.INI")),
                  QStringLiteral("200L(1)~Campos a Exportar~@s50@"));
        ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
        ASSERT_TRUE(closed());
    }
}
