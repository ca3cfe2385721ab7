/*
 * Checks what a form's store does when its record was changed, renumbered, removed or written anew
 * by another station in the meantime. Each test reads a record under watch, edits the buffer, lets
 * a second rt::Context write to the same file and then runs a CascadeUpdate routine. The expected
 * results are 0 for stored, 2 when the record had changed and the buffer now shows the stored
 * version, and 1 when the record is gone. After a 2 the next call stores, unless yet another
 * change came between.
 */
#include "CascadeFixture.h"

#include "data/FileUse.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/integrity/CascadeMembers.h"
#include "data/integrity/CascadeRoutines.h"
#include "data/integrity/SavedLinkKeys.h"

#include <QCoro/QCoroTask>

using namespace data;

namespace {

class CascadeConflictTest : public CascadeFixture
{
protected:
    // Another station (a context of its own) changes the first product's name.
    void renameElsewhere(const char *name)
    {
        // The second context has its own buffer and position, so the edit waiting in the test's
        // buffer is not touched.
        rt::Context other;
        rt::ContextScope there(other);
        ASSERT_TRUE(PRODUTO.open());
        PRODUTO.setRecordOrder();
        // The first step in record order lands on the first record, which is enough because the
        // tests using this store a single product.
        ASSERT_TRUE(PRODUTO.next());
        PRODUTO.rec().NOMEPRODUTO = name;
        ASSERT_TRUE(PRODUTO.put());
        PRODUTO.close();
    }
    QString storedName()
    {
        // Reading on a separate context shows what is in the file, not what the test's buffer
        // holds.
        rt::Context other;
        rt::ContextScope there(other);
        PRODUTO.open();
        PRODUTO.setRecordOrder();
        PRODUTO.next();
        const QString name = PRODUTO.rec().NOMEPRODUTO.clipped();
        PRODUTO.close();
        return name;
    }
};

// One way of calling the update routine, with the notice expected from it: the argument 1 or 0
// changes the caption and how the text goes on, but not the result 2.
struct NoticeCase
{
    int showRefreshNotice;
    const char *caption;
    const char *text; // start of the text
};

class CascadeConflictNoticeTest : public CascadeConflictTest,
                                  public ::testing::WithParamInterface<NoticeCase>
{
};

TEST_P(CascadeConflictNoticeTest, ChildlessMemberReturns2ThenStoresOnRetry)
{
    const NoticeCase &c = GetParam();
    addProduct(1, "A");
    readForForm(PRODUTO, "1/A");
    PRODUTO.rec().NOMEPRODUTO = "Meu";
    // The other station writes after the form's read and before its store, which is the order that
    // makes a conflict.
    renameElsewhere("Deles");

    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_PRODUTO(c.showRefreshNotice)), 2);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QString::fromUtf8(c.caption));
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QString::fromUtf8(c.text)))
        << qPrintable(recorder.messages[0].text);
    // The refused store has replaced the edit "Meu" with the stored record, so the user must enter
    // the change again.
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), QStringLiteral("Deles"));
    EXPECT_EQ(storedName(), QStringLiteral("Deles"));

    PRODUTO.rec().NOMEPRODUTO = "Meu outra vez";
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_PRODUTO(c.showRefreshNotice)), 0);
    EXPECT_EQ(storedName(), QStringLiteral("Meu outra vez"));

    // A later change elsewhere is caught again.
    renameElsewhere("Deles de novo");
    // The successful store above must leave the record watched afresh; otherwise this second
    // conflict would overwrite "Deles de novo".
    PRODUTO.rec().NOMEPRODUTO = "Meu terceiro";
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_PRODUTO(c.showRefreshNotice)), 2);
    EXPECT_EQ(storedName(), QStringLiteral("Deles de novo"));
}

INSTANTIATE_TEST_SUITE_P(
    Notices, CascadeConflictNoticeTest,
    ::testing::Values(NoticeCase{1, "Registro Não Foi Atualizado",
                                 "Este registro foi alterado por outra estação. Essas mudanças"},
                      NoticeCase{0, "Erro de Operação de Atualização",
                                 "Este registro foi alterado por outra estação."}));

