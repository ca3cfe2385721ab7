/*
 * Checks how AuditedRecordView finds the earlier image of an entry, shows an entry in its window
 * or as a message, and restores a whole record or a single field. Tests write hand-made entries
 * with the triggers off, then call the view with an entry number and compare the window, the
 * recorded messages and the files. Calls that only show messages are waited for directly, since
 * the recorder answers them. Calls that open the contents window are kept as a running task until
 * the test has clicked ?Fechar. FieldRestoreTest adds a department and a consumer linked to it.
 */
#include "AuditTrailFixture.h"
#include "WindowHarness.h"

#include "audit/AuditedRecordView.h"
#include "audit/InspectQueue.h"

#include "data/audit/AuditCompression.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/AuditRec.h"
#include "data/files/CLIENTES.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/Messages.h"
#include "data/integrity/CascadeRoutines.h"
#include "data/triggers/AuditedFileTrigger.h"
#include "platform/files/Cp1252.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtEndian>
#include <sqlite3.h>

namespace {

using audit::AuditedRecordView;
using namespace data;

// One audit entry as another program or an older version may have written it.
struct Entry
{
    int number;
    QString file;
    QString operation;
    QString key;
    // Left empty for field entries; add() then stores an empty BLOB instead of a packed one.
    QByteArray image;
    // At most three, in the order of MEMOFIELD1 to MEMOFIELD3.
    std::vector<QByteArray> memos{};
    int ordinal = 0; // field entries: not 0
    QString fieldName{};
    QByteArray oldValue{};
    QByteArray newValue{};
    QByteArray pkValue{};
    // With 1, add() compresses the image and the memos; with another value it stores their bytes
    // as they are.
    int flag = 1;
};

// The four bytes of a code as the entries hold them, lowest first: 20 becomes 14 00 00 00 in
// hexadecimal.
QByteArray ulong(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Built through the record type itself, so the bytes follow its layout. Fields not set here keep
// the values a new record has.
QByteArray department(quint32 code, const QString &name, const QString &phone = {})
{
    ClientesRecord cli;
    cli.CODIGOCLIENTE = code;
    cli.NOMECLIENTE = name;
    cli.TELEFONES = phone;
    return cli.image();
}

// The search key of a department: a blank, the code in six digits and blanks up to 20 characters,
// so 3 gives " 000003" and 13 blanks.
QString departmentKey(quint32 code)
{
    return QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0')).leftJustified(20);
}

class AuditedRecordViewTest : public AuditTrailFixture
{
protected:
    // Writes the entries with the triggers off, so the trail holds these and no others. Numbers
    // must not repeat among the entries of a test.
    void add(const std::vector<Entry> &entries, files::File<AuditRecord> &into = Audit)
    {
        untracked({&into}, [&] {
            auto &aud = into.rec();
            for (const auto &e : entries) {
                aud.clear();
                aud.INTERNALNUMBER = e.number;
                aud.COMPRESSIONFLAG = e.flag;
                aud.FILENAME = e.file;
                aud.OPERATION = e.operation;
                aud.SEARCHKEY = e.key;
                aud.FIELDORDINALPOS = e.ordinal;
                aud.FIELDNAME = e.fieldName;
                aud.OLDVALUE = e.oldValue;
                aud.NEWVALUE = e.newValue;
                aud.PKVALUE = e.pkValue;
                aud.PKNAME = QStringLiteral("CLI:CHAVE_01");
                // The size goes to the compression along with the bytes: 4000 for a record image,
                // 8000 for a memo.
                auto pack = [&](const QByteArray &bytes, int size) {
                    return e.flag == 1 ? data::compressAuditImage(bytes, size).value() : bytes;
                };
                aud.STOREDRECORD = e.image.isEmpty() ? QByteArray() : pack(e.image, 4000);
                // Pointers let the loop below pick the field by index. The array has three places,
                // so an entry must not bring more memos than that.
                files::BlobField *memoBlobs[] = {&aud.MEMOFIELD1, &aud.MEMOFIELD2, &aud.MEMOFIELD3};
                // Memos are filled with blanks to 8000 bytes before packing, so "obs nova" is
                // followed by 7992 blanks. Tests that read one back compare its beginning.
                for (size_t m = 0; m < e.memos.size(); ++m)
                    *memoBlobs[m] = pack(e.memos[m].leftJustified(8000, ' '), 8000);

                ASSERT_TRUE(into.add()) << files::error().toStdString();
            }
        });
    }

    // Puts the entry into Audit's buffer on the fixture's context, which is where FindEarlierImage
    // starts from. The file is opened on the first call and stays open for the next ones.
    void read(int number)
    {
        if (!Audit.isOpen()) {
            ASSERT_TRUE(Audit.open());
        }
        Audit.rec().INTERNALNUMBER = number;
        ASSERT_TRUE(Audit.get(Audit.rec().BYINTNUMBER));
    }

    AuditedRecordView view{Audit};
    WindowHarness harness;
};

TEST_F(AuditedRecordViewTest, EarlierImageOfAChange)
{
    const QByteArray a = department(3, "A"), b = department(3, "B"), c = department(3, "C");
    const QByteArray other = department(4, "OUTRO");
    // Entry 4 belongs to another department and stands between 3 and 5. A search from 5 that took
    // the entry just before it, without comparing keys, would return the wrong image.
    add({{1, "CLIENTES", "IN", departmentKey(3), a},
         {2, "CLIENTES", "LE", departmentKey(3), b},
         {3, "CLIENTES", "AL", departmentKey(3), c},
         {4, "CLIENTES", "AL", departmentKey(4), other},
         {5, "CLIENTES", "AL", departmentKey(3), department(3, "D")},
         {6, "CLIENTES", "AL", departmentKey(3), department(3, "E")},
         {7, "CLIENTES", "LE", departmentKey(4), other}});
    struct Case
    {
        int number;
        QByteArray earlier;
    };
    // 3: the "LE" just before; 4: no earlier whole-record entry of its record, itself;
    // 5 and 6: back by search key to the last whole-record entry of the record.
    const std::vector<Case> cases{{3, b}, {4, other}, {5, c}, {6, department(3, "D")}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.number);
        read(k.number);
        const auto earlier = QCoro::waitFor(view.FindEarlierImage());
        ASSERT_TRUE(earlier.has_value());
        // Passes only if a department image is 1113 bytes long; whatever the earlier image carries
        // after them is not compared.
        EXPECT_EQ(earlier->image.left(1113), k.earlier);
        EXPECT_EQ(earlier->memos.id, 2);
        EXPECT_EQ(Audit.rec().INTERNALNUMBER, k.number); // ends on the entry
    }
}

// From entry 6 the search goes back to the insert, entry 1, with phone 1111. Entry 3 then turns
// the phone into 2222 and entry 4 replaces the memo. Entry 2 is another department's, entry 5
// names a field that does not exist and changes nothing, and the 3333 of entry 6 itself must not
// show.
TEST_F(AuditedRecordViewTest, FieldEntriesAreReplayedIntoTheEarlierImage)
{
    const QByteArray inserted = department(3, "ALMOX", "1111");
    add({{1, "CLIENTES", "IN", departmentKey(3), inserted, {"obs antiga"}},
         {2, "CLIENTES", "AL", departmentKey(9), department(9, "X")},
         {3, "CLIENTES", "AL", departmentKey(3), {}, {}, 4, "TELEFONES", {}, "2222"},
         {4, "CLIENTES", "AL", departmentKey(3), {}, {}, 19, "OBS", {}, "obs nova"},
         {5, "CLIENTES", "AL", departmentKey(3), {}, {}, 7, "NAOEXISTE", {}, "zzz"},
         {6, "CLIENTES", "AL", departmentKey(3), department(3, "ALMOX", "3333"), {"obs nova"}}});
    read(6);
    const auto earlier = QCoro::waitFor(view.FindEarlierImage());
    ASSERT_TRUE(earlier.has_value());
    EXPECT_EQ(earlier->image.left(1113), department(3, "ALMOX", "2222"));
    EXPECT_TRUE(earlier->memos.field(1).startsWith("obs nova"));
}

// Only the "AL" entries get the Original column. Entry 2 has an earlier image of the same record
// and still shows two columns, while entry 4 has none before it and shows the third column blank.
TEST_F(AuditedRecordViewTest, ContentsWindowHasTwoColumnsOrThree)
{
    add({{1, "CLIENTES", "IN", departmentKey(3), department(3, "A")},
         {2, "CLIENTES", "LE", departmentKey(3), department(3, "A")},
         {3, "CLIENTES", "AL", departmentKey(3), department(3, "B")},
         {4, "CLIENTES", "AL", departmentKey(5), department(5, "SO")}});
    struct Case
    {
        int number;
        QStringList headers;
        QStringList originals; // of the name row
    };
    const std::vector<Case> cases{
        {1, {"Campo", "Conteúdo atual"}, {}},
        {2, {"Campo", "Conteúdo atual"}, {}},
        {3, {"Campo", "Conteúdo atual", "Original"}, {"A"}},
        {4, {"Campo", "Conteúdo atual", "Original"}, {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // The task is held, not waited for: it ends only once the window closes, and the checks
        // need the window open.
        auto task = view.ShowRecordContents(c.number);
        auto *list = harness.find<QTableWidget>("?List");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->window()->windowTitle(), "Conteúdo do registro");
        QStringList headers;
        for (int i = 0; i < list->columnCount(); ++i)
            headers << list->horizontalHeaderItem(i)->text();
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(list->rowCount(), 51);
        EXPECT_EQ(list->item(3, 1)->text(), c.number == 4 ? "SO" : c.number == 3 ? "B" : "A");
        if (!c.originals.isEmpty()) {
            EXPECT_EQ(list->item(3, 2)->text(), c.originals[0]);
        }
        ASSERT_TRUE(harness.click("?Fechar"));
        ASSERT_TRUE(harness.finish(std::move(task)));
        // Closing must empty the queue and the memos, or rows of one entry would turn up in the
        // next one shown.
        EXPECT_TRUE(audit::InspectQueue::ofCurrentContext().rows().isEmpty());
        EXPECT_TRUE(view.memos().empty());
    }
}

// The name is the same in both entries and the phone differs, so the phone row turns red while the
// name row keeps its dark blue.
TEST_F(AuditedRecordViewTest, ChangedRowsTakeTheirColoursInTheFieldColumn)
{
    add({{1, "CLIENTES", "LE", departmentKey(3), department(3, "COMPRAS", "1111")},
         {2, "CLIENTES", "AL", departmentKey(3), department(3, "COMPRAS", "2222")}});
    auto task = view.ShowRecordContents(2);
    auto *list = harness.find<QTableWidget>("?List");
    ASSERT_NE(list, nullptr);
    const int phone = 15;
    EXPECT_EQ(list->item(phone, 0)->text(), "TELEFONES: (Telefones:)");
    EXPECT_EQ(list->item(phone, 0)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(list->item(phone, 2)->text(), "1111");
    EXPECT_EQ(list->item(3, 0)->foreground().color(), QColor(0, 0, 128));
    list->selectRow(phone);
    QWidget *window = list->window();
    ASSERT_TRUE(harness.delivered());
    // Taken once the window's pending events are delivered, so the comparison starts from its
    // final place.
    const QPoint place = window->pos();
    window->move(place + QPoint(40, 30));
    harness.settle(20);
    EXPECT_EQ(window->pos(), place); // the window cannot be moved
    // Looked at under Xvfb: TREV_SCREENSHOTS=<folder> saves the window.
    if (const QByteArray shots = qgetenv("TREV_SCREENSHOTS"); !shots.isEmpty())
        list->window()->grab().save(QString::fromLocal8Bit(shots) + "/RecordContents.png");
    ASSERT_TRUE(harness.click("?Fechar"));
    ASSERT_TRUE(harness.finish(std::move(task)));
}

// The button is enabled only while a memo row is selected, and each click shows that memo in full
// under the text of its field column. The third memo is stored in code page 1252, so its accents
// also check the decoding.
TEST_F(AuditedRecordViewTest, MemoHistoryShowsTheWholeText)
{
    ForneceRecord frn;
    frn.CODIGOFORNE = 8;
    add({{1,
          "FORNECE",
          "IN",
          " 000008",
          frn.image(),
          {"rua um", "rua dois", files::cp1252::encode(QStringLiteral("observação"))}}});
    auto task = view.ShowRecordContents(1);
    auto *list = harness.find<QTableWidget>("?List");
    ASSERT_NE(list, nullptr);
    auto *history = harness.find<QPushButton>("?Historico");
    EXPECT_FALSE(history->isEnabled());
    const std::vector<std::pair<int, QString>> memoRows{
        {7, "rua um"}, {17, "rua dois"}, {23, "observação"}};
    for (const auto &[row, text] : memoRows) {
        list->selectRow(row);
        EXPECT_TRUE(history->isEnabled());
        // Cleared so that message 0 is the one this click produces.
        recorder.messages.clear();
        ASSERT_TRUE(harness.click(history));
        ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
        EXPECT_EQ(recorder.messages[0].text, text);
        EXPECT_EQ(recorder.messages[0].caption, list->item(row, 0)->text());
    }
    // Going back to a row without a memo has to disable the button again.
    list->selectRow(0);
    EXPECT_FALSE(history->isEnabled());
    ASSERT_TRUE(harness.click("?Fechar"));
    ASSERT_TRUE(harness.finish(std::move(task)));
}

TEST_F(AuditedRecordViewTest, DamagedEntryIsShownAndNeverRestored)
{
    add({{1, "CLIENTES", "IN", departmentKey(3), {}, {}, 0, {}, {}, {}, {}, 1}});
    // The bytes are written over a stored entry because add() would compress them into a valid
    // stream. The flag stays 1, so the view still tries to inflate them.
    untracked({&Audit}, [] {
        Audit.rec().INTERNALNUMBER = 1;
        ASSERT_TRUE(Audit.get(Audit.rec().BYINTNUMBER));
        Audit.rec().STOREDRECORD = QByteArray("not a zlib stream");
        ASSERT_TRUE(Audit.put());
    });
    auto task = view.ShowRecordContents(1);
    auto *list = harness.find<QTableWidget>("?List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), "(imagem danificada)");
    ASSERT_TRUE(harness.click("?Fechar"));
    ASSERT_TRUE(harness.finish(std::move(task)));

    // The answer is ready, but the captions checked below hold no "Recuperar": the restore is
    // refused before the question is asked.
    recorder.answers["Recuperar"] = win::Button::Yes;
    QCoro::waitFor(view.RestoreWholeRecord(1));
    EXPECT_EQ(captions(), QStringList{"Mensagem..."});
    EXPECT_EQ(lastText(),
              "Entrada de auditoria danificada.|Operação de recuperação não é possível.");
    EXPECT_EQ(countOf(CLIENTES), 0);
}

// Each restore brings back the record with its memo and adds one AuditRec row, so two restores
// leave two of each.
TEST_F(AuditedRecordViewTest, WholeRecordRestoreIsRecordedFromTheAuditFileOnly)
{
    add({{1, "CLIENTES", "AL", departmentKey(3), department(3, "A"), {"memo um"}},
         {2, "CLIENTES", "AL", departmentKey(4), department(4, "B"), {"memo dois"}}});
    recorder.answers["Recuperar"] = win::Button::Yes;
    QCoro::waitFor(view.RestoreWholeRecord(1));
    QCoro::waitFor(view.RestoreWholeRecord(2));
    EXPECT_EQ(countOf(CLIENTES), 2);
    EXPECT_EQ(countOf(AuditRec), 2);
    elsewhere({&CLIENTES}, [] {
        CLIENTES.rec().CODIGOCLIENTE = 4;
        ASSERT_TRUE(CLIENTES.get(CLIENTES.rec().CHAVE_01));
        EXPECT_EQ(CLIENTES.rec().memo(0), "memo dois");
    });
    elsewhere({&AuditRec}, [] {
        auto &rec = AuditRec.rec();
        // The second restore's row. It points to entry 2 and carries user 7, the one the fixture's
        // user source gives.
        rec.ID = 2;
        ASSERT_TRUE(AuditRec.get(rec.BYID));
        EXPECT_EQ(rec.INTERNALNUMBER, 2);
        EXPECT_EQ(rec.USER, 7);
        EXPECT_EQ(rec.FORCED, 0);
    });
}

// Another station writing the data folder past the lock wait: both restores say which
// file is busy and that nothing was written, and write nothing.
TEST_F(AuditedRecordViewTest, RestoresThatCannotReadTheBusyTrailSaySoAndWriteNothing)
{
    add({{1, "CLIENTES", "AL", departmentKey(3), department(3, "A")}});
    recorder.answers["Recuperar"] = win::Button::Yes;
    sqlite3 *station = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf("trevolandime.db3").toUtf8().constData(), &station), SQLITE_OK);
    // The open transaction stands for the busy station and lasts through both restores.
    ASSERT_EQ(sqlite3_exec(station, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole record" : "field value");
        // Exactly one message may be added per restore, and it is the error, so the user is not
        // asked to confirm something that cannot be done.
        const qsizetype asked = captions().size();
        QCoro::waitFor(whole ? view.RestoreWholeRecord(1) : view.RestoreFieldValue(1));
        ASSERT_EQ(captions().size(), asked + 1);
        EXPECT_EQ(captions().last(), "Erro de recuperação");
        EXPECT_EQ(lastText(), "O arquivo Audit está em uso por outra estação.|Nada foi gravado; "
                              "tente de novo em instantes.");
    }
    // Released before the counts below, which have to read the files themselves.
    sqlite3_exec(station, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(station);
    EXPECT_EQ(countOf(CLIENTES), 0);
    EXPECT_EQ(countOf(AuditRec), 0);
}

TEST_F(AuditedRecordViewTest, RestoreFromTheHistoryFileIsNotRecorded)
{
    add({{1, "CLIENTES", "IN", departmentKey(3), department(3, "A")}}, AuditBck);
    // A view of its own, as the fixture's is bound to Audit. The same restore that leaves an
    // AuditRec row from there leaves none from here.
    AuditedRecordView history(AuditBck);
    recorder.answers["Recuperar"] = win::Button::Yes;
    QCoro::waitFor(history.RestoreWholeRecord(1));
    EXPECT_EQ(captions().last(), "Operação aceita");
    EXPECT_EQ(countOf(CLIENTES), 1);
    EXPECT_EQ(countOf(AuditRec), 0);
}

// The image of such an entry is text: message number, button and answer. "00000042 02 SIM" looks
// up message 42 and shows its text with SIM and button 02. Number 77 is not in Messages, so the
// raw text is shown instead.
TEST_F(AuditedRecordViewTest, MessageEntriesShowTheMessageAndItsAnswer)
{
    untracked({&Messages}, [] {
        Messages.rec().clear();
        Messages.rec().MESSAGEID = 42;
        Messages.rec().MESSAGE = QStringLiteral("Deseja gravar?");
        ASSERT_TRUE(Messages.add());
    });
    const QByteArray found = QByteArray("00000042 02 SIM").leftJustified(40, ' ');
    const QByteArray missing = QByteArray("00000077  1 OK").leftJustified(30, ' ');
    add({{1, "Message", "IN", "", found}, {2, "Message", "IN", "", missing}});
    QCoro::waitFor(view.ShowRecordContents(1));
    QCoro::waitFor(view.ShowRecordContents(2));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].caption, "Mensagem...");
    EXPECT_EQ(recorder.messages[0].text, "Deseja gravar?|Respondido: SIM (botão 02)");
    EXPECT_EQ(recorder.messages[1].text.trimmed(), "00000077  1 OK");
    // The 30 characters stored come back filled up to 4000, the size add() gives for an image.
    EXPECT_EQ(recorder.messages[1].text.size(), 4000);
    // Message entries open no contents window and leave no rows in the queue.
    EXPECT_TRUE(audit::InspectQueue::ofCurrentContext().rows().isEmpty());
}

// Restores of one field entry: department 10 was renumbered 20; the entry gives 10 back.
class FieldRestoreTest : public AuditedRecordViewTest
{
protected:
    void SetUp() override
    {
        AuditedRecordViewTest::SetUp();
        // Seeded without triggers, so the trail of a test starts empty and holds only what the
        // test adds and what the restore writes.
        untracked({&CLIENTES, &HISTORIC}, [] {
            CLIENTES.rec().setImage(department(20, "ALMOXARIFADO"));
            ASSERT_TRUE(CLIENTES.add());
            HISTORIC.rec().clear();
            HISTORIC.rec().GRUPOHISTORICO = 20;
            HISTORIC.rec().CODIGOHISTORICO = 1;
            HISTORIC.rec().NOMEHISTORICO = QStringLiteral("JOSÉ");
            ASSERT_TRUE(HISTORIC.add());
        });
    }

    // By default a change of the code from 10 to 20, with the record found under its present key,
    // 20. Tests replace one or more arguments to reach another outcome.
    Entry codeEntry(int number, QByteArray pk = ulong(20), QString field = "CODIGOCLIENTE",
                    QByteArray old = ulong(10))
    {
        // The ordinal 1 makes it a field entry; image and memos stay empty.
        return {number, "CLIENTES", "AL", departmentKey(20), {}, {}, 1, field, old, ulong(20), pk};
    }

    // Lists the consumers as department/code in key order, so the seeded one reads "20/1" until a
    // restore or a cascade moves it.
    QStringList consumers()
    {
        QStringList out;
        elsewhere({&HISTORIC}, [&] {
            HISTORIC.setKeyOrder(HISTORIC.rec().CHAVE_01);
            while (HISTORIC.next())
                out << QStringLiteral("%1/%2")
                           .arg(HISTORIC.rec().GRUPOHISTORICO)
                           .arg(HISTORIC.rec().CODIGOHISTORICO);
        });
        return out;
    }
};

TEST_F(FieldRestoreTest, MessagesOfEachOutcome)
{
    struct Case
    {
        const char *name;
        Entry entry;
        QString text;
        win::Icon icon;
    };
    // One refusal each for a field that does not exist, a key of 3 bytes instead of 4, a key
    // without a record and the reserved code 0. The case that writes comes last: its AuditRec row
    // stays, and the refused ones expect a count of 0.
    const std::vector<Case> cases{
        {"unknown field", codeEntry(1, ulong(20), "NAOEXISTE"),
         "Campo NAOEXISTE não foi localizado no arquivo CLIENTES|Operação de recuperação não "
         "é possível.",
         win::Icon::Question},
        {"short key", codeEntry(2, ulong(20).left(3)),
         "CLI:CHAVE_01 estrutura da chave primária foi alterada...|Operação de recuperação não "
         "e possível.",
         win::Icon::Question},
        {"no record", codeEntry(3, ulong(77)),
         "Erro localizado registro em CLIENTES arquivo...|Código do Erro: 35", win::Icon::Question},
        {"to code 0", codeEntry(4, ulong(20), "CODIGOCLIENTE", ulong(0)),
         "O código 0 é reservado para consumidores sem departamento.", win::Icon::Question},
        {"phone", codeEntry(5, ulong(20), "TELEFONES", "3333-4444"),
         "Campo recuperado com sucesso...", win::Icon::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        add({c.entry});
        recorder.messages.clear();
        // Counted after add(), so the seeded entry is not taken for one written by the restore.
        const auto before = trail().size();
        QCoro::waitFor(view.RestoreFieldValue(c.entry.number));
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].caption, "Mensagem...");
        EXPECT_EQ(recorder.messages[0].text, c.text);
        EXPECT_EQ(recorder.messages[0].icon, c.icon);
        // Of the outcomes listed, only the successful one has no icon, so the icon tells whether a
        // trail entry and an AuditRec row are expected.
        const bool written = c.icon == win::Icon::None;
        EXPECT_EQ(trail().size(), before + (written ? 1 : 0));
        if (written) {
            EXPECT_EQ(trail().back().operation, "AL");
        }
        EXPECT_EQ(countOf(AuditRec), written ? 1 : 0);
    }
}

TEST_F(FieldRestoreTest, RestoredCodeReachesTheConsumers)
{
    add({codeEntry(1)});
    // Another window of this program holds the department file open.
    rt::Context other;
    {
        // The inner scope ends here but the context lives on to the end of the test, and CLIENTES
        // stays open on it during the restore.
        rt::ContextScope scope(other);
        ASSERT_TRUE(CLIENTES.open());
    }
    QCoro::waitFor(view.RestoreFieldValue(1));
    EXPECT_EQ(lastText(), "Campo recuperado com sucesso...");
    // The consumer followed its department from 20 to 10, so the restore also runs the cascade and
    // does not just write the field.
    EXPECT_EQ(consumers(), QStringList{"10/1"});
    const auto entries = trail();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.back().operation, "AL");
    // The entry the restore leaves carries the key of the code given back, 10, not that of the
    // seeded entry, 20.
    EXPECT_EQ(entries.back().key, departmentKey(10));
    EXPECT_EQ(countOf(AuditRec), 1);
    EXPECT_FALSE(CLIENTES.isOpen()); // opened for the restore only
}

