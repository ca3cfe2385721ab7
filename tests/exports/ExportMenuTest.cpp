/*
 * Runs exports end to end through the user interface, with key presses and clicks, and compares
 * the bytes of the resulting CSV files. A test first stores records, then opens an export by its
 * menu digit, selects every field with a header line, names the file in the save dialog and waits
 * for the window to go. These helpers return false at the first step that fails, so each result
 * must be asserted before the next is called. The tick interval is global, and the fixture sets it
 * back after each test.
 */
#include "ExportFixture.h"

#include "exports/ExportFieldListView.h"
#include "exports/ExportRun.h"
#include "exports/ExportWriter.h"
#include "exports/ExportaCadastro.h"
#include "shell/frame/FrameMenu.h"

#include "data/files/CLIENTES.h"
#include "data/files/FABRICAN.h"
#include "data/files/GRUPO.h"
#include "data/files/HISTORIC.h"
#include "data/files/REPRESEN.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/win/NamedProcedures.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <map>

using namespace data;

namespace {

// The literal must parse, as the result is unwrapped with no check.
rt::Decimal decimal(const char *text)
{
    return rt::Decimal::parse(std::string_view(text)).value();
}

// The fields of a CSV file as written, quotes and all: one list per line.
std::vector<QList<QByteArray>> rawRecords(const QByteArray &bytes)
{
    // The bytes stay raw so that the tests can see the quoting itself, which a CSV reader would
    // remove. A comma or CR LF separates only outside quotes, so a memo with a line break in it
    // stays one field.
    std::vector<QList<QByteArray>> records;
    QList<QByteArray> record;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // The quote switches the state here and still reaches append() below, so the field keeps
        // it.
        if (c == '"')
            quoted = !quoted; // a doubled quote closes and opens again
        if (!quoted && c == ',') {
            record << field;
            field.clear();
        } else if (!quoted && c == '\r' && bytes.mid(i, 2) == "\r\n") {
            records.push_back(record << field);
            record.clear();
            field.clear();
            // Steps over the LF of the pair, or it would begin the first field of the next record.
            ++i;
        } else {
            field.append(c);
        }
    }
    // Bytes left over mean that the last line was not ended or that a quote was left open. The
    // marker is one field too many, so the field count fails and the printed text tells why.
    if (!field.isEmpty() || !record.isEmpty())
        records.push_back(record << field << "<no CR LF at the end>");
    return records;
}

// What a field the record leaves empty may read: nothing, a zero, or a picture's
// blank pattern ("     .   ").
bool emptyValue(const QByteArray &field)
{
    // The pattern is anchored at both ends, so 0 and 0.00 pass while 0.05 does not. A quoted field
    // passes when it holds nothing but blanks, dots, slashes and hyphens, or nothing at all.
    static const QRegularExpression empty(QStringLiteral("^(\"[ ./-]*\"|0|0\\.0+)$"));
    return empty.match(QString::fromLatin1(field)).hasMatch();
}

