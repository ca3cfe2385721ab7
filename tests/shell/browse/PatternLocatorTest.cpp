#include "PatternFixture.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

// The locators and thumbs of the browse options, on 1,000 representatives.
class PatternLocatorTest : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        addRepresentatives();
    }
    // The n-th name (from 0) that begins with `prefix`, in the name key's order.
    static QString nthWith(const QString &prefix, int n)
    {
        const QStringList names = namesInOrder();
        for (const QString &name : names)
            if (name.startsWith(prefix) && n-- == 0)
                return name;
        return {};
    }
    static void type(QWidget *to, const QString &keys)
    {
        for (QChar c : keys)
            QTest::keyClick(to, c.toLatin1());
    }
};

TEST_F(PatternLocatorTest, TheEntryLocatorTakesTheKeysTypedOnTheListAndLocatesOnEnter)
{
    removeRepresentative(250);
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    selectOrder(browse, 1);
    QLineEdit *entry = browse->locatorEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->objectName(), u"?REP:CODIGOREPRESENT");
    struct EntryCase
    {
        const char *typed;
        const char *highlighted; // code
    };
    const EntryCase cases[] = {
        {"500", "000500"},  {"250", "000251"}, // gone: the next higher code
        {"2000", "001003"},                    // past the last: the last page
        {"0", "001003"},                       // zero leaves the list where it is
        {"7", "000007"},
    };
    for (const EntryCase &c : cases) {
        browse->list()->setFocus();
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClick(browse->list(), typed.at(0).toLatin1()); // on the list ...
        ASSERT_TRUE(harness.waitFor([&] { return entry->hasFocus(); })) << c.typed;
        EXPECT_EQ(entry->text(), typed.left(1));
        type(entry, typed.mid(1)); // ... and on in the entry
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(highlighted(browse, 0), QLatin1String(c.highlighted)) << c.typed;
        if (typed != u"0") {
            EXPECT_TRUE(browse->list()->hasFocus()) << c.typed;
            EXPECT_EQ(entry->text(), QString()) << c.typed; // empty for the next search
        }
    }
    // The record located heads the page.
    EXPECT_EQ(browse->model().highlighted(), 0);
}

TEST_F(PatternLocatorTest, TheFirstLetterStepsThroughItsRecordsAndWraps)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    struct StepCase
    {
        char typed;
        QString highlighted;
    };
    // A case-sensitive key: "m" is not "M", and sorts after every capital.
    const StepCase cases[] = {
        {'M', nthWith(QStringLiteral("M"), 0)}, {'M', nthWith(QStringLiteral("M"), 1)},
        {'M', nthWith(QStringLiteral("M"), 2)}, {'m', QStringLiteral("mario")},
        {'m', QStringLiteral("marta")},         {'m', QStringLiteral("mel")},
        {'m', QStringLiteral("mario")}, // after the last: the first again
        {'Z', QStringLiteral("mario")}, // no "Z": the record that follows
        {'B', nthWith(QStringLiteral("B"), 0)},
    };
    for (const StepCase &c : cases) {
        QTest::keyClick(browse->list(), c.typed);
        EXPECT_EQ(highlighted(browse, 1), c.highlighted) << c.typed;
    }
}

TEST_F(PatternLocatorTest, AKeyThatIgnoresCaseComparesTheFirstLetterInUpperCase)
{
    int code = 0;
    for (const char *name : {"Alfa", "Carlos", "cecilia", "CIMA", "Delta"})
        addManufacturer(quint32(++code), QString::fromLatin1(name));
    win::BrowsePanel *browse = openBrowse(QStringLiteral("PesquisaPadraoFabricantes"));
    ASSERT_TRUE(browse);
    const std::pair<char, const char *> cases[] = {
        {'c', "Carlos"}, {'c', "cecilia"}, {'C', "CIMA"}, {'c', "Carlos"}, {'d', "Delta"}};
    for (const auto &[typed, name] : cases) {
        QTest::keyClick(browse->list(), typed);
        EXPECT_EQ(highlighted(browse, 1), QLatin1String(name)) << typed;
    }
}

