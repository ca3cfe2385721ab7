#include "ui/ContentFit.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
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

} // namespace