// The frame's own menu tree over a window, each entry starting its procedure on a
// context of its own as the frame does.
class ExportMenuTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // The procedures must be registered before an entry is triggered: the handler below looks
        // them up by name and does nothing for a name it cannot find.
        exports::registerExportProcedures();
        shell::FrameMenu::build(m_main.menuBar());
        QObject::connect(m_main.menuBar(), &QMenuBar::triggered, [this](QAction *item) {
            if (win::Procedure procedure =
                    win::NamedProcedures::find(shell::FrameMenu::procedureOf(item)))
                harness.start(procedure);
        });
        m_main.resize(1000, 700);
        m_main.show();
        m_main.activateWindow();
        // The menus are worked from the keyboard, so the window has to be active first. A failed
        // ASSERT in SetUp() keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    }
    void TearDown() override
    {
        // The cancel test raises this global to 300; left so, it would slow the exports of later
        // tests.
        exports::exportTickInterval = 1;
        ExportFixture::TearDown();
    }

    // "&F-Saída", "&4-Exporta Cadastros" and the entry's digit, typed.
    bool openFromMenu(char digit)
    {
        // Activated again on each call, as the windows of an earlier export may have taken the
        // focus.
        m_main.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_main))
            return false;
        QTest::keyClick(&m_main, Qt::Key_F, Qt::AltModifier);
        QWidget *menu = nullptr;
        // The condition assigns as well as tests: the wait ends once a popup is up, and menu then
        // points to it.
        if (!harness.waitFor([&] { return (menu = QApplication::activePopupWidget()); }))
            return false;
        QTest::keyClick(menu, Qt::Key_4);
        QWidget *exports = nullptr;
        // Until the submenu opens, the active popup is still the first menu, so finding a popup is
        // not enough; it must be a different one.
        if (!harness.waitFor([&] {
                exports = QApplication::activePopupWidget();
                return exports && exports != menu;
            }))
            return false;
        // Turns the digit into its key code: '3' - '0' is 3, which gives Qt::Key_3.
        QTest::keyClick(exports, Qt::Key(Qt::Key_0 + (digit - '0')));
        return harness.find(QStringLiteral("?AllFieldsList")) != nullptr;
    }
    // Every field, a header line, OK, and the file's name typed in the save dialog.
    bool exportEverything(const QString &fileName)
    {
        auto *all = harness.find<exports::ExportFieldListView>(QStringLiteral("?AllFieldsList"));
        if (!all)
            return false;
        // A click on the first row and then Shift+End stretches the selection to the last row, so
        // the add button takes all the fields at once.
        const QRect first = all->visualRect(all->model()->index(0, 0));
        QTest::mouseClick(all->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QTest::keyClick(all, Qt::Key_End, Qt::ShiftModifier);
        // The order counts: the fields are added and the header ticked before OK, which leads to
        // the save dialog that typeFileName() looks for. The chain stops at the first click that
        // fails.
        if (!harness.click(QStringLiteral("?AddButton")) ||
            !harness.click(QStringLiteral("?IncludeHeaderRecord")) ||
            !harness.click(QStringLiteral("?OkButton")))
            return false;
        return typeFileName(fileName);
    }
    // Types the name into the save dialog and accepts it with Return. A true result says that the
    // keys were sent, not that the export ran; windowClosed() is there for that.
    bool typeFileName(const QString &fileName)
    {
        auto *dialog = harness.find<QFileDialog>(exports::ExportWriter::saveDialogName());
        auto *entry =
            dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        // The edit may exist before the dialog is on screen, so the code waits for it to be
        // visible before typing.
        if (!entry || !harness.waitFor([&] { return entry->isVisible(); }))
            return false;
        entry->setFocus();
        // Selects whatever name is already in the edit, so that the typed one replaces it instead
        // of being added to it.
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        harness.type(entry, fileName);
        QTest::keyClick(entry, Qt::Key_Return);
        return true;
    }
    // The field list going away stands for the end of the export; the tests read the file only
    // after this has returned true.
    bool windowClosed()
    {
        return harness.waitFor(
            [] { return WindowHarness::gone(QStringLiteral("?AllFieldsList")); });
    }

    QMainWindow m_main;
};

// Stores one record under a context of its own, which ends with the function. The record is
// cleared before fill runs, so the fields that fill leaves out are blank, as the test expects. An
// ASSERT here returns from this function alone, so the caller has to check for a fatal failure.
template <class F> void write(files::File<F> &file, const std::function<void(F &)> &fill)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(file.open());
    file.rec().clear();
    fill(file.rec());
    ASSERT_TRUE(file.add());
    file.close();
}

// Ties a menu entry to the record stored for it and the file it must give. The count in fields is
// checked against both the header and the data line, so it has to change whenever a column is
// added to that export.
struct ExportCase
{
    char digit; // of "&4-Exporta Cadastros"
    const char *file;
    int fields;
    std::function<void()> fill; // one record
    // The fields the record fills, as the file must hold them (Windows-1252 bytes);
    // every other field reads empty.
    std::map<QByteArray, QByteArray> written;
};

