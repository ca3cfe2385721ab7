/*
 * Runs exports without going through the menu or the field list, and checks their answer, their
 * messages and the file they leave. startExport() takes a procedure name, the chosen fields and
 * the header flag, chooseFile() deals with the save dialog, and exportEnded() must hold before the
 * outcome is read. A finished export replaces the target, while one cancelled or given up leaves
 * it as it was. The write fault and the tick interval are global, so the fixture puts them back
 * after each test.
 */
#include "ExportFixture.h"

#include "exports/ExportFile.h"

#include "data/files/CLIENTES.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "exports/ExportRun.h"
#include "platform/files/Cp1252.h"
#include "platform/rt/DayDate.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using data::CLIENTES;
using data::FORNECE;
using data::GRUPO;

namespace {

// Stores GRUPO records with codes 1 to count, in that order, under a context that ends with the
// function. The retry test builds its expected lines from these codes.
void addNumberedGroups(int count)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(GRUPO.open());
    for (int i = 1; i <= count; ++i) {
        auto &gru = GRUPO.rec();
        gru.clear();
        gru.CODIGOGRUPO = quint32(i);
        gru.NOMEGRUPO = QStringLiteral("GRUPO %1").arg(i);
        ASSERT_TRUE(GRUPO.add());
    }
    GRUPO.close();
}

} // namespace

class ExportRunTest : public ExportFixture
{
protected:
    // The fault hook is static and may hold a lambda that refers to a test's local counter, so it
    // has to be removed before another export writes.
    void TearDown() override
    {
        exports::ExportFile::setWriteFault(nullptr);
        exports::exportTickInterval = 1;
        ExportFixture::TearDown();
    }
    // Set while the fixture is being constructed, which is before SetUp() runs, so pathOf() must
    // already work by then.
    QString target = pathOf(QStringLiteral("saida.csv"));
};

TEST_F(ExportRunTest, TheDocumentedRecordGivesExactlyItsTwoLines)
{
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(CLIENTES.open());
        auto &cli = CLIENTES.rec();
        cli.clear();
        cli.CODIGOCLIENTE = 42;
        cli.NOMECLIENTE = QStringLiteral(" Casa \"Azul\", Ltda");
        cli.NASCIMENTO = rt::makeDate(11, 10, 2011);
        cli.SALDOATUAL = rt::Decimal::parse(std::string_view("-1234.50")).value();
        cli.CEP_R = QStringLiteral("12345678");
        ASSERT_TRUE(CLIENTES.add());
        CLIENTES.close();
    }
    // Of the table's 42 fields only these five are written, in the order of this list.
    startExport(QStringLiteral("ExportaDepartamentos"),
                chosen(QStringLiteral("ExportaDepartamentos"),
                       {QStringLiteral("CLI:NOMECLIENTE"), QStringLiteral("CLI:CODIGOCLIENTE"),
                        QStringLiteral("CLI:NASCIMENTO"), QStringLiteral("CLI:SALDOATUAL"),
                        QStringLiteral("CLI:CEP_R")}),
                true);
    ASSERT_TRUE(chooseFile(target));
    ASSERT_TRUE(exportEnded());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(
        fileBytes(target),
        QByteArray("\"CLI:NOMECLIENTE\",\"CLI:CODIGOCLIENTE\",\"CLI:NASCIMENTO\","
                   "\"CLI:SALDOATUAL\",\"CLI:CEP_R\"\r\n"
                   "\" Casa \"\"Azul\"\", Ltda\",42,\"10/11/2011\",-1234.50,\"12345.678\"\r\n"));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ExportRunTest, MemosAndAccentsReadBackAsOneRecordEach)
{
    const QString address = QStringLiteral("Rua da Conceição, 10\r\nFundos \"B\"");
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(FORNECE.open());
        // Two records are needed to show that the line break inside the first address does not end
        // its record.
        for (quint32 code : {7u, 8u}) {
            auto &forn = FORNECE.rec();
            forn.clear();
            forn.CODIGOFORNE = code;
            forn.NOMEFORNE = QStringLiteral("Conceição %1").arg(code);
            forn.ENDERECOR = address;
            ASSERT_TRUE(FORNECE.add());
        }
        FORNECE.close();
    }
    // The fields in an order of the user's own, a picture changed, and a name the
    // table does not know, which adds nothing.
    startExport(QStringLiteral("ExportaFornecedores"),
                chosen(QStringLiteral("ExportaFornecedores"),
                       {QStringLiteral("FOR:ENDERECOR"), QStringLiteral("FOR:NADA=@s5"),
                        QStringLiteral("FOR:NOMEFORNE"), QStringLiteral("FOR:CODIGOFORNE=@s6")}),
                false);
    ASSERT_TRUE(chooseFile(target));
    ASSERT_TRUE(exportEnded());
    EXPECT_EQ(answer, 1);
    const QByteArray bytes = fileBytes(target);
    // Looks at the raw bytes: the accented letters must each be one Windows-1252 byte, e7 and e3,
    // not a UTF-8 pair.
    EXPECT_TRUE(bytes.contains("Concei\xe7\xe3o 7")) << bytes.constData();
    const std::vector<QStringList> records = csvRecords(bytes);
    // Each record spans two text lines because of the CR LF in the address, so counting lines
    // would give four where there are two records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0],
              (QStringList{address, QStringLiteral("Conceição 7"), QStringLiteral("7")}));
    EXPECT_EQ(records[1],
              (QStringList{address, QStringLiteral("Conceição 8"), QStringLiteral("8")}));
    EXPECT_TRUE(bytes.contains(",\"7\"\r\n")); // the code under a text picture is quoted
}

