#include "AnotherStationsRebuild.h"
#include "Patience.h"
#include "RebuildFixture.h"

#include "stock/AverageConversion.h"
#include "stock/DaySumsConversion.h"
#include "stock/ReconstituiSaldos.h"

#include "data/conversion/OnceConversion.h"
#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

using namespace data;

namespace {

// A folder kept by the earlier rules. Room 1: gloves "L" bought 20 at 15,00 and 3 delivered
// on day 3, then 2 sent out at 15,00 on days 5 and 7: the delivery went at the average of
// nothing, so the days ran 17,65, 18,00, 18,46. "T" typed in the product form with 20 at a
// cost of 15,00 on day 5 (an opening at an average of 0), then bought 20 at 15,00 on day 7:
// 7,50. "B", a box of 12, bought 2,06 at 24,00, sent out 0,08 and adjusted out 0,02 at
// 24,00: its days are right (24,00, 43,20, 43,56) but the product kept 43,20. Room 2's "X"
// is as the rules leave it.
class AverageConversionTest : public RebuildFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        CONVLOG.setName(QDir(folder()).filePath(CONVLOG.label()));
        CONVPROG.setName(QDir(folder()).filePath(CONVPROG.label()));
        {
            rt::Context setup;
            rt::ContextScope in(setup);
            ASSERT_TRUE(CONVLOG.create());
            ASSERT_TRUE(CONVPROG.create());
        }
        addProduct(1, "L", 1, "13", "18.46", "15.00");
        addPosition(1, "L", day3, "17", "17.65", "15.00");
        addPosition(1, "L", day5, "15", "18.00", "15.00");
        addPosition(1, "L", day7, "13", "18.46", "15.00");
        purchase(1, 1, day3, {{"L", "20", false, "15.00"}});
        deliverProduct(1, "L", day3, 3);
        exitOf(1, 10, 1, day5, {{"L", "2", false, "15.00"}});
        exitOf(1, 10, 2, day7, {{"L", "2", false, "15.00"}});

        addProduct(1, "T", 1, "40", "7.50", "15.00");
        addOpening(1, "T", day5, "20", "15.00", "0"); // quantity, cost, average
        addPosition(1, "T", day5, "20", "0", "15.00");
        addPosition(1, "T", day7, "40", "7.50", "15.00");
        purchase(1, 2, day7, {{"T", "20", false, "15.00"}});

        addProduct(1, "B", 12, "1.08", "43.20", "24.00");
        addPosition(1, "B", day3, "2.06", "24.00", "24.00");
        addPosition(1, "B", day5, "1.10", "43.20", "24.00");
        addPosition(1, "B", day7, "1.08", "43.56", "24.00");
        purchase(1, 3, day3, {{"B", "2.06", false, "24.00"}});
        exitOf(1, 10, 3, day5, {{"B", "0.08", false, "24.00"}});
        adjustment(1, "B", day7, "S", "0.02");
        setAdjustmentCost("24.00");

        addProduct(2, "X", 1, "7", "3.00", "3.00");
        addPosition(2, "X", day5, "7", "3.00", "3.00");
        purchase(2, 4, day5, {{"X", "7", false, "3.00"}});
    }
    void TearDown() override
    {
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{&CONVLOG, &CONVPROG})
            while (file->useCount() > 0)
                FileUse::release(*file);
        StockFixture::TearDown();
    }

    void setAdjustmentCost(const char *cost)
    {
        FileUse::take(ACERTBAL);
        ACERTBAL.setRecordOrder();
        while (ACERTBAL.next()) {
            ACERTBAL.rec().PRECOCUSTO = d(cost);
            EXPECT_TRUE(ACERTBAL.put());
        }
        FileUse::release(ACERTBAL);
    }

    // Every one-time conversion of the program, as a start runs them.
    void convertAtStart()
    {
        stock::registerProcedures();
        QCoro::waitFor(RunOnceConversions());
    }

    QString logOf(const QString &name)
    {
        const QStringList lines = dump(CONVLOG, [] {
            const auto &l = CONVLOG.rec();
            return QStringLiteral("%1: %2 (%3)")
                .arg(l.NOME.clipped())
                .arg(qint64(l.REGISTROS))
                .arg(l.RESUMO.clipped());
        });
        for (const QString &line : lines)
            if (line.startsWith(name))
                return line;
        return {};
    }

    QStringList productsRows()
    {
        QStringList rows;
        for (const auto &[fil, code] : {std::pair(1, "B"), {1, "L"}, {1, "T"}, {2, "X"}}) {
            const auto row = product(quint32(fil), QString::fromLatin1(code));
            rows << QStringLiteral("%1/%2 %3 %4")
                        .arg(fil)
                        .arg(QString::fromLatin1(code), row.stock.toString(),
                             row.average.toString());
        }
        return rows;
    }

    const QStringList convertedPositions = {
        "1/B/80003 2.0600 24.00 24.00",  "1/B/80005 1.1000 43.20 24.00",
        "1/B/80007 1.0800 43.56 24.00",  "1/L/80003 17.0000 15.00 15.00",
        "1/L/80005 15.0000 15.00 15.00", "1/L/80007 13.0000 15.00 15.00",
        "1/T/80005 20.0000 15.00 15.00", "1/T/80007 40.0000 15.00 15.00",
        "2/X/80005 7.0000 3.00 3.00"};
    const QStringList convertedProducts = {"1/B 1.0800 43.56", "1/L 13.0000 15.00",
                                           "1/T 40.0000 15.00", "2/X 7.0000 3.00"};
};