// Each of the five exports, from its menu entry: every field of a record holding
// accents, quotes, commas, leading zeros, decimals, dates and blanks comes back as
// stored, one CR LF line after the header.
TEST_F(ExportMenuTest, EachExportWritesEveryFieldAsStored)
{
    // Month comes first: this is 9 April 2026, expected in the files as 09/04/2026.
    const int admission = rt::makeDate(4, 9, 2026);
    // Some expected literals are split after an escape, as between \xc7 and ADOS: a hex escape
    // takes in every hex digit that follows it, so the A and the D would otherwise be read as part
    // of the byte.
    const ExportCase cases[] = {
        {'0',
         "departamentos.csv",
         42,
         [&] {
             write<ClientesRecord>(CLIENTES, [&](ClientesRecord &r) {
                 r.CODIGOCLIENTE = 7;
                 r.EMITEETIQUETA = u"S"_qs;
                 r.NOMECLIENTE = u"MANUTENÇÃO ELÉTRICA \"NORTE\", BLOCO 2"_qs;
                 r.ENDERECOR = u"  RUA 7, Nº 12"_qs;
                 // The stored digits gain a dot on the way out and keep their leading zero:
                 // 01310100 is expected as 01310.100.
                 r.CEP_R = u"01310100"_qs;
                 r.CPFCGC = u"00.123.456/0001-00"_qs;
                 r.DATACADASTRO = admission;
                 r.SALDOATUAL = decimal("-1234.50");
                 r.LIMITECREDITO = decimal("0.05");
                 r.QTDEDIASATRASO = 3;
                 r.AA_SAC = 1;
                 r.OBS = u"Entrega às 7h, \"portão B\""_qs;
             });
         },
         {{"CLI:CODIGOCLIENTE", "7"},
          {"CLI:EmiteEtiqueta", "\"S\""},
          {"CLI:NOMECLIENTE", "\"MANUTEN\xc7\xc3O EL\xc9TRICA \"\"NORTE\"\", BLOCO 2\""},
          {"CLI:ENDERECOR", "\"  RUA 7, N\xba 12\""},
          {"CLI:CEP_R", "\"01310.100\""},
          {"CLI:CPFCGC", "\"00.123.456/0001-00\""},
          {"CLI:DATACADASTRO", "\"09/04/2026\""},
          {"CLI:SALDOATUAL", "-1234.50"},
          {"CLI:LIMITECREDITO", "0.05"},
          {"CLI:QtdeDiasAtraso", "3"},
          {"CLI:AA_SAC", "1"},
          {"CLI:OBS", "\"Entrega \xe0s 7h, \"\"port\xe3o B\"\"\""}}},
        {'1',
         "consumidores.csv",
         11,
         [&] {
             write<HistoricRecord>(HISTORIC, [&](HistoricRecord &r) {
                 r.GRUPOHISTORICO = 7;
                 r.CODIGOHISTORICO = 12;
                 r.NOMEHISTORICO = u"JOSÉ D'ÁVILA, \"ZÉ\""_qs;
                 // Expected back as 1234.50, with two places, although the literal has one.
                 r.VALORHISTORICO = decimal("1234.5");
                 r.TELEFONES = u"(063) 3215-0001"_qs;
                 r.CTPS = u"00123456"_qs;
                 r.SERIE = u"00012"_qs;
                 r.CTPS_UF = u"TO"_qs;
                 r.ADMISSAO = admission;
                 r.IMAGEMDIR = u"C:\\FOTOS\\JOSÉ.JPG"_qs;
             });
         },
         {{"HIS:GrupoHistorico", "7"},
          {"HIS:CodigoHistorico", "12"},
          {"HIS:NomeHistorico", "\"JOS\xc9 D'\xc1VILA, \"\"Z\xc9\"\"\""},
          {"HIS:ValorHistorico", "1234.50"},
          {"HIS:Telefones", "\"(063) 3215-0001\""},
          {"HIS:CTPS", "\"00123456\""},
          {"HIS:SERIE", "\"00012\""},
          {"HIS:CTPS_UF", "\"TO\""},
          {"HIS:Admissao", "\"09/04/2026\""},
          {"HIS:IMAGEMDIR", "\"C:\\FOTOS\\JOS\xc9.JPG\""}}},
        {'3',
         "fabricantes.csv",
         26,
         [&] {
             write<FabricanRecord>(FABRICAN, [&](FabricanRecord &r) {
                 r.CODFABRICANTE = 42;
                 r.NOMEFABRICANTE = u"CALÇADOS \"MARLUVAS\", S/A"_qs;
                 // The date is stored here through dayToDigits() instead of as the plain day
                 // number, yet the CSV must show the same 09/04/2026.
                 r.DATACADASTRO = rt::dayToDigits(admission);
                 r.CEP_R = u"04567000"_qs;
                 r.CODIGOAGENCIA = 12;
                 r.CONTACORRENTE = u"000123-4"_qs;
                 r.CODIGOREPRESENTANTE = 3;
                 // The line break must stay inside the quotes; read as the end of a line, it would
                 // give three records instead of two.
                 r.OBS = u"Linha 1\r\nLinha 2, \"fim\""_qs;
             });
         },
         {{"FAB:CODFABRICANTE", "42"},
          {"FAB:NOMEFABRICANTE", "\"CAL\xc7"
                                 "ADOS \"\"MARLUVAS\"\", S/A\""},
          {"FAB:DATACADASTRO", "\"09/04/2026\""},
          {"FAB:CEP_R", "\"04567.000\""},
          {"FAB:CODIGOAGENCIA", "12"},
          {"FAB:CONTACORRENTE", "\"000123-4\""},
          {"FAB:CodigoRepresentante", "3"},
          {"FAB:OBS", "\"Linha 1\r\nLinha 2, \"\"fim\"\"\""}}},
        {'4',
         "representantes.csv",
         24,
         [&] {
             write<RepresenRecord>(REPRESEN, [&](RepresenRecord &r) {
                 r.DATACADASTRO = rt::dayToDigits(admission);
                 r.CODIGOREPRESENT = 5;
                 r.NOMEREPRESENT = u"REPRESENTAÇÕES TOCANTINS, LTDA"_qs;
                 r.CPFCGC = u"012.345.678-90"_qs;
                 // Stored with its hyphen and expected back unchanged, unlike the CEP_R of
                 // CLIENTES and FABRICAN, which gains a dot.
                 r.CEP_R = u"07700-100"_qs;
                 r.ESTADOR = u"TO"_qs;
                 r.OBS = u"\"Visita\" às quintas"_qs;
             });
         },
         {{"REP:DATACADASTRO", "\"09/04/2026\""},
          {"REP:CODIGOREPRESENT", "5"},
          {"REP:NOMEREPRESENT", "\"REPRESENTA\xc7\xd5"
                                "ES TOCANTINS, LTDA\""},
          {"REP:CPFCGC", "\"012.345.678-90\""},
          {"REP:CEP_R", "\"07700-100\""},
          {"REP:ESTADOR", "\"TO\""},
          {"REP:OBS", "\"\"\"Visita\"\" \xe0s quintas\""}}},
        {'5',
         "grupos.csv",
         2,
         [&] {
             write<GrupoRecord>(GRUPO, [&](GrupoRecord &r) {
                 r.CODIGOGRUPO = 9;
                 r.NOMEGRUPO = u"AÇÚCAR \"REFINADO\", 1KG"_qs;
             });
         },
         {{"GRU:CODIGOGRUPO", "9"},
          {"GRU:NOMEGRUPO", "\"A\xc7\xda"
                            "CAR \"\"REFINADO\"\", 1KG\""}}},
    };
    for (const ExportCase &c : cases) {
        SCOPED_TRACE(c.file);
        // Ends the test if the record could not be stored, since the ASSERTs in write() cannot do
        // that from inside.
        ASSERT_NO_FATAL_FAILURE(c.fill());
        ASSERT_TRUE(openFromMenu(c.digit));
        ASSERT_TRUE(exportEverything(QString::fromLatin1(c.file)));
        ASSERT_TRUE(windowClosed());
        const QByteArray bytes = fileBytes(pathOf(QString::fromLatin1(c.file)));
        const std::vector<QList<QByteArray>> lines = rawRecords(bytes);
        // One header and one record: the data file must hold nothing before the case fills it.
        ASSERT_EQ(lines.size(), 2u) << bytes.constData();
        const QList<QByteArray> &names = lines[0];
        const QList<QByteArray> &values = lines[1];
        ASSERT_EQ(names.size(), c.fields) << bytes.constData();
        ASSERT_EQ(values.size(), c.fields) << bytes.constData();
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Takes off the outer quotes, so that "HIS:CTPS" with its quotes becomes the bare name
            // used as a key in written.
            const QByteArray name = names[i].mid(1, names[i].size() - 2);
            const auto wanted = c.written.find(name);
            if (wanted != c.written.end())
                EXPECT_EQ(values[i], wanted->second) << name.constData();
            else
                EXPECT_TRUE(emptyValue(values[i]))
                    << name.constData() << " reads " << values[i].constData();
        }
        // The loop above goes by the names found in the file, so an expected name missing from the
        // header would slip past it; this checks from the other side.
        for (const auto &[name, value] : c.written)
            EXPECT_TRUE(names.contains('"' + name + '"')) << name.constData();
        EXPECT_TRUE(recorder.messages.isEmpty());
    }
}

