/*
 * Runs audit::RecoverRecord to its end on the test's context, with its message boxes recorded and
 * answered by caption, and checks the questions, the flags, the stored records and the trail. A
 * test stores what already exists with store(), sets its answers, calls recover() with a built
 * image and reads the outcome back with stored(); both helpers work on another context. Whether
 * the image's primary key is free decides the path. A free key leads to one question, a taken one
 * to replacing the record or giving the image a new code.
 */
#include "AuditTrailFixture.h"

#include "audit/MemoQueue.h"
#include "audit/RecoverRecord.h"

#include "data/files/AuditRec.h"
#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"

#include <QCoro/QCoroTask>
#include <sqlite3.h>

namespace {

using audit::MemoEntry;
using audit::MemoQueue;
using audit::RecoverFlags;
using audit::RecoverStep;
using namespace data;

// The captions that close a restore, done or turned down by the file. A write lock on the database
// is reported under a caption of its own.
const QString accepted = QStringLiteral("Operação aceita");
const QString rejectedCaption = QStringLiteral("Operação rejeitada");

class RecoverRecordTest : public AuditTrailFixture
{
protected:
    // Blocks until the restore has finished, so answers must be set before the call. Each call
    // begins with fresh flags, while the recorded messages and answers stay until a test clears
    // them.
    RecoverFlags recover(const QString &label, const QByteArray &image, const MemoQueue &memos = {},
                         RecoverStep step = {})
    {
        RecoverFlags flags;
        QCoro::waitFor(audit::RecoverRecord(label, flags, memos, image, std::move(step)));
        return flags;
    }

    // Applies to each box with this caption until it is changed or cleared. A question without an
    // answer counts as No, and several tests rely on that to steer the path.
    void answer(const QString &caption, int button) { recorder.answers[caption] = button; }

    // The cash balance is fixed, so two images with the same code and name are equal byte for
    // byte. With an empty name the image serves as a key for stored().
    static QByteArray company(int code, const QString &name)
    {
        EmpresasRecord emp;
        emp.CODIGOEMPRESA = code;
        emp.NOMEEMPRESA = name;
        emp.SALDOCAIXA = rt::Decimal(100);
        return emp.image();
    }
    static QByteArray department(quint32 code, const QString &name)
    {
        ClientesRecord cli;
        cli.CODIGOCLIENTE = code;
        cli.NOMECLIENTE = name;
        return cli.image();
    }
    // The tax number has to be unique among suppliers, which is how a test gets an add rejected
    // although the code is free.
    static QByteArray supplier(quint32 code, const QString &name, const QString &cpf)
    {
        ForneceRecord frn;
        frn.CODIGOFORNE = code;
        frn.NOMEFORNE = name;
        frn.CPFCGC = cpf;
        return frn.image();
    }
    // The name follows from the code, "ABC" giving "LUVA ABC", so a renumbered product keeps a
    // name that shows where it came from.
    static QByteArray product(quint32 room, const QString &code)
    {
        ProdutoRecord pro;
        pro.CODIGOFILIAL = room;
        pro.CODIGOPRODUTO = code;
        pro.NOMEPRODUTO = QStringLiteral("LUVA ") + code;
        pro.ESTOQUEATUAL = rt::Decimal(12);
        return pro.image();
    }

    // Stores images on another context, as other windows did.
    void store(files::DataFile &file, const std::vector<QByteArray> &images,
               const QByteArray &memo = {})
    {
        elsewhere({&file}, [&] {
            for (const auto &image : images) {
                // Each record starts from an empty buffer, because image and memo are set
                // separately and the memo may be left out.
                file.record().clear();
                file.record().setImage(image);
                if (!memo.isEmpty())
                    file.record().setMemo(0, memo);
                // A failure leaves the lambda: the images after it are not stored, and the test
                // goes on, marked as failed.
                ASSERT_TRUE(file.add()) << files::error().toStdString();
            }
        });
    }

