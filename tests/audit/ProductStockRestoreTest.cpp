#include "AnotherStationsRebuild.h"
#include "AuditWindowFixture.h"

#include "audit/AuditFieldInspection.h"

#include "data/audit/AuditSearchKey.h"
#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/win/MessageBox.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace data;

// A product of room 1 stored with stock 5 as "LUVA", then changed to stock 8 as
// "LUVA NOVA": each field's first entry holds the older value.
class ProductStockRestoreTest : public AuditWindowFixture
{
protected:
    void SetUp() override
    {
        AuditWindowFixture::SetUp();
        elsewhere({&PRODUTO, &Audit}, [this] {
            auto &pro = PRODUTO.rec();
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOPRODUTO = "P1";
            pro.NOMEPRODUTO = "LUVA";
            pro.ESTOQUEATUAL = rt::Decimal(5);
            ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
            pro.NOMEPRODUTO = "LUVA NOVA";
            pro.ESTOQUEATUAL = rt::Decimal(8);
            ASSERT_TRUE(PRODUTO.put()) << qPrintable(files::error());
            key = AuditSearchKey(QByteArrayView(pro.data(), pro.size()), u"PRODUTO");
        });
        win::setMessageHook(nullptr); // the boxes themselves, answered with the mouse
    }
    // "name/stock" as stored.
    QString stored()
    {
        QString text;
        elsewhere({&PRODUTO}, [&] {
            auto &pro = PRODUTO.rec();
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOPRODUTO = "P1";
            ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01));
            text = pro.NOMEPRODUTO.clipped() + u'/' + pro.ESTOQUEATUAL.value().toString();
        });
        return text;
    }

    // The field's inspection with its first entry highlighted by a click.
    QTableWidget *open(const char *field, const QString &picture)
    {
        answer = -1;
        const int index = PRODUTO.fieldIndex(QString::fromLatin1(field));
        harness.start([this, index, picture]() -> QCoro::Task<> {
            co_await audit::BrowseAUDITField(picture, QStringLiteral("PRODUTO"), key,
                                             PRODUTO.fieldName(index), &PRODUTO, index);
            answer = rt::Context::current().resposta;
        });
        auto *list = harness.find<QTableWidget>(QStringLiteral("?List1"));
        if (!list || list->rowCount() < 1)
            return nullptr;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0, 2)).center());
        return harness.waitFor([&] { return list->currentRow() == 0; }) ? list : nullptr;
    }
    // "Recuperar", yes to its question: the box that follows.
    win::MessageBox *recover()
    {
        if (!harness.click(QStringLiteral("?RecButton")))
            return nullptr;
        win::MessageBox *question = harness.messageBox();
        if (!question || question->message().caption != QStringLiteral("Recuperar") ||
            !harness.press(question, win::Button::Yes))
            return nullptr;
        win::MessageBox *outcome = nullptr;
        harness.waitFor([&] {
            outcome = harness.messageBox(0);
            return outcome && outcome->message().caption != QStringLiteral("Recuperar");
        });
        return outcome;
    }
    bool close()
    {
        return harness.click(QStringLiteral("?Close")) &&
               harness.waitFor([&] { return answer != -1; });
    }

    QString key;
    int answer = -1;
};

// While another station rebuilds the product's room its stock is the run's: a restore of
// the stock is refused with the lock's message and writes nothing; its other fields are
// restored as ever. Once the run has ended the stock is restored too.
TEST_F(ProductStockRestoreTest, TheStockWaitsForAnotherStationsRebuildOfTheRoom)
{
    AnotherStationsRebuild run(1);
    ASSERT_TRUE(run.held());

    ASSERT_TRUE(open("NOMEPRODUTO", QStringLiteral("@s50")));
    win::MessageBox *done = recover();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->message().text, QStringLiteral("Campo recuperado com sucesso..."));
    ASSERT_TRUE(harness.press(done, win::Button::Ok));
    ASSERT_TRUE(close());
    EXPECT_EQ(stored(), QStringLiteral("LUVA/8.0000"));
    const qint64 restores = countOf(AuditRec);
    const qint64 entries = countOf(Audit);

    ASSERT_TRUE(open("ESTOQUEATUAL", QStringLiteral("@n-13.4")));
    win::MessageBox *refusal = recover();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message().text, stock::RebuildLock::busyMessage());
    harness.settle(200);
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            dir + QStringLiteral("/StockRestoreDuringRebuild.png")));
    ASSERT_TRUE(harness.press(refusal, win::Button::Ok));
    EXPECT_EQ(stored(), QStringLiteral("LUVA/8.0000"));
    EXPECT_EQ(countOf(AuditRec), restores);
    EXPECT_EQ(countOf(Audit), entries);

    run.end();
    done = recover();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->message().text, QStringLiteral("Campo recuperado com sucesso..."));
    ASSERT_TRUE(harness.press(done, win::Button::Ok));
    EXPECT_EQ(stored(), QStringLiteral("LUVA/5.0000"));
    EXPECT_EQ(countOf(AuditRec), restores + 1);
    ASSERT_TRUE(close());
}

} // namespace