TEST_F(AverageConversionTest, RecomputesDeliveriesAndTypedOpeningsAndGivesOneAverage)
{
    convertAtStart();
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
    EXPECT_EQ(positions(), convertedPositions);
    EXPECT_EQ(productsRows(), convertedProducts);
    // The typed opening now holds its cost price as its average.
    FileUse::take(ABERTURA);
    auto &abe = ABERTURA.rec();
    abe.clear();
    abe.CODIGOFILIAL = 1;
    abe.CODIGOPRODUTO = "T";
    abe.DATA = day5;
    ASSERT_TRUE(ABERTURA.get(abe.CHAVE_01));
    EXPECT_EQ(abe.PRECOCUSTOMEDIO.value(), d("15.00"));
    FileUse::release(ABERTURA);
    EXPECT_EQ(logOf(u"Custo médio"_qs),
              u"Custo médio único: entregas e aberturas: 3 (recalculados 2, alterados 3: 1/B "
              "1/L 1/T)"_qs);
}

// Afterwards a rebuild of each room over every day changes nothing; nor does the conversion
// run again whole, as after a stop halfway.
TEST_F(AverageConversionTest, ARebuildOrASecondRunChangesNothing)
{
    convertAtStart();
    const QStringList after = snapshot();
    for (const quint32 room : {1u, 2u}) {
        stock::BalanceRebuild run(room, rebuildBefore, rebuildAfter, work.path());
        ASSERT_TRUE(QCoro::waitFor(run.run()));
    }
    EXPECT_EQ(positions(), convertedPositions);
    EXPECT_EQ(productsRows(), convertedProducts);
    EXPECT_EQ(snapshot(), after);

    stock::AverageConversion again;
    std::vector<files::DataFile *> taken = again.files();
    taken.insert(taken.end(), {&CONVLOG, &CONVPROG});
    for (files::DataFile *file : taken)
        FileUse::take(*file);
    EXPECT_TRUE(QCoro::waitFor(again.work()));
    for (files::DataFile *file : taken)
        FileUse::release(*file);
    EXPECT_EQ(snapshot(), after);
    EXPECT_EQ(again.changed(), 0);
}

// The day sums it recomputes from failed in this start: the average conversion waits for
// the next one, where both run.
TEST_F(AverageConversionTest, DoesNotRunInAStartWhereTheDaySumsFailed)
{
    armedFault() = Fault{&POSESTOK, Fault::Update};
    convertAtStart();
    ASSERT_EQ(recorder.messages.size(), 1); // the day sums' failure alone
    EXPECT_TRUE(logOf(stock::DaySumsConversion::conversionName()).isEmpty());
    EXPECT_TRUE(logOf(stock::AverageConversion::conversionName()).isEmpty());

    armedFault() = Fault();
    convertAtStart();
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(positions(), convertedPositions);
    EXPECT_EQ(productsRows(), convertedProducts);
    EXPECT_FALSE(logOf(stock::AverageConversion::conversionName()).isEmpty());
}

