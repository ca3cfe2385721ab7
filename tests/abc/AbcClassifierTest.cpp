#include "abc/AbcClassifier.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Products P1, P2, … whose values are the given numbers (cost x average cost 1).
std::vector<abc::AbcEntry> valued(const std::vector<const char *> &values)
{
    std::vector<abc::AbcEntry> entries;
    int n = 0;
    for (const char *v : values) {
        abc::AbcEntry e;
        e.stockRoom = 1;
        e.product = QStringLiteral("P%1").arg(++n);
        e.cost = rt::Decimal::parse(QString::fromLatin1(v)).value();
        e.averageCost = 1;
        entries.push_back(e);
    }
    return entries;
}

// "A:60 A:20 B:12 …" in the classified order.
QString described(const std::vector<abc::AbcEntry> &entries)
{
    QStringList parts;
    for (const abc::AbcEntry &e : entries)
        parts << QString(e.abcClass) + u':' + e.percent.toString(2);
    return parts.join(u' ');
}

TEST(AbcClassifierTest, SharesFallIntoTheirClassesByTheRoomLeftBeforeEachLimit)
{
    struct AbcCase
    {
        std::vector<const char *> values;
        const char *classes;
    };
    const AbcCase cases[] = {
        {{"60", "20", "12", "5", "3"}, "A:60.00 A:20.00 B:12.00 B:5.00 C:3.00"},
        // The 8 stays out of A: the room of 4 equals its overshoot of 4.
        {{"76", "8", "6", "5", "5"}, "A:76.00 B:8.00 B:6.00 C:5.00 C:5.00"},
        {{"50", "25", "10", "8", "4", "3"}, "A:50.00 A:25.00 B:10.00 B:8.00 C:4.00 C:3.00"},
        {{"70", "15", "10", "5"}, "A:70.00 A:15.00 B:10.00 B:5.00"}, // B reaches 15 exactly
        {{"42"}, "A:100.00"},
        {{"90", "1", "9"}, "A:90.00 B:9.00 B:1.00"}, // the next after a lone A is B
        {{"3", "60", "5", "12", "20"}, "A:60.00 A:20.00 B:12.00 B:5.00 C:3.00"}, // sorted
        {{"0", "0", "0"}, "A:0.00 A:0.00 A:0.00"}, // no value: every share 0
        {{}, ""},
    };
    for (const AbcCase &c : cases) {
        std::vector<abc::AbcEntry> entries = valued(c.values);
        abc::classify(entries);
        EXPECT_EQ(described(entries), QLatin1String(c.classes)) << c.classes;
    }
}

TEST(AbcClassifierTest, ValuesAreThePricesMultipliedAndSharesKeepTwoPlaces)
{
    struct ValueCase
    {
        const char *cost, *average, *value;
    };
    const ValueCase cases[] = {
        {"10.00", "8.00", "80.00"},
        {"1.25", "1.25", "1.56"}, // 1.5625 rounds up
        {"0.05", "0.10", "0.01"},
        {"0", "7.50", "0.00"},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(abc::abcValue(rt::Decimal::parse(QString::fromLatin1(c.cost)).value(),
                                rt::Decimal::parse(QString::fromLatin1(c.average)).value())
                      .toString(2),
                  QLatin1String(c.value))
            << c.cost << " x " << c.average;

    // Thirds of the total: 33.33 each; the third brings S to 99.99, out of A, and
    // opens B alone.
    std::vector<abc::AbcEntry> thirds = valued({"1", "1", "1"});
    abc::classify(thirds);
    EXPECT_EQ(described(thirds), u"A:33.33 A:33.33 B:33.33");
    // 2/3 = 66.666... rounds half away from zero to 66.67.
    std::vector<abc::AbcEntry> twoThirds = valued({"2", "1"});
    abc::classify(twoThirds);
    EXPECT_EQ(described(twoThirds), u"A:66.67 B:33.33");
}

TEST(AbcClassifierTest, EqualValuesGoInProductCodeOrder)
{
    std::vector<abc::AbcEntry> entries = valued({"5", "80", "5", "10"});
    entries[0].product = QStringLiteral("Z9");
    entries[2].product = QStringLiteral("A1");
    abc::classify(entries);
    QStringList order;
    for (const abc::AbcEntry &e : entries)
        order << e.product + u'=' + e.abcClass;
    EXPECT_EQ(order.join(u' '), u"P2=A P4=B A1=B Z9=C");
}

} // namespace
