#include "ui/ContentFit.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ui::ContentFit;

namespace {

// A window of the frame as the program opens it: an MDI child at the area's default size,
// its controls made before it shows.
struct Child
{
    Child(int areaWidth, int areaHeight)
    {
        area.resize(areaWidth, areaHeight);
        area.show();
        window = new QWidget;
    }
    void open()
    {
        sub = area.addSubWindow(window);
        sub->resize(160, 90);
        sub->show();
    }
    QMdiArea area;
    QWidget *window = nullptr;
    QMdiSubWindow *sub = nullptr;
};

TEST(ContentFit, LabelsFilledAfterOpeningShowWhole)
{
    Child c(1000, 700);
    c.window->setWindowTitle(QStringLiteral("Usuário"));
    auto *grid = new QGridLayout(c.window);
    auto *date = new QLabel(c.window);
    grid->addWidget(date, 0, 0);
    c.open();
    date->setText(QStringLiteral("Terça, 15/12/2026 - 10:42")); // the first refresh
    EXPECT_TRUE(ContentFit::grow(c.window));
    EXPECT_GE(date->width(), date->sizeHint().width());
    // The title bar has room for its whole text.
    EXPECT_GE(c.sub->width(), c.window->fontMetrics().horizontalAdvance(c.window->windowTitle()));
    EXPECT_FALSE(ContentFit::grow(c.window)) << "a fitting window stays as it is";
}

TEST(ContentFit, AListShowsAllItsColumnsWithinTheArea)
{
    const struct
    {
        int areaWidth;
        bool allColumns;
    } cases[] = {{1200, true}, {500, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.areaWidth);
        Child c(k.areaWidth, 600);
        auto *layout = new QVBoxLayout(c.window);
        auto *list = new QTreeView(c.window);
        auto *model = new QStandardItemModel(3, 8, list);
        list->setModel(model);
        for (int column = 0; column < 8; ++column)
            list->header()->resizeSection(column, 90);
        layout->addWidget(list);
        c.open();
        ContentFit::grow(c.window);
        const int columns = list->header()->length();
        EXPECT_EQ(list->viewport()->width() >= columns, k.allColumns);
        EXPECT_LE(c.sub->width(), k.areaWidth) << "never wider than the frame's area";
    }
}

TEST(ContentFit, FixedOrLargeWindowsKeepTheirSize)
{
    Child c(1000, 700);
    auto *layout = new QVBoxLayout(c.window);
    layout->addWidget(new QLabel(QStringLiteral("Curto"), c.window));
    c.open();
    c.sub->resize(600, 400);
    EXPECT_FALSE(ContentFit::grow(c.window));
    EXPECT_EQ(c.sub->size(), QSize(600, 400));

    Child fixed(1000, 700);
    auto *text = new QLabel(QString(80, u'x'), fixed.window);
    text->move(0, 0);
    fixed.window->setFixedSize(100, 40);
    fixed.open();
    EXPECT_FALSE(ContentFit::grow(fixed.window));
    EXPECT_EQ(fixed.window->size(), QSize(100, 40));
}

// A window just wide enough to show its lists' columns is not grown, however often it is
// fitted (at every opening): a last column stretched over the rest of its list asks for no
// scroll bar's room (it gives way to the bar), nor does a list that never shows one (its
// thumb beside it). Counted, they grew the window at each opening.
TEST(ContentFit, AWindowShowingItsColumnsIsNotGrown)
{
    const struct
    {
        const char *list;
        bool tree, stretched, barShown;
    } cases[] = {{"tree, last column stretched", true, true, false},
                 {"table, last column stretched, own thumb", false, true, false},
                 {"table, own thumb", false, false, false},
                 {"table, last column stretched, scroll bar shown", false, true, true}};
    constexpr int columns = 6, columnWidth = 110;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.list);
        Child c(1200, 600);
        auto *layout = new QVBoxLayout(c.window);
        auto *model = new QStandardItemModel(k.barShown ? 40 : 3, columns, c.window);
        QAbstractItemView *list = nullptr;
        QHeaderView *header = nullptr;
        if (k.tree) {
            auto *tree = new QTreeView(c.window);
            tree->setModel(model);
            header = tree->header();
            list = tree;
        } else {
            auto *table = new QTableView(c.window);
            table->setModel(model);
            table->verticalHeader()->hide();
            header = table->horizontalHeader();
            list = table;
        }
        header->setStretchLastSection(k.stretched);
        if (!k.barShown)
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int column = 0; column < columns; ++column)
            header->resizeSection(column, columnWidth);
        layout->addWidget(list);
        c.open();
        // Just wide enough: the columns fill the list's rows. High enough for the rest.
        c.sub->resize(c.sub->width() + columns * columnWidth - list->viewport()->width(), 400);
        ASSERT_EQ(list->viewport()->width(), columns * columnWidth);
        ASSERT_TRUE(QTest::qWaitFor([&] { return header->length() == columns * columnWidth; }));
        ASSERT_EQ(list->verticalScrollBar()->isVisible(), k.barShown);
        const int width = c.sub->width();
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            EXPECT_FALSE(ContentFit::grow(c.window));
            EXPECT_EQ(c.sub->width(), width);
        }
    }
}

} // namespace
