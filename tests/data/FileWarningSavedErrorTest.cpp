/*
 * Checks that a warning shown after a rollback names the failure that caused it. Each transaction
 * test makes an operation fail, calls SaveErrorAndRollback and shows two warnings in a row. The
 * error has to be saved before the rollback, since a rollback that succeeds leaves the error code
 * at 0. The first warning uses the saved error up and the second must not repeat it; the fixture's
 * recorder keeps the messages for comparison.
 */
#include "ConversionFixture.h"

#include "data/files/PRODUTO.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/ShowFileWarning.h"
#include "data/opening/TakeDataFile.h"

namespace {

class FileWarningSavedErrorTest : public ConversionFixture
{
protected:
    void SetUp() override
    {
        ConversionFixture::SetUp();
        data::PRODUTO.setName(nameOf("PRODUTO"));
    }
    void TearDown() override
    {
        // The tests take the file without releasing it, and PRODUTO outlives them. Bringing the
        // count to 0 and closing the file lets the next test start with a file that is not in use.
        while (data::PRODUTO.useCount() > 0)
            --data::PRODUTO.useCount();
        data::PRODUTO.close();
        ConversionFixture::TearDown();
    }
};

TEST_F(FileWarningSavedErrorTest, TransactionWarningShowsTheFailureNotTheRollback)
{
    // TakeDataFile is a coroutine; waitFor runs it to its end and gives its result.
    ASSERT_TRUE(QCoro::waitFor(data::TakeDataFile(data::PRODUTO)));
    EXPECT_EQ(data::PRODUTO.useCount(), 1);
    EXPECT_EQ(tables(), QStringList{"PRODUTO"}); // created on first use, without a message
    EXPECT_TRUE(recorder.messages.isEmpty());

    auto &pro = data::PRODUTO.rec();
    {
        files::Transaction tx({&data::PRODUTO}, 2);
        ASSERT_TRUE(tx.active());
        pro.clear();
        pro.CODIGOFILIAL = 1u;
        pro.CODIGOPRODUTO = "A1";
        // Succeeds inside the transaction, so that the rollback has something to undo; the record
        // count of 0 further down shows that it did.
        ASSERT_TRUE(data::PRODUTO.add());
        // The next statement fails deep in the storage.
        files::setError(files::FileSystemError);
        // Sets the error by hand where a real one would be hard to provoke. The blanks at the end
        // of the text must not show up in the message.
        files::setFileError(files::FileSystemError, QStringLiteral("778"),
                            QStringLiteral("disk I/O error   "));
        data::SaveErrorAndRollback();
        // The rollback has already ended the transaction, before tx itself goes out of scope.
        EXPECT_FALSE(files::inTransaction());
    }
    EXPECT_EQ(data::PRODUTO.records(), 0);
    EXPECT_EQ(files::errorCode(), 0); // the error of the last operation is gone

    QCoro::waitFor(
        data::ShowFileWarning(34, QStringLiteral("Gravando"), QStringLiteral("PRODUTO")));
    QCoro::waitFor(data::ShowFileWarningText(35, QStringLiteral("PRODUTO")));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Erro: (disk I/O error (778)) tentando compor gravando transação em "
                             "PRODUTO.  Gravando transação cancelada."));
    // The first warning has used the saved error up, so the storage's 778 must be gone from this
    // one.
    EXPECT_FALSE(recorder.messages[1].text.contains(QStringLiteral("778")));
}

// The second take finds the file open and raises the count to 2.
TEST_F(FileWarningSavedErrorTest, TakingAnOpenFileOnlyCounts)
{
    ASSERT_TRUE(QCoro::waitFor(data::TakeDataFile(data::PRODUTO)));
    ASSERT_TRUE(QCoro::waitFor(data::TakeDataFile(data::PRODUTO)));
    EXPECT_EQ(data::PRODUTO.useCount(), 2);
    EXPECT_TRUE(data::PRODUTO.isOpen());
}

TEST_F(FileWarningSavedErrorTest, SecondWarningAfterTheRollbackDoesNotRepeatTheError)
{
    ASSERT_TRUE(QCoro::waitFor(data::TakeDataFile(data::PRODUTO)));
    auto &pro = data::PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = 1u;
    pro.CODIGOPRODUTO = "A1";
    // Added before the transaction begins, so the rollback leaves it in place and the same key
    // collides inside the transaction.
    ASSERT_TRUE(data::PRODUTO.add());
    {
        files::Transaction tx({&data::PRODUTO}, 2);
        ASSERT_TRUE(tx.active());
        ASSERT_FALSE(data::PRODUTO.add()); // the same key again
        ASSERT_EQ(files::errorCode(), files::DuplicateKey);
        // Saves the duplicate key error, which the first warning then shows as (40), before the
        // rollback replaces it.
        data::SaveErrorAndRollback();
    }
    QCoro::waitFor(
        data::ShowFileWarning(34, QStringLiteral("Gravando"), QStringLiteral("PRODUTO")));
    QCoro::waitFor(data::ShowFileWarningText(35, QStringLiteral("PRODUTO")));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_TRUE(recorder.messages[0].text.contains(u"(40)"))
        << recorder.messages[0].text.toStdString();
    EXPECT_FALSE(recorder.messages[1].text.contains(u"(40)"))
        << recorder.messages[1].text.toStdString();
}

} // namespace