// Another station's live run holds room 1: the start waits, its window saying so, with no
// message to answer, and converts once the room is free.
TEST_F(AverageConversionTest, ALiveRunOfAnotherStationMakesTheStartWait)
{
    auto other = std::make_unique<AnotherStationsRebuild>(1);
    ASSERT_TRUE(other->held());
    stock::registerProcedures();
    bool finished = false;
    [](bool &done) -> QCoro::Task<> {
        co_await RunOnceConversions();
        done = true;
    }(finished);
    const QString waiting = stock::RoomByRoomConversion::waitingText(1);
    const auto waitingShown = [&waiting] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *label = w->findChild<QLabel *>(QStringLiteral("?Aguarde")))
                if (label->isVisible() && label->text() == waiting)
                    return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(waitingShown, testing_patience::limit));
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
    other.reset();
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, testing_patience::limit));
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
    EXPECT_EQ(positions(), convertedPositions);
    EXPECT_EQ(productsRows(), convertedProducts);
    EXPECT_FALSE(logOf(stock::AverageConversion::conversionName()).isEmpty());
}

// An older folder with many products: while the conversion writes them, its window's
// counter moves (it stayed at 0 until the end), and a screenshot run catches it between
// 0 and the total.
TEST_F(AverageConversionTest, TheCounterMovesWhileTheProductsAreWritten)
{
    for (int i = 0; i < 120; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 3, 10, QChar(u'0'));
        addProduct(1, code, 1, "5", "2.00", "2.00");
        addPosition(1, code, day5, "5", "2.00", "2.00");
    }
    const qint64 total = 4 + 120;  // every product of the folder
    stock::rebuildSliceMillis = 0; // a batch a slice, the window drawn between them
    stock::rebuildTickInterval = 5;
    stock::registerProcedures();
    bool finished = false;
    [](bool &done) -> QCoro::Task<> {
        co_await RunOnceConversions();
        done = true;
    }(finished);
    const QString title =
        QStringLiteral("Conversão de Arquivos - ") + stock::AverageConversion::conversionName();
    QSet<qint64> seen;
    const QString screenshots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    bool shot = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *info = w->findChild<QLabel *>(QStringLiteral("?Informacao"));
                if (!info || !w->isVisible() || w->windowTitle() != title)
                    continue;
                const QStringList words = info->text().split(u' ');
                EXPECT_EQ(words.size(), 5) << qPrintable(info->text());
                if (words.size() != 5)
                    continue;
                EXPECT_EQ(words[4].toLongLong(), total);
                const qint64 n = words[2].toLongLong();
                seen.insert(n);
                if (!screenshots.isEmpty() && !shot && n > 0 && n < total) {
                    shot = true;
                    QTest::qWait(100);
                    w->grab().save(
                        QDir(screenshots).filePath(QStringLiteral("conversion-counter.png")));
                    // The whole screen: the gathering's window beside the counter.
                    if (QScreen *screen = QGuiApplication::primaryScreen())
                        screen->grabWindow(0).save(
                            QDir(screenshots)
                                .filePath(QStringLiteral("conversion-and-gathering.png")));
                }
            }
            return finished;
        },
        testing_patience::limit));
    stock::rebuildSliceMillis = 50;
    stock::rebuildTickInterval = 1;
    const bool between =
        std::any_of(seen.cbegin(), seen.cend(), [&](qint64 n) { return n > 0 && n < total; });
    EXPECT_TRUE(between) << "the counter went from 0 to the end unseen in between";
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
}

// The Cancela of a conversion's progress window says what it does; pressed, the
// conversion stops, says what became of the folder, and the start ends.
TEST_F(AverageConversionTest, CancelaSaysItEndsTheProgramAndDoesSo)
{
    stock::rebuildTickInterval = 200; // time to press it
    stock::registerProcedures();
    std::optional<bool> goesOn;
    [](std::optional<bool> &result) -> QCoro::Task<> {
        result = co_await RunOnceConversions();
    }(goesOn);
    QPushButton *cancel = nullptr;
    QLabel *second = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    if (auto *button = w->findChild<QPushButton *>(u"?PROGRESS:CANCEL"_qs)) {
                        cancel = button;
                        second = w->findChild<QLabel *>(u"?PROGRESS:USERSTRING2"_qs);
                    }
            return cancel != nullptr || goesOn.has_value();
        },
        testing_patience::limit));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), u"Cancela encerra o programa."_qs);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return goesOn.has_value(); }, testing_patience::limit));
    stock::rebuildTickInterval = 1;
    EXPECT_FALSE(*goesOn);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.front().text.contains(u"cancelada"_qs));
    EXPECT_TRUE(recorder.messages.front().text.endsWith(u"O programa será encerrado."_qs));
}

} // namespace