TEST_F(CascadeConflictTest, RenumberedElsewhereThenRenumberedHereKeepsChildren)
{
    storeWorld();
    readForForm(VENDAS, "1/10/1/A/1");
    // Saved before any edit, so these are the link values the document was read with, number 1.
    SaveLinkKeys_VENDAS();
    {
        // Another station renumbers the exit document to 5 through its own form.
        rt::Context other;
        rt::ContextScope there(other);
        // Taken and released directly rather than through readForForm, which would leave the
        // release to TearDown, outside this context's scope.
        FileUse::take(VENDAS);
        readRow(VENDAS, "1/10/1/A/1");
        SaveLinkKeys_VENDAS();
        VENDAS.rec().NUMERONOTAF = 5u;
        ASSERT_EQ(QCoro::waitFor(CascadeUpdate_VENDAS(1)), 0);
        FileUse::release(VENDAS);
    }
    // Only a field outside the key is edited, yet the store must still be refused because the
    // stored record has changed.
    VENDAS.rec().OBS = "minha";
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_VENDAS(1)), 2);
    // The buffer now carries the other station's number 5, not the 1 it was first read with.
    EXPECT_EQ(VENDAS.rec().NUMERONOTAF, 5u);

    // The retry compares with the stored number, so the children follow to 6.
    VENDAS.rec().NUMERONOTAF = 6u;
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_VENDAS(1)), 0);
    const auto after = rows();
    // The two rows are the products P1 and P2; in CONTREC they are the due dates 100 and 200.
    EXPECT_EQ(rowsOf(after, "MOVVENDA").filter("1/10/6/A/").size(), 2);
    EXPECT_EQ(rowsOf(after, "CONTREC").filter("1/10/6/A/").size(), 2);
    // A retry still working from number 1 would find no children and leave them behind under 5.
    EXPECT_TRUE(rowsOf(after, "MOVVENDA").filter("1/10/5/A/").isEmpty());
}

TEST_F(CascadeConflictTest, RecordRemovedElsewhereIsReportedAndNothingStored)
{
    addProduct(1, "A");
    readForForm(PRODUTO, "1/A");
    PRODUTO.rec().NOMEPRODUTO = "Meu";
    {
        rt::Context other;
        rt::ContextScope there(other);
        ASSERT_TRUE(PRODUTO.open());
        PRODUTO.setRecordOrder();
        ASSERT_TRUE(PRODUTO.next());
        ASSERT_TRUE(PRODUTO.deleteRecord());
        PRODUTO.close();
    }
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_PRODUTO(1)), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Acesso ao Registro"));
    // There is no stored version to show, so the user's text stays in the buffer, unlike after a
    // result of 2.
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), QStringLiteral("Meu"));
    // The file stays empty: the store must not bring the deleted record back.
    EXPECT_EQ(rows(), QStringList{});
}

// A restore writes the record anew under its key, at another record position: the
// form's store finds it by the key, shows it, and the next store succeeds.
TEST_F(CascadeConflictTest, RecordWrittenAnewUnderItsKeyIsShownAndTheRetryStores)
{
    addProduct(1, "A");
    readForForm(PRODUTO, "1/A");
    PRODUTO.rec().NOMEPRODUTO = "Meu";
    {
        rt::Context other;
        rt::ContextScope there(other);
        ASSERT_TRUE(PRODUTO.open());
        PRODUTO.setRecordOrder();
        ASSERT_TRUE(PRODUTO.next());
        // The image is taken before the delete and put back afterwards, so the new record has the
        // same key and differs only in its name.
        const QByteArray image = PRODUTO.record().image();
        ASSERT_TRUE(PRODUTO.deleteRecord());
        PRODUTO.record().setImage(image);
        PRODUTO.rec().NOMEPRODUTO = "Restaurado";
        ASSERT_TRUE(PRODUTO.add());
        PRODUTO.close();
    }
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_PRODUTO(1)), 2);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Registro Não Foi Atualizado"));
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), QStringLiteral("Restaurado"));

    PRODUTO.rec().NOMEPRODUTO = "Meu outra vez";
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate_PRODUTO(1)), 0);
    EXPECT_EQ(storedName(), QStringLiteral("Meu outra vez"));
    // A single row proves that the retry updated the restored record and did not add a second one.
    EXPECT_EQ(rows().size(), 1);
}

} // namespace