    // The stored record of `file` whose primary key the image carries; empty if none.
    QByteArray stored(files::DataFile &file, const QByteArray &image,
                      std::vector<QByteArray> *memos = nullptr)
    {
        // Stays empty when the key is not found, so comparing it with an image also tests that the
        // record exists.
        QByteArray found;
        elsewhere({&file}, [&] {
            auto &rec = file.record();
            // Puts the key fields into the buffer; get() then overwrites the rest with what is
            // stored. That is why an image with just its code filled in will do.
            rec.setImage(image);
            bool ok = false;
            // Each file has its own key object, so the file is told by its address. Anything not
            // named here is read as PRODUTO; a further file needs a branch of its own.
            if (&file == &EMPRESAS)
                ok = file.get(EMPRESAS.rec().CHAVE_01);
            else if (&file == &CLIENTES)
                ok = file.get(CLIENTES.rec().CHAVE_01);
            else if (&file == &FORNECE)
                ok = file.get(FORNECE.rec().CHAVE_01);
            else
                ok = file.get(PRODUTO.rec().CHAVE_05);
            if (ok) {
                found = rec.image();
                // Appended in the order of the layout and not cleared first, so pass an empty
                // vector.
                if (memos)
                    for (size_t m = 0; m < rec.layout().memos.size(); ++m)
                        memos->push_back(rec.memo(int(m)));
            }
        });
        return found;
    }