TEST_F(ExportRunTest, AWriteGivenUpLeavesTheEarlierFileAndSaysSo)
{
    addNumberedGroups(30);
    const QByteArray earlier("\"o arquivo de antes\"\r\n");
    writeBytes(target, earlier);
    int writes = 0;
    // Returning true makes that write fail. Write 1 is the header, writes 2 to 4 are codes 1 to 3,
    // and write 5, for code 4, is the one refused.
    exports::ExportFile::setWriteFault(
        [&] { return ++writes == 5; }); // the header and 3 lines pass
    startExport(QStringLiteral("ExportaGrupos"),
                chosen(QStringLiteral("ExportaGrupos"), {QStringLiteral("GRU:CODIGOGRUPO")}), true);
    ASSERT_TRUE(chooseFile(target));
    ASSERT_TRUE(exportEnded());
    // 2 is the answer of an export that was not carried through, here because the failed write was
    // given up.
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(fileBytes(target), earlier);
    const QString shown = QDir::toNativeSeparators(target);
    // The order is part of the check: first the question about the failed write, then the notice
    // that the file was not saved.
    ASSERT_EQ(recorder.captions(), (QStringList{QStringLiteral("Impossível Incluir em ") + shown,
                                                QStringLiteral("Aviso")}));
    EXPECT_EQ(recorder.messages[0].buttons,
              QString::number(win::Button::Abort | win::Button::Retry));
    // The test sets no answer of its own, so the default decides. If that were Retry, the sixth
    // write would pass and the export would finish.
    EXPECT_EQ(recorder.messages[0].defaultAnswer(), win::Button::Abort);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Erro #90 - ")));
    EXPECT_EQ(recorder.messages[1].text,
              QStringLiteral("Exportação interrompida: o arquivo %1 não foi gravado.").arg(shown));
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*saida*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("saida.csv")});
}

TEST_F(ExportRunTest, RetryWritesTheSameLineAgainAndTheExportGoesOn)
{
    addNumberedGroups(30);
    int writes = 0;
    exports::ExportFile::setWriteFault([&] {
        ++writes;
        // Write 1 is the header, 2 and 3 are codes 1 and 2, 4 is code 3, and 5 is its first retry.
        // Write 6 goes through.
        return writes == 4 || writes == 5; // the third line fails twice
    });
    // Answers are looked up by caption, which carries the path with native separators. The one
    // entry serves both questions.
    recorder.answers[QStringLiteral("Impossível Incluir em ") + QDir::toNativeSeparators(target)] =
        win::Button::Retry;
    startExport(QStringLiteral("ExportaGrupos"),
                chosen(QStringLiteral("ExportaGrupos"), {QStringLiteral("GRU:CODIGOGRUPO")}), true);
    ASSERT_TRUE(chooseFile(target));
    ASSERT_TRUE(exportEnded());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(recorder.messages.size(), 2); // asked again after the retry failed too
    // A retry may neither skip nor repeat a line, so each code from 1 to 30 must appear exactly
    // once.
    QByteArray expected("\"GRU:CODIGOGRUPO\"\r\n");
    for (int i = 1; i <= 30; ++i)
        expected += QByteArray::number(i) + "\r\n";
    EXPECT_EQ(fileBytes(target), expected);
}

