#include "AdjustmentsFixture.h"
#include "StockRecords.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString negativeText = QStringLiteral("Estoque não pode ficar negativo.");
const QString beforeCountCaption = QStringLiteral("Data anterior à abertura");

// A room's product counted today at 20, its positions before the count (day, balance).
struct CountedCase
{
    const char *name;
    std::vector<std::pair<int, const char *>> positions; // days before today
    const char *exit;                                    // dated 6 days ago
    bool saved;
    const char *dayLeft; // the adjustment's day as the posting leaves it
    const char *shot;    // the form's picture, when the run asks for pictures
};

QString shown(int32_t day)
{
    return rt::Picture::parse(u"@D06").format(day);
}

} // namespace

// An adjustment dated before a count is judged by the stock it leaves on its day and the
// days it carries through up to the count, not by today's stock, which the count keeps.
class AdjustmentBeforeCountTest : public AdjustmentsFixture
{
protected:
    void SetUp() override
    {
        AdjustmentsFixture::SetUp();
        recorder.answers[beforeCountCaption] = 1; // "Sim": post it before the count
    }

    static void countedProduct(const QString &code,
                               const std::vector<std::pair<int, const char *>> &positions)
    {
        addProduct({1, code, d("20"), d("1"), d("0"), d("1.00")});
        rt::Context writer;
        rt::ContextScope scope(writer);
        for (const auto &[daysAgo, balance] : positions)
            writePosition({1, code, rt::today() - daysAgo, d(balance), d("1.00"), d("1.00")});
        writeOpening({1, code, rt::today(), d("20"), d("1.00"), d("1.00")});
        writePosition({1, code, rt::today(), d("20"), d("1.00"), d("1.00")});
    }

    // The balance of the room's product on that day, "<none>" without a position.
    static QString balanceOn(const QString &code, int32_t day)
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        data::FileUse::take(data::POSESTOK);
        auto &pose = data::POSESTOK.rec();
        pose.clear();
        pose.CODIGOFILIAL = 1;
        pose.CODIGOPRODUTO = code;
        pose.ULTIMAATUALIZACAO = day;
        const QString balance = data::POSESTOK.get(pose.CHAVEPRODUTO)
                                    ? pose.SALDO.value().toString(2)
                                    : QStringLiteral("<none>");
        data::FileUse::release(data::POSESTOK);
        return balance;
    }

    // An exit adjustment of the product dated six days ago, typed and confirmed with OK;
    // the form grabbed before OK as `shot` when the run asks for pictures.
    void typeExit(const QString &code, const char *quantity, int request = 1, quint32 sequence = 0,
                  const char *shot = nullptr)
    {
        callForm(request, sequence);
        ASSERT_TRUE(form());
        if (request == 1) {
            retype(QStringLiteral("?ACE:DATAMOVIMENTO"), shown(rt::today() - 6));
            retype(QStringLiteral("?ACE:CODIGOPRODUTO"), code);
            auto *exit =
                form()->findChild<QRadioButton *>(QStringLiteral("?ACE:TIPOMOVIMENTO:Radio2"));
            ASSERT_TRUE(exit);
            exit->click();
        }
        retype(QStringLiteral("?ACE:QUANTIDADE"), QString::fromLatin1(quantity));
        const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
        if (shot && !shots.isEmpty()) {
            harness.settle(300);
            EXPECT_TRUE(
                form()->window()->grab().save(QDir(shots).filePath(QString::fromLatin1(shot))));
        }
        pressOk();
    }

    // The form refused the quantity at OK and stays open; nothing posted.
    void expectRefused()
    {
        EXPECT_TRUE(harness.waitFor([&] { return lastMessage() == negativeText; }))
            << qPrintable(lastMessage());
        EXPECT_TRUE(form());
        QWidget *quantity = form()->control(QStringLiteral("?ACE:QUANTIDADE"));
        EXPECT_TRUE(harness.waitFor([&] { return quantity->hasFocus(); }));
        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes; // abandon
        ASSERT_TRUE(harness.click(form()->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
        ASSERT_TRUE(formEnded());
    }
};

TEST_F(AdjustmentBeforeCountTest, AnExitBeforeACountIsJudgedByTheDaysItReaches)
{
    const CountedCase cases[] = {
        // 35 seven days ago: 25 out six days ago leaves 10 then; the count keeps 20.
        {"leaves its day 10", {{7, "35"}}, "25", true, "10.00", "AcertoAntesDaContagem.png"},
        // 36 out would leave its own day at -1, although today's stock would stay 20.
        {"leaves its day negative", {{7, "35"}}, "36", false, "<none>", nullptr},
        // 30 went out five days ago, leaving 5: 10 out the day before makes that day -5,
        // although today's 20 would hold 10 more.
        {"leaves a later day negative", {{7, "35"}, {5, "5"}}, "10", false, "<none>", nullptr},
    };
    int number = 0;
    for (const CountedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QStringLiteral("P%1").arg(++number);
        countedProduct(code, c.positions);
        recorder.messages.clear();
        ASSERT_NO_FATAL_FAILURE(typeExit(code, c.exit, 1, 0, c.shot));
        if (c.saved) {
            ASSERT_TRUE(formEnded()) << qPrintable(lastMessage());
            EXPECT_EQ(formAnswer, 1);
            EXPECT_FALSE(recorder.captions().contains(QStringLiteral("ATENÇÃO")));
        } else {
            ASSERT_NO_FATAL_FAILURE(expectRefused());
        }
        EXPECT_EQ(product(1, code).stock, d("20")); // the count stands
        EXPECT_EQ(balanceOn(code, rt::today() - 6), QString::fromLatin1(c.dayLeft));
    }
}

// A change of the stored adjustment is judged once the stored one is taken back: its day
// held 35 before it.
TEST_F(AdjustmentBeforeCountTest, AChangedAdjustmentIsJudgedWithoutTheStoredOne)
{
    countedProduct(QStringLiteral("P1"), {{7, "35"}});
    ASSERT_NO_FATAL_FAILURE(typeExit(QStringLiteral("P1"), "25"));
    ASSERT_TRUE(formEnded()) << qPrintable(lastMessage());
    ASSERT_EQ(balanceOn(QStringLiteral("P1"), rt::today() - 6), QStringLiteral("10.00"));

    recorder.messages.clear();
    ASSERT_NO_FATAL_FAILURE(typeExit(QStringLiteral("P1"), "36", 2, 1));
    ASSERT_NO_FATAL_FAILURE(expectRefused());
    EXPECT_EQ(balanceOn(QStringLiteral("P1"), rt::today() - 6), QStringLiteral("10.00"));

    recorder.messages.clear();
    ASSERT_NO_FATAL_FAILURE(typeExit(QStringLiteral("P1"), "35", 2, 1));
    ASSERT_TRUE(formEnded()) << qPrintable(lastMessage());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(balanceOn(QStringLiteral("P1"), rt::today() - 6), QStringLiteral("0.00"));
    EXPECT_EQ(product(1, QStringLiteral("P1")).stock, d("20"));
}