    // One entry with id 1, its texts put into the memo slots from 0 up. The number of texts is not
    // checked against the slots.
    static MemoQueue memoQueue(std::initializer_list<QString> texts)
    {
        MemoEntry e;
        e.id = 1;
        int i = 0;
        for (const auto &t : texts)
            e.memo[i++] = t;
        MemoQueue q;
        q.put(e);
        return q;
    }
};

// With the key free the restore is an add: one question, whose default is No, then an "IN" entry.
// The label is passed with a trailing blank and must still find the file.
TEST_F(RecoverRecordTest, DeletedRecordComesBackAfterOneQuestion)
{
    const QByteArray image = department(5, QStringLiteral("MANUTENÇÃO"));
    answer("Recuperar", win::Button::Yes);
    const auto before = trail().size();

    const auto flags = recover("CLIENTES ", image, memoQueue({QStringLiteral("turno da noite")}));

    EXPECT_EQ(captions(), (QStringList{"Recuperar", accepted}));
    EXPECT_EQ(recorder.messages[0].text,
              "Você está prestes a recuperar este arquivo.|Tem certeza?");
    EXPECT_EQ(recorder.messages[0].icon, win::Icon::Warning);
    EXPECT_EQ(recorder.messages[0].defaultAnswer(), win::Button::No);
    EXPECT_EQ(lastText(), "O registro foi recuperado com sucesso para CLIENTES para o arquivo.");
    EXPECT_EQ(recorder.messages[1].icon, win::Icon::Information);
    EXPECT_EQ(flags.success, 1);
    EXPECT_EQ(flags.forced, 0);
    EXPECT_EQ(flags.renumbered, 0);
    std::vector<QByteArray> memos;
    EXPECT_EQ(stored(CLIENTES, image, &memos), image);
    EXPECT_EQ(memos.at(0), "turno da noite");
    const auto entries = trail();
    ASSERT_EQ(entries.size(), before + 1);
    EXPECT_EQ(entries.back().operation, "IN");
    EXPECT_EQ(entries.back().procedure, "BrowseAUDIT");
    // The entry's image may run on past the record, so just its first 1113 bytes are compared.
    EXPECT_EQ(entries.back().image.left(1113), image);
}

// Stops at each question in turn. Company 2 is free and ends at "Recuperar"; company 1 exists and
// ends at the second question, after Yes or No to "Substituir?".
TEST_F(RecoverRecordTest, AnsweringNoWritesNothing)
{
    store(EMPRESAS, {company(1, "MATRIZ")});
    struct Case
    {
        const char *name;
        QByteArray image;
        std::map<QString, int> answers;
        QStringList captions;
    };
    const std::vector<Case> cases{
        {"missing", company(2, "FILIAL"), {}, {"Recuperar"}},
        {"keep",
         company(1, "NOVA"),
         {{"Substituir?", win::Button::Yes}},
         {"Erro de recuperação", "Substituir?", "Apagar e substituir"}},
        {"no renumber",
         company(1, "NOVA"),
         {},
         {"Erro de recuperação", "Substituir?", "Renumerar para recuperar"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and answers would otherwise carry over: the Yes of "keep" would send "no
        // renumber" down the replacing path.
        recorder.messages.clear();
        recorder.answers.clear();
        for (const auto &[caption, button] : c.answers)
            answer(caption, button);
        const auto entries = trail().size();
        recover("EMPRESAS", c.image);
        EXPECT_EQ(captions(), c.captions);
        EXPECT_EQ(countOf(EMPRESAS), 1);
        // The image passed in carries just code 1; what comes back must still be the company
        // stored at the start.
        EXPECT_EQ(stored(EMPRESAS, company(1, {})), company(1, "MATRIZ"));
        EXPECT_EQ(trail().size(), entries);
    }
}

// The next code is the highest plus one, not the first gap: with 1 and 5 stored the company
// becomes 6, though 2 to 4 are free.
TEST_F(RecoverRecordTest, RenumberedCompanyTakesTheNextCode)
{
    store(EMPRESAS, {company(1, "MATRIZ"), company(5, "FILIAL")});
    // "Substituir?" is left without an answer, and its No is what leads to the offer to renumber.
    answer("Renumerar para recuperar", win::Button::Yes);

    const auto flags = recover("EMPRESAS", company(1, "ANTIGA"));

    EXPECT_EQ(captions(), (QStringList{"Erro de recuperação", "Substituir?",
                                       "Renumerar para recuperar", accepted}));
    EXPECT_EQ(
        recorder.messages[0].text,
        "Este registro já existe, portanto você não pode recuperá-lo EMPRESAS para o arquivo.");
    EXPECT_EQ(lastText(), "O registro foi recuperado com sucesso para EMPRESAS para o arquivo.");
    EXPECT_EQ(flags.renumbered, 1);
    EXPECT_EQ(flags.forced, 0);
    EXPECT_EQ(stored(EMPRESAS, company(6, {})), company(6, "ANTIGA"));
    EXPECT_EQ(stored(EMPRESAS, company(1, {})), company(1, "MATRIZ"));
    // The trail files the restore under the new code, not under the 1 that the image carried.
    EXPECT_EQ(trail().back().key, " 006                ");
}

// A new code doesn't help if the name is taken, and names are compared without regard to case:
// "compras" collides with "COMPRAS".
TEST_F(RecoverRecordTest, RenumberedDepartmentNeedsAFreeName)
{
    store(CLIENTES, {department(3, "COMPRAS"), department(8, "VENDAS")});
    answer("Renumerar para recuperar", win::Button::Yes);
    const auto entries = trail().size();

    auto flags = recover("CLIENTES", department(3, "compras"));
    EXPECT_EQ(captions().last(), rejectedCaption);
    EXPECT_EQ(lastText(), "Error: 40-Cria chave duplicada: CLI:CHAVE_02--");
    EXPECT_EQ(flags.success, 0);
    EXPECT_EQ(countOf(CLIENTES), 2);
    EXPECT_EQ(trail().size(), entries);

    recorder.messages.clear();
    flags = recover("CLIENTES", department(3, "COMPRAS ANTIGAS"));
    EXPECT_EQ(captions().last(), accepted);
    // 8 + 1: the rejected attempt before has not used up a code.
    EXPECT_EQ(stored(CLIENTES, department(9, {})), department(9, "COMPRAS ANTIGAS"));
}

// Deleting the old record and adding the image succeed or fail together, and the trail shows the
// pair as one "IN".
TEST_F(RecoverRecordTest, ReplaceDeletesAndAddsInOneStep)
{
    store(FORNECE, {supplier(1, "ACME", "111"), supplier(2, "BETA", "222")}, "rua velha");
    answer("Substituir?", win::Button::Yes);
    answer("Apagar e substituir", win::Button::Yes);
    const auto entries = trail().size();

    // The image's tax number belongs to supplier 2 now: the add is rejected and the
    // delete goes back with it.
    auto flags = recover("FORNECE", supplier(1, "ACME ANTIGA", "222"), memoQueue({"rua nova"}));
    EXPECT_EQ(captions().last(), rejectedCaption);
    // forced tells which path was chosen, not how it ended; success has to be read with it.
    EXPECT_EQ(flags.forced, 1);
    EXPECT_EQ(flags.success, 0);
    EXPECT_EQ(stored(FORNECE, supplier(1, {}, {})), supplier(1, "ACME", "111"));
    EXPECT_EQ(trail().size(), entries);

    recorder.messages.clear();
    const QString longAddress(200, u'R');
    // Same code and its own tax number, so now the add goes through. Memos too long for their
    // field are cut: 200 characters to 80 and 150 to 100, while "entrega" fits as it is.
    flags = recover("FORNECE", supplier(1, "ACME ANTIGA", "111"),
                    memoQueue({longAddress, "entrega", QString(150, u'o')}));
    EXPECT_EQ(captions().last(), accepted);
    std::vector<QByteArray> memos;
    EXPECT_EQ(stored(FORNECE, supplier(1, {}, {}), &memos), supplier(1, "ACME ANTIGA", "111"));
    EXPECT_EQ(memos,
              (std::vector<QByteArray>{QByteArray(80, 'R'), "entrega", QByteArray(100, 'o')}));
    ASSERT_EQ(trail().size(), entries + 1); // the delete leaves no entry
    EXPECT_EQ(trail().back().operation, "IN");
}

// Codes run out at the top even when lower ones are free. Company 65535 has no successor, nor has
// a product of fifteen nines in a field of fifteen characters. Department 0 is refused before any
// question.
TEST_F(RecoverRecordTest, RefusedWithoutAFreeOrValidCode)
{
    store(EMPRESAS, {company(65535, "ULTIMA")});
    store(PRODUTO, {product(1, "999999999999999"), product(1, "ABC"), product(2, "7")});
    // Both questions are answered Yes, so that a refusal can't be a No in disguise.
    answer("Renumerar para recuperar", win::Button::Yes);
    answer("Recuperar", win::Button::Yes);
    struct Case
    {
        const char *label;
        QByteArray image;
        QString text;
        // The boxes expected before the refusal itself: 3 when the key is taken and renumbering is
        // agreed to, 0 when the code is turned down at once.
        int questions;
    };
    const std::vector<Case> cases{
        {"EMPRESAS", company(65535, "X"), "Não há código livre para renumerar o registro.", 3},
        {"PRODUTO", product(1, "ABC"), "Não há código livre para renumerar o registro.", 3},
        {"CLIENTES", department(0, "SEM DEPARTAMENTO"),
         "O código 0 é reservado para consumidores sem departamento.", 0},
    };
    const auto entries = trail().size();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        recorder.messages.clear();
        const auto flags = recover(c.label, c.image);
        EXPECT_EQ(recorder.messages.size(), c.questions + 1);
        EXPECT_EQ(lastText(), c.text);
        EXPECT_EQ(flags.success, 0);
    }
    EXPECT_EQ(countOf(EMPRESAS), 1);
    EXPECT_EQ(countOf(PRODUTO), 3);
    EXPECT_EQ(countOf(CLIENTES), 0);
    EXPECT_EQ(trail().size(), entries);
}

// Codes made of digits are compared as numbers within the room: 9 and 10 give 11. "ABC" and
// "0011X" don't count, nor does 500, which is in room 2.
TEST_F(RecoverRecordTest, RenumberedProductTakesTheNextNumericCodeOfItsStockRoom)
{
    store(PRODUTO, {product(1, "9"), product(1, "10"), product(1, "ABC"), product(1, "0011X"),
                    product(2, "500")});
    answer("Renumerar para recuperar", win::Button::Yes);
    const auto flags = recover("PRODUTO", product(1, "ABC"));
    EXPECT_EQ(flags.renumbered, 1);
    // The code starts after the four bytes of the room and is padded with blanks to 15.
    EXPECT_EQ(stored(PRODUTO, product(1, "11")).mid(4, 15), "11             ");
    // The five stored and the renumbered one: the product that held "ABC" stays.
    EXPECT_EQ(countOf(PRODUTO), 6);
}

// A write lock held elsewhere leaves reading possible, so the question is still asked and the
// failure comes when the transaction is to start.
TEST_F(RecoverRecordTest, WriteLockOfAnotherConnectionWritesNothing)
{
    answer("Recuperar", win::Button::Yes);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf("trevolandime.db3").toUtf8().constData(), &db), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto flags = recover("EMPRESAS", company(3, "TERCEIRA"));
    // Given up before the checks, so that the lock can't get in the way of what follows.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    EXPECT_EQ(captions(), (QStringList{"Recuperar", "Erro de Composição de Transação"}));
    EXPECT_TRUE(lastText().endsWith("Update transação cancelada.")) << lastText().toStdString();
    EXPECT_EQ(flags.success, 0);
    EXPECT_EQ(countOf(EMPRESAS), 0);
    EXPECT_TRUE(trail().empty());
}

// The caller's step belongs to the restore's transaction: if it returns false the company is not
// stored either, and if it succeeds both records are.
TEST_F(RecoverRecordTest, CallersStepSharesTheTransaction)
{
    answer("Recuperar", win::Button::Yes);
    RecoverStep step;
    // Names the further file that the step writes to, so that it can take part in the transaction.
    step.files = {&AuditRec};
    // Captured by reference, so the copies of step handed to recover() see the change made between
    // the two runs.
    bool fail = true;
    step.run = [&](const RecoverFlags &) {
        if (fail) {
            // The step reports through the files' error state as well as by its false.
            files::setError(files::FileLocked);
            return false;
        }
        // The step opens its file itself if nobody has done so on this context yet.
        if (AuditRec.useCount() == 0 && !AuditRec.isOpen())
            AuditRec.open();
        AuditRec.rec().clear();
        AuditRec.rec().ID = 1;
        return AuditRec.add();
    };

    auto flags = recover("EMPRESAS", company(4, "QUARTA"), {}, step);
    EXPECT_EQ(captions().last(), rejectedCaption);
    EXPECT_EQ(flags.success, 0);
    EXPECT_EQ(countOf(EMPRESAS), 0);
    EXPECT_TRUE(trail().empty());

    fail = false;
    flags = recover("EMPRESAS", company(4, "QUARTA"), {}, step);
    EXPECT_EQ(captions().last(), accepted);
    EXPECT_EQ(countOf(EMPRESAS), 1);
    EXPECT_EQ(countOf(AuditRec), 1);
    EXPECT_EQ(trail().size(), 1u);
}

// A form on the same context has read and watched department 3; whatever the
// restore does, the form's buffer, record and watch stay as they were.
TEST_F(RecoverRecordTest, FormBufferOnTheContextIsLeftAsFound)
{
    // Department 3 is the form's record; the restores are aimed at 4 or at a free code, so a
    // change to 3 would be a side effect.
    store(CLIENTES, {department(3, "COMPRAS"), department(4, "FROTA")}, "obs da frota");
    struct Case
    {
        const char *name;
        QByteArray image;
        std::map<QString, int> answers;
    };
    const std::vector<Case> cases{
        {"added", department(7, "NOVO"), {{"Recuperar", win::Button::Yes}}},
        {"renumbered", department(4, "FROTA 2"), {{"Renumerar para recuperar", win::Button::Yes}}},
        {"rejected", department(4, "COMPRAS"), {{"Renumerar para recuperar", win::Button::Yes}}},
        {"answered no", department(4, "X"), {}},
        {"replaced other",
         department(4, "FROTA NOVA"),
         {{"Substituir?", win::Button::Yes}, {"Apagar e substituir", win::Button::Yes}}},
    };
    ASSERT_TRUE(CLIENTES.open());
    // Stands for the form that holds the file open. The restore must leave the count at 1 and not
    // close the file under it.
    ++CLIENTES.useCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        recorder.answers.clear();
        for (const auto &[caption, button] : c.answers)
            answer(caption, button);
        auto &cli = CLIENTES.rec();
        cli.CODIGOCLIENTE = 3;
        // The watch is set before the read it applies to; put() later checks the record against
        // it.
        CLIENTES.watch();
        ASSERT_TRUE(CLIENTES.get(cli.CHAVE_01));
        // An edit not yet saved. A restore that used the form's buffer and didn't put it back
        // would lose it.
        cli.NOMECLIENTE = QStringLiteral("COMPRAS (em edição)");
        const QByteArray edited = cli.image();
        const qint64 at = CLIENTES.pointer();

        recover("CLIENTES", c.image);

        EXPECT_EQ(cli.image(), edited);
        EXPECT_EQ(CLIENTES.pointer(), at);
        EXPECT_EQ(CLIENTES.useCount(), 1);
        // Saving now tests position and watch together, and the case's name in the text tells this
        // save from the one before.
        cli.NOMECLIENTE = QStringLiteral("COMPRAS %1").arg(c.name);
        EXPECT_TRUE(CLIENTES.put()) << files::error().toStdString();
        // Read on another context, so it shows what was written and not the form's buffer. The
        // name lies at byte 20 and is 50 long.
        EXPECT_EQ(stored(CLIENTES, department(3, {})).mid(4 + 15 + 1, 50).trimmed(),
                  QByteArray("COMPRAS ") + c.name);
    }
    // The watch survives too: a change by another station is still caught.
    auto &cli = CLIENTES.rec();
    cli.CODIGOCLIENTE = 3;
    CLIENTES.watch();
    ASSERT_TRUE(CLIENTES.get(cli.CHAVE_01));
    // Changes the record after the form has read it, in a field that the form doesn't touch.
    elsewhere({&CLIENTES}, [] {
        CLIENTES.rec().CODIGOCLIENTE = 3;
        ASSERT_TRUE(CLIENTES.get(CLIENTES.rec().CHAVE_01));
        CLIENTES.rec().CELULAR = QStringLiteral("9999");
        ASSERT_TRUE(CLIENTES.put());
    });
    answer("Recuperar", win::Button::Yes);
    // Code 11 is free, so one Yes is enough and the restore writes to the same file while the
    // watch is pending.
    recover("CLIENTES", department(11, "ONZE"));
    // Had the restore dropped or renewed the watch, this would go through and overwrite the other
    // station's number.
    EXPECT_FALSE(CLIENTES.put());
    EXPECT_EQ(files::errorCode(), files::ChangedByOtherStation);
}

// A file that was closed before the restore must be closed after it too. Code 1 is taken and code
// 2 is free; with no answers set both runs end at a No, after different questions.
TEST_F(RecoverRecordTest, FileOpenedHereIsClosedOnEveryWay)
{
    store(EMPRESAS, {company(1, "MATRIZ")});
    for (const auto &image : {company(1, "X"), company(2, "Y")}) {
        recorder.messages.clear();
        recover("EMPRESAS", image);
        EXPECT_FALSE(EMPRESAS.isOpen());
        EXPECT_EQ(EMPRESAS.useCount(), 0);
    }
}

} // namespace