// Cancel on the progress window: the chosen name keeps what it held, and nothing
// that looks like an export is left beside it.
TEST_F(ExportMenuTest, CancellingAnExportLeavesTheEarlierFileAlone)
{
    {
        // The inner block closes the file and ends the writer's context before the export starts.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(HISTORIC.open());
        for (int i = 1; i <= 300; ++i) {
            HISTORIC.rec().clear();
            HISTORIC.rec().GRUPOHISTORICO = 1;
            HISTORIC.rec().CODIGOHISTORICO = quint16(i);
            HISTORIC.rec().NOMEHISTORICO = QStringLiteral("CONSUMIDOR %1").arg(i);
            ASSERT_TRUE(HISTORIC.add());
        }
        HISTORIC.close();
    }
    const QString target = pathOf(u"consumidores.csv"_qs);
    writeBytes(target, "\"o arquivo de antes\"\r\n");
    // A longer interval between ticks keeps the export at work long enough to be cancelled
    // partway.
    exports::exportTickInterval = 300;
    ASSERT_TRUE(openFromMenu('1'));
    ASSERT_TRUE(exportEverything(u"consumidores.csv"_qs));
    auto *percent = harness.find<QLabel>(QStringLiteral("?PROGRESS:PCTTEXT"));
    ASSERT_TRUE(percent);
    // Waits until the percentage has moved, so that Cancel meets an export with rows already done
    // and not one that has yet to begin.
    ASSERT_TRUE(
        harness.waitFor([&] { return percent->text() != QStringLiteral("0% Completados"); }));
    ASSERT_TRUE(harness.click(QStringLiteral("?PROGRESS:CANCEL")));
    ASSERT_TRUE(windowClosed());
    EXPECT_EQ(fileBytes(target), QByteArray("\"o arquivo de antes\"\r\n"));
    // The wildcard and the Hidden filter would also show a work or lock file beside the target, so
    // the list must hold the target alone.
    EXPECT_EQ(QDir(folder()).entryList({u"*consumidores*"_qs}, QDir::Files | QDir::Hidden),
              QStringList{u"consumidores.csv"_qs});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

} // namespace
