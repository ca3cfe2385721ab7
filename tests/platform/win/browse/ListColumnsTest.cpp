#include "platform/win/browse/ListColumns.h"
#include "platform/rt/Ini.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/browse/ListFormat.h"

#include "TempFolderTest.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

win::BrowseColumn column(const char *header, const char *picture, int width)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    return c;
}

// A list over a model of texts, one column a declared column.
struct List
{
    win::BrowseDeclaration declaration;
    QStandardItemModel model;
    QTableView view;

    explicit List(std::vector<win::BrowseColumn> columns)
    {
        declaration.columns = std::move(columns);
        model.setColumnCount(int(declaration.columns.size()));
        QStringList headers;
        for (const win::BrowseColumn &c : declaration.columns)
            headers << c.header;
        model.setHorizontalHeaderLabels(headers);
        view.setModel(&model);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        view.setFont(font);
        win::sizeListColumns(&view, declaration);
    }
    void addRow(const QStringList &texts)
    {
        QList<QStandardItem *> row;
        for (const QString &text : texts)
            row << new QStandardItem(text);
        model.appendRow(row);
    }
    int width(int column) const { return view.columnWidth(column); }
    // What a text takes drawn in the list, with the cell's margins.
    int drawn(const QString &text) const { return view.fontMetrics().horizontalAdvance(text) + 6; }
};

} // namespace

// A column opens at its declared width; a text column declared wide enough for its whole
// field holds the field's longest value, and a date or time always shows whole.
TEST(ListColumns, OpenAtTheirDeclaredWidthsWideningOnlyForAWholeField)
{
    const struct
    {
        const char *picture;
        int width;
        const char *longest; // shown whole; empty: the column stays at its width
    } cases[] = {
        {"@s255", 414, ""},               // a file name: part of it, by design
        {"@s50", 232, ""},                // a product name
        {"@s33", 180, ""},                // a label's name
        {"@n-15.`2", 92, ""},             // a cost
        {"@n13..2", 90, ""},              // a critical point
        {"@s15", 100, "CadastraFornecA"}, // a product code, sized for its whole field
        {"@s14", 100, "CadastraFornec"},  // a procedure name
        {"@d06", 40, "28/12/2026"},       // a date given too little
        {"@t4", 30, "23:59:59"},          // a time as well
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        List list({column("N", c.picture, c.width)});
        const QString longest = QString::fromLatin1(c.longest);
        if (longest.isEmpty())
            EXPECT_EQ(list.width(0), c.width);
        else
            EXPECT_GE(list.width(0), std::max(c.width, list.drawn(longest)));
    }
}

// As the rows come, a value wider than its picture (a six-digit certificate under "@n05")
// widens its column to show whole; so does any value of a column sized for its whole
// field (a code in capitals). A long name in a column the Part gives part of it stays cut.
TEST(ListColumns, GrowOnlyForValuesThatShowWhole)
{
    List list(
        {column("CA", "@n05", 36), column("Produto:", "@s15", 100), column("Nome:", "@s50", 232)});
    const QString capitals = QStringLiteral("WWWWWWWWWWWWWWW");
    const QString name = QStringLiteral("W").repeated(50);
    list.addRow({QStringLiteral("12345"), QStringLiteral("alc-gel-0000005"), name});
    EXPECT_EQ(list.width(0), 36);
    EXPECT_EQ(list.width(2), 232);

    list.addRow({QStringLiteral("123456"), capitals, name});
    EXPECT_GE(list.width(0), list.drawn(QStringLiteral("123456")));
    EXPECT_GE(list.width(1), list.drawn(capitals));
    EXPECT_EQ(list.width(2), 232);
}

// A chosen font scales each column from its own width: one grown for its heading at the
// designed font is as wide as the heading at the new one, not the old heading scaled.
TEST(ListColumns, AChosenFontScalesTheirOwnWidthsAndMeasuresHeadingsAgain)
{
    List list({column("Status de compressão", "@n1", 90), column("ID", "@n8", 60)});
    const QSizeF designed = win::characterCell(list.view.font());
    ASSERT_GT(list.width(0), 90);

    QFont larger(QStringLiteral("DejaVu Sans"));
    larger.setPointSize(14);
    list.view.setFont(larger);
    const double fx = win::characterCell(larger).width() / designed.width();
    ASSERT_GT(fx, 1.3);
    EXPECT_NEAR(list.width(1), 60 * fx, 1);
    const int heading = list.view.horizontalHeader()->sectionSizeHint(0);
    EXPECT_GE(list.width(0), heading);
    EXPECT_LE(list.width(0), std::max(heading, int(std::lround(90 * fx))) + 1);
}

class StretchedListFormat : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        rt::IniLocations::setUserFolder(folder());
        rt::IniLocations::setWorkingFolder(folder());
    }
    // A stock-room list: its last declared column read, never shown, so the one before it
    // stretches over the rest of the list.
    static std::vector<win::BrowseColumn> rooms()
    {
        win::BrowseColumn hidden = column("", "@n06", 0);
        hidden.hidden = true;
        return {column("Trevolandime:", "@n03", 80), hidden};
    }
};

// The stretched column's stored width is its own, and a stretch stored before is not
// brought back: the list opens without scrolling over blank space.
TEST_F(StretchedListFormat, StoresItsOwnWidthAndOpensInsideTheList)
{
    List list(rooms());
    list.declaration.procedure = QStringLiteral("PesquisaVendas");
    list.declaration.listName = QStringLiteral("List:2");
    list.declaration.iniNumber = 11;
    list.view.horizontalHeader()->setStretchLastSection(true);
    list.view.resize(700, 200);
    list.view.show();
    ASSERT_EQ(win::stretchedColumn(list.view.horizontalHeader()), 0);
    ASSERT_GT(list.width(0), 600);

    win::ListFormat format(list.declaration, list.view.horizontalHeader());
    format.restore(); // records the designed layout
    format.store();
    EXPECT_EQ(rt::getIni(QStringLiteral("Preferences"), format.key(), QString(),
                         QStringLiteral("GALVERO.INI")),
              QStringLiteral("0:80,1:0"));

    // As an earlier version stored it.
    rt::putIni(QStringLiteral("Preferences"), format.key(), QStringLiteral("0:703,1:0"),
               QStringLiteral("GALVERO.INI"));
    List again(rooms());
    again.declaration = list.declaration;
    again.view.horizontalHeader()->setStretchLastSection(true);
    again.view.resize(300, 200);
    again.view.show();
    win::ListFormat(again.declaration, again.view.horizontalHeader()).restore();
    QApplication::processEvents();
    EXPECT_LE(again.view.horizontalHeader()->length(), again.view.viewport()->width());
}