// A department form on the same context keeps its buffer and link key through the
// restore of another department's field, and its own store still moves its consumers.
TEST_F(FieldRestoreTest, FormOnTheContextKeepsItsRecordAndLinkKey)
{
    untracked({&CLIENTES}, [] {
        CLIENTES.rec().setImage(department(50, "FROTA"));
        ASSERT_TRUE(CLIENTES.add());
    });
    Entry phone = codeEntry(1, ulong(50), "TELEFONES", "3333");
    // codeEntry() builds the search key of department 20, so it is replaced to match the record
    // this entry is about.
    phone.key = departmentKey(50);
    add({phone});
    // These steps put the context in the state of an open form: file in use, department 20 read
    // under watch, and its link key saved while the buffer still holds 20.
    ASSERT_TRUE(CLIENTES.open());
    ++CLIENTES.useCount();
    CLIENTES.rec().CODIGOCLIENTE = 20;
    CLIENTES.watch();
    ASSERT_TRUE(CLIENTES.get(CLIENTES.rec().CHAVE_01));
    SaveLinkKeys(CLIENTES);

    QCoro::waitFor(view.RestoreFieldValue(1));
    EXPECT_EQ(lastText(), "Campo recuperado com sucesso...");
    // The restore worked on department 50 through the same file, yet the buffer is back on the
    // form's record.
    EXPECT_EQ(CLIENTES.rec().CODIGOCLIENTE, 20u);

    // The form's own change from 20 to 30. The consumer can only reach 30/1 if the saved link key
    // is still 20, since that is the department it is linked to.
    CLIENTES.rec().CODIGOCLIENTE = 30;
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate(CLIENTES, 1)), 0);
    EXPECT_EQ(consumers(), QStringList{"30/1"});
}

