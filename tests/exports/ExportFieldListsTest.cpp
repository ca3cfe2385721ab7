/*
 * Exercises the pair of field lists behind the export choice: marking, adding, removing, moving
 * and formatting rows. Tests write a list as a short string such as "A B* C", run one operation
 * and turn the result back into the same notation to compare it. Row numbers start at 1, and 0
 * stands for no highlighted row or no anchor. Several operations also report which list should
 * take the focus, and that is checked with the rows.
 */
#include "exports/ExportFieldLists.h"

#include <QStringList>
#include <gtest/gtest.h>

using exports::ExportFieldList;
using exports::ExportFieldLists;
using exports::ExportFieldRow;
using Focus = exports::ExportFieldLists::Focus;

namespace {

// Rows named by letters; a '*' after a letter marks the row.
ExportFieldList listOf(const QString &rows, int highlighted = 0, int anchor = 0)
{
    // Empty parts are skipped, so an empty string gives a list without rows. Every row starts with
    // the picture @s10, which makes a later change of picture visible.
    ExportFieldList list;
    for (const QString &name : rows.split(u' ', Qt::SkipEmptyParts)) {
        ExportFieldRow row;
        row.field = QString(name).remove(u'*');
        row.picture = QStringLiteral("@s10");
        row.mark(name.endsWith(u'*'));
        list.rows.push_back(row);
    }
    list.highlighted = highlighted;
    list.anchor = anchor;
    return list;
}

QString shown(const ExportFieldList &list)
{
    QStringList names;
    for (const ExportFieldRow &row : list.rows) {
        // Each row holds its mark twice, and the two copies must agree. Checking it here covers
        // every test that prints a list.
        EXPECT_EQ(row.listMark, row.realMark) << qPrintable(row.field);
        names << row.field + (row.realMark ? QStringLiteral("*") : QString());
    }
    return names.join(u' ');
}

} // namespace