TEST_F(PatternLocatorTest, TheIncrementalStringIsKeptPerOrderAndEmptiedWhenTheOrderIsChosen)
{
    for (const char *name : {"Alfa", "Beta", "Gama"})
        addManufacturer(quint32(name[0]), QString::fromLatin1(name));
    win::BrowsePanel *browse = openBrowse(QStringLiteral("PesquisaPadraoFabricantes"));
    ASSERT_TRUE(browse);
    selectOrder(browse, 1);
    type(browse->list(), QStringLiteral("gam"));
    EXPECT_EQ(highlighted(browse, 1), u"Gama");
    const struct
    {
        int backspaces;
        const char *text;
        const char *name;
    } steps[] = {{1, "ga", "Gama"}, {2, "", "Alfa"}, {1, "", "Alfa"}};
    for (const auto &step : steps) {
        for (int i = 0; i < step.backspaces; ++i)
            QTest::keyClick(browse->list(), Qt::Key_Backspace);
        EXPECT_EQ(browse->locatorText(), QLatin1String(step.text));
        EXPECT_EQ(highlighted(browse, 1), QLatin1String(step.name)) << step.text;
    }
    // 35 keys: the string holds the first 30, past every name.
    const QString long35 = QStringLiteral("g") + QString(34, u'z');
    type(browse->list(), long35);
    EXPECT_EQ(browse->locatorText(), long35.left(30));
    EXPECT_EQ(highlighted(browse, 1), u"Gama");
    // A move leaves this order's string alone; choosing the order again empties it.
    browse->scroll(Qt::Key_Up);
    EXPECT_EQ(highlighted(browse, 1), u"Beta");
    EXPECT_EQ(browse->locatorText(), long35.left(30));
    selectOrder(browse, 0);
    selectOrder(browse, 1);
    EXPECT_EQ(browse->locatorText(), QString());
}

TEST_F(PatternLocatorTest, ANumericIncrementalLocatorTakesTheValueAndAMoveClearsIt)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    selectOrder(browse, 2);
    const std::pair<const char *, const char *> cases[] = {
        {"1", "000001"}, {"2", "000012"}, {"3", "000123"}, {" ", "000123"}, {"x", "000123"}};
    for (const auto &[typed, code] : cases) {
        QTest::keyClicks(browse->list(), QLatin1String(typed));
        EXPECT_EQ(highlighted(browse, 0), QLatin1String(code)) << typed;
    }
    EXPECT_EQ(browse->locatorText(), u"123 x");
    browse->scroll(Qt::Key_Down); // this order's moves empty the string
    EXPECT_EQ(browse->locatorText(), QString());
    QTest::keyClicks(browse->list(), QStringLiteral("9"));
    EXPECT_EQ(highlighted(browse, 0), u"000009");
}

TEST_F(PatternLocatorTest, ALetterTabLocatesAsTheOrdersLocatorTakesIt)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    struct LetterCase
    {
        int order;
        QString highlighted; // name
        const char *entry;   // the entry locator's text; nullptr: none
    };
    const LetterCase cases[] = {
        {0, nthWith(QStringLiteral("D"), 0), nullptr}, // a text key: the letter
        {2, representativeName(1), nullptr},           // a numeric key: its value 0
        {1, representativeName(1), "D"},               // the entry gets the letter
    };
    for (const LetterCase &c : cases) {
        selectOrder(browse, c.order);
        browse->scroll(Qt::Key_End);
        clickTab(browse, QStringLiteral("?LocatorSheet"), 3); // "D"
        ASSERT_TRUE(harness.waitFor([&] { return highlighted(browse, 1) == c.highlighted; }))
            << c.order << " " << qPrintable(highlighted(browse, 1));
        if (c.entry) {
            EXPECT_EQ(browse->locatorEntry()->text(), QLatin1String(c.entry));
        }
        // Off the letter again, so the next click is a change.
        clickTab(browse, QStringLiteral("?LocatorSheet"), 0);
    }
}

TEST_F(PatternLocatorTest, AFixedThumbStandsInTheMiddleAndAtTheEndsAStepThumbFollowsTheKey)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    QScrollBar *thumb = browse->thumb();
    // 100 and 0 only when a move ran into an end.
    const std::pair<int, int> moves[] = {
        {Qt::Key_Down, 50}, {Qt::Key_PageDown, 50}, {Qt::Key_End, 100},
        {Qt::Key_Up, 50},   {Qt::Key_Down, 50},     {Qt::Key_Down, 100},
        {Qt::Key_Home, 0},  {Qt::Key_PageUp, 0},    {Qt::Key_PageDown, 50}};
    EXPECT_EQ(thumb->value(), 0);
    for (const auto &[key, value] : moves) {
        browse->scroll(key);
        EXPECT_EQ(thumb->value(), value) << key;
    }
    // A drag on the fixed thumb moves nothing but to the ends.
    const QString before = highlighted(browse, 0);
    auto drag = [&](int position) {
        thumb->setSliderDown(true);
        thumb->setSliderPosition(position);
        thumb->setSliderDown(false);
    };
    drag(40);
    EXPECT_EQ(highlighted(browse, 0), before);

    // The code order has an entry locator and a step thumb: a drag locates its step.
    selectOrder(browse, 1);
    const auto &steps = browse->model().thumbTable().steps();
    ASSERT_EQ(steps.size(), 100u);
    EXPECT_EQ(steps.front().toText(), u"1");
    EXPECT_EQ(steps.back().toText(), u"1003");
    for (int position : {30, 77}) {
        drag(position);
        EXPECT_EQ(highlighted(browse, 0).toInt(), steps[size_t(position - 1)].toText().toInt())
            << position;
        EXPECT_EQ(thumb->value(), position);
    }
    drag(1);
    EXPECT_EQ(highlighted(browse, 0), u"000001");
}