TEST_F(ExportRunTest, AnEmptyFileGivesTheHeaderAloneOrNothing)
{
    for (bool header : {true, false}) {
        // Reset so that the 1 left by the first pass cannot satisfy the check in the second.
        answer = -1;
        startExport(QStringLiteral("ExportaGrupos"),
                    chosen(QStringLiteral("ExportaGrupos"),
                           {QStringLiteral("GRU:NOMEGRUPO"), QStringLiteral("GRU:CODIGOGRUPO")}),
                    header);
        ASSERT_TRUE(chooseFile(target));
        ASSERT_TRUE(exportEnded());
        EXPECT_EQ(answer, 1);
        // Both passes use the same target. The second must leave it empty, which also shows that
        // the header written by the first was replaced.
        EXPECT_EQ(fileBytes(target),
                  header ? QByteArray("\"GRU:NOMEGRUPO\",\"GRU:CODIGOGRUPO\"\r\n") : QByteArray());
    }
}

TEST_F(ExportRunTest, NoFileChosenOrTheNameTakenWritesNothing)
{
    addNumberedGroups(3);
    startExport(QStringLiteral("ExportaGrupos"),
                chosen(QStringLiteral("ExportaGrupos"), {QStringLiteral("GRU:NOMEGRUPO")}), true);
    // An empty name stands for leaving the save dialog with no file chosen; the export then ends
    // with 2 and without a message.
    ASSERT_TRUE(chooseFile(QString()));
    ASSERT_TRUE(exportEnded());
    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(target));

    // Another export is writing that name.
    exports::ExportFile other;
    // This object lives to the end of the test and keeps hold of the name, so the export below
    // cannot create its file.
    ASSERT_EQ(other.create(target), exports::ExportFile::Failure::None);
    answer = -1;
    startExport(QStringLiteral("ExportaGrupos"),
                chosen(QStringLiteral("ExportaGrupos"), {QStringLiteral("GRU:NOMEGRUPO")}), true);
    ASSERT_TRUE(chooseFile(target));
    ASSERT_TRUE(exportEnded());
    EXPECT_EQ(answer, 2);
    ASSERT_EQ(recorder.captions(), QStringList{QStringLiteral("Não Pode ser Criado ") +
                                               QDir::toNativeSeparators(target)});
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Erro #32 - Arquivo travado por outro programa"));
    EXPECT_EQ(recorder.messages[0].icon, win::Icon::Error);
}

// A cancelled export leaves no file that could pass for the whole export: the chosen
// name keeps what it held before (here, an earlier export's file).
TEST_F(ExportRunTest, CancelLeavesNoHalfFileUnderTheChosenName)
{
    addNumberedGroups(200);
    {
        // Leaving the block closes the QFile, which puts the line on disk before the export
        // starts.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("\"EARLIER\"\r\n");
    }
    // Keeps the slices far enough apart for the click to land before the last one.
    exports::exportTickInterval = 300;
    startExport(QStringLiteral("ExportaGrupos"),
                chosen(QStringLiteral("ExportaGrupos"), {QStringLiteral("GRU:CODIGOGRUPO")}), true);
    ASSERT_TRUE(chooseFile(target));
    auto *cancel = harness.find<QPushButton>(QStringLiteral("?PROGRESS:CANCEL"));
    ASSERT_TRUE(cancel);
    // After a slice of 23 rows (44-byte records, 1000 bytes a slice).
    auto *percent = harness.find<QLabel>(QStringLiteral("?PROGRESS:PCTTEXT"));
    ASSERT_TRUE(percent);
    // By the figures above, 22 records make 968 bytes and the 23rd brings them to 1012, so the
    // first slice covers 23 of 200 rows. That is about 11 percent, enough to move the label off
    // 0%.
    ASSERT_TRUE(
        harness.waitFor([&] { return percent->text() != QStringLiteral("0% Completados"); }));
    cancel->click();
    ASSERT_TRUE(exportEnded());
    // Cancelling gives 1, the same as a full export, and not the 2 of a write given up; the answer
    // alone does not tell whether a new file was written.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(fileBytes(target), QByteArray("\"EARLIER\"\r\n"));
    // Matches the target and any name that extends it, hidden ones included, so a leftover beside
    // it would add an entry.
    EXPECT_EQ(QDir(QFileInfo(target).path())
                  .entryList({QFileInfo(target).fileName() + u'*'}, QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(target).fileName()})
        << "no work or lock file left beside it";
    EXPECT_TRUE(recorder.messages.isEmpty());
}