TEST(ExportFieldListsTest, RemoveDeletesTheMarkedRowsAndTheHighlightFollows)
{
    // The new highlight is the old one less the rows removed at or above it, but at least 1 while
    // rows remain. In the first case 3 - 2 gives 1; in the fourth 2 - 2 gives 0, which is raised
    // to 1. An emptied list ends at 0.
    struct RemoveCase
    {
        const char *before;
        int highlighted;
        const char *after;
        int highlightedAfter;
        Focus focus;
    } cases[] = {
        {"A B* C* D", 3, "A D", 1, Focus::ExportFields},
        {"A B* C D", 4, "A C D", 3, Focus::ExportFields},
        {"A B C D", 2, "A B C D", 2, Focus::ExportFields}, // nothing marked: back where it was
        {"A* B* C D", 2, "C D", 1, Focus::ExportFields},   // the row and all above it gone
        {"A* B* C* D*", 3, "", 0, Focus::AllFields},       // the all-fields list takes the focus
        {"A B* C D", 0, "A C D", 1, Focus::ExportFields},  // none highlighted
    };
    for (const RemoveCase &c : cases) {
        ExportFieldLists lists;
        lists.exported = listOf(QString::fromLatin1(c.before), c.highlighted);
        EXPECT_EQ(lists.RemoveCampos(), c.focus) << c.before;
        // Marks are stripped before comparing, so these cases do not settle which rows are marked
        // after a removal.
        EXPECT_EQ(shown(lists.exported).remove(u'*'), QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(lists.exported.highlighted, c.highlightedAfter) << c.before;
    }
}

TEST(ExportFieldListsTest, AddAppendsMarkedFieldsInTableOrderOnce)
{
    ExportFieldLists lists;
    lists.all = listOf(QStringLiteral("A B* C D*"), 1, 1);
    EXPECT_EQ(lists.IncluiCampos(), Focus::ExportFields);
    EXPECT_EQ(shown(lists.exported), QStringLiteral("B* D*")); // arriving marked
    EXPECT_EQ(lists.exported.highlighted, 1);

    // A chosen field is only marked again and keeps the picture the user gave it.
    lists.exported.row(1).picture = QStringLiteral("@n5");
    // Unmarked first, so that the mark seen on D after the second add would differ from one newly
    // set if D were touched. Only the mark changes; the row keeps its place.
    lists.exported.row(1).mark(false);
    // Set to 2 to show that adding to a filled list leaves the highlight alone, whereas the first
    // add to the empty list moved it from 0 to 1.
    lists.exported.highlighted = 2;
    lists.all = listOf(QStringLiteral("A* B* C D"), 2, 2);
    lists.IncluiCampos();
    // Table order holds within one add only: A precedes B in the table but is appended after the
    // rows already chosen.
    EXPECT_EQ(shown(lists.exported), QStringLiteral("B* D* A*"));
    EXPECT_EQ(lists.exported.row(1).picture, QStringLiteral("@n5"));
    EXPECT_EQ(lists.exported.highlighted, 2);
    EXPECT_EQ(shown(lists.all), QStringLiteral("A* B* C D")); // the left marks stay

    // A highlight without a mark adds nothing, and the focus stays on the list of all fields.
    ExportFieldLists none;
    none.all = listOf(QStringLiteral("A B"), 1, 1);
    EXPECT_EQ(none.IncluiCampos(), Focus::AllFields);
    EXPECT_TRUE(none.exported.rows.empty());
}

TEST(ExportFieldListsTest, MarkingOperations)
{
    // A range marks the rows between anchor and current row and unmarks the rest, keeping the
    // anchor so that the next range starts from the same row. Click and toggle move the anchor to
    // the current row. With anchor 6 and current row 2 in a list of four, rows 2 to 4 are marked
    // and the anchor stays 6.
    struct MarkCase
    {
        const char *what;
        const char *before;
        int current;
        int anchor;
        exports::ListGesture gesture;
        const char *after;
        int anchorAfter;
    } cases[] = {
        {"a fresh list: Shift on row 4 marks from row 1", "A B C D E", 4, 1,
         exports::ListGesture::Range, "A* B* C* D* E", 1},
        {"the range runs either way", "A* B C D E", 2, 5, exports::ListGesture::Range,
         "A B* C* D* E*", 5},
        {"an anchor past the end runs to the last row", "A B C D", 2, 6,
         exports::ListGesture::Range, "A B* C* D*", 6},
        {"no anchor: a range is a plain click", "A* B C", 3, 0, exports::ListGesture::Range,
         "A B C*", 3},
        {"a range of one row", "A* B C*", 2, 2, exports::ListGesture::Range, "A B* C", 2},
        {"a click unmarks every other row", "A* B C*", 2, 1, exports::ListGesture::Click, "A B* C",
         2},
        {"a toggle turns one row over", "A* B C*", 3, 1, exports::ListGesture::Toggle, "A* B C", 3},
        {"other keys change nothing", "A* B C", 2, 1, exports::ListGesture::Other, "A* B C", 1},
    };
    for (const MarkCase &c : cases) {
        ExportFieldList list = listOf(QString::fromLatin1(c.before), c.current, c.anchor);
        exports::applyGesture(list, c.gesture);
        EXPECT_EQ(shown(list), QString::fromLatin1(c.after)) << c.what;
        EXPECT_EQ(list.anchor, c.anchorAfter) << c.what;
    }
}

TEST(ExportFieldListsTest, UpAndDownMoveTheHighlightedRowOnly)
{
    // The highlighted row trades places with its neighbour and takes its mark and the highlight
    // along. Moving row 3 of "A B* C* D" up gives "A C* B* D" with highlight 2; B is marked too
    // but is not moved as part of a group. At either end, or with no highlight, nothing changes.
    struct MoveCase
    {
        bool up;
        int highlighted;
        const char *after;
        int highlightedAfter;
    } cases[] = {
        {true, 3, "A C* B* D", 2},  {false, 2, "A C* B* D", 3}, {true, 1, "A B* C* D", 1},
        {false, 4, "A B* C* D", 4}, {true, 0, "A B* C* D", 0},
    };
    for (const MoveCase &c : cases) {
        ExportFieldLists lists;
        lists.exported = listOf(QStringLiteral("A B* C* D"), c.highlighted);
        c.up ? lists.SobeCampo() : lists.DesceCampo();
        EXPECT_EQ(shown(lists.exported), QString::fromLatin1(c.after)) << c.highlighted;
        EXPECT_EQ(lists.exported.highlighted, c.highlightedAfter) << c.highlighted;
    }
}

TEST(ExportFieldListsTest, TheFormatBoxShowsTheKindOfTheHighlightedField)
{
    const std::pair<const char *, const char *> kinds[] = {{"@S40", "Alfa-num"},
                                                           {"@s40", "Alfa-num"},
                                                           {"@n-15..2", "Numérico"},
                                                           {"@D06", "@D06"},
                                                           {"@p#####.###p", "@p#####.###p"}};
    for (const auto &[picture, text] : kinds) {
        ExportFieldLists lists;
        // Row 1 keeps @s10, so reading the wrong row would show "Alfa-num" and fail the numeric
        // and date cases.
        lists.exported = listOf(QStringLiteral("A B"), 2);
        lists.exported.row(2).picture = QString::fromLatin1(picture);
        lists.MostraTipoCampo();
        // The expected text holds an accented letter in UTF-8, so it cannot be read as Latin-1
        // like the picture.
        EXPECT_EQ(lists.formatText, QString::fromUtf8(text)) << picture;
    }
    ExportFieldLists lists;
    lists.formatText = QStringLiteral("Numérico");
    lists.MostraTipoCampo(); // an empty list keeps the text
    EXPECT_EQ(lists.formatText, QStringLiteral("Numérico"));
    lists.exported = listOf(QStringLiteral("A"), 0);
    lists.MostraTipoCampo(); // so does a list with no highlight
    EXPECT_EQ(lists.formatText, QStringLiteral("Numérico"));
}

TEST(ExportFieldListsTest, FormatAsksOnlyForAHighlightedRowAndABlankChangesNothing)
{
    ExportFieldLists lists;
    // Starts at the other value, so the change made through the reference is visible. The next
    // call likewise has to turn AllFields back into ExportFields.
    Focus focus = Focus::ExportFields;
    EXPECT_EQ(lists.rowToFormat(focus), 0);
    EXPECT_EQ(focus, Focus::AllFields);

    lists.exported = listOf(QStringLiteral("A B"), 0);
    EXPECT_EQ(lists.rowToFormat(focus), 0); // row 1 highlighted, no window
    EXPECT_EQ(focus, Focus::ExportFields);
    EXPECT_EQ(lists.exported.highlighted, 1);

    lists.exported.highlighted = 2;
    const int row = lists.rowToFormat(focus);
    EXPECT_EQ(row, 2);
    lists.AlteraFormato(row, QStringLiteral("   "));
    EXPECT_EQ(lists.exported.row(2).picture, QStringLiteral("@s10"));
    lists.AlteraFormato(row, QStringLiteral("@D06"));
    EXPECT_EQ(lists.exported.row(2).picture, QStringLiteral("@D06"));
    // A changed picture also refreshes the format box, without a separate call to MostraTipoCampo.
    EXPECT_EQ(lists.formatText, QStringLiteral("@D06"));
}