// Changes the department from another station right after the restore has read it.
class InterferingTrigger : public data::AuditedFileTrigger
{
public:
    InterferingTrigger() : AuditedFileTrigger(QStringLiteral("CLIENTES")) {}
    bool afterRead(files::DataFile &file, const files::RecordBase &record) override
    {
        if (!armed)
            return true;
        // Disarmed before the read below, which comes through this same hook and would otherwise
        // start over without end.
        armed = false;
        // A separate context gives the change its own record buffer, so the one the restore has
        // just filled is not touched.
        rt::Context station;
        rt::ContextScope scope(station);
        CLIENTES.open();
        CLIENTES.rec().CODIGOCLIENTE = 20;
        CLIENTES.get(CLIENTES.rec().CHAVE_01);
        CLIENTES.rec().TELEFONES = QStringLiteral("9999");
        CLIENTES.put();
        return AuditedFileTrigger::afterRead(file, record);
    }
    // Static because setHooks is given only the type, which leaves the test no object to set the
    // flag on.
    static inline bool armed = false;
};

TEST_F(FieldRestoreTest, ChangeByAnotherStationInBetweenWritesNothing)
{
    add({codeEntry(1)});
    // Has to come after add(), which ends by installing the usual triggers again.
    CLIENTES.setHooks<InterferingTrigger>();
    InterferingTrigger::armed = true;
    const auto before = trail().size();
    QCoro::waitFor(view.RestoreFieldValue(1));
    // A cleared flag shows that the restore did read the record and the other station's change
    // went in between.
    EXPECT_FALSE(InterferingTrigger::armed);
    EXPECT_EQ(captions(), QStringList{"Erro de Operação de Atualização"});
    // The consumer still belongs to 20, so the refused write did not start the cascade either.
    EXPECT_EQ(consumers(), QStringList{"20/1"});
    EXPECT_EQ(trail().size(), before + 1); // only the other station's "AL"
    EXPECT_EQ(countOf(AuditRec), 0);
}

} // namespace
