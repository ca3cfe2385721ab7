/*
 * Paints a header in two rows: the upper half holds a band shared by neighbouring columns of one
 * group, the lower half the usual heading. Groups are kept by logical number, while a band is
 * worked out from the visual order at each painting, so it follows moved columns with no state to
 * update. Columns without a group use the full height.
 */
#include "platform/win/browse/GroupedHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace win {

GroupedHeader::GroupedHeader(const QStringList &groups, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_groups(groups)
{
    // A band's name is centred over all its columns, so any change repaints it whole.
    const auto repaint = [this] { viewport()->update(); };
    connect(this, &QHeaderView::sectionResized, this, repaint);
    connect(this, &QHeaderView::sectionMoved, this, repaint);
}

QString GroupedHeader::group(int logical) const
{
    return logical >= 0 && logical < m_groups.size() ? m_groups.at(logical) : QString();
}

std::pair<int, int> GroupedHeader::band(int logical) const
{
    const QString name = group(logical);
    int first = visualIndex(logical);
    int last = first;
    // A column without a group, or one the header does not know, is a band of its own.
    if (name.isEmpty() || first < 0)
        return {first, last};
    // The band grows over visual neighbours with the same name. With visual order "", A, A, B,
    // either A column gives {1, 2}; moving B between the two A columns splits them into two bands.
    while (first > 0 && group(logicalIndex(first - 1)) == name)
        --first;
    while (last + 1 < count() && group(logicalIndex(last + 1)) == name)
        ++last;
    return {first, last};
}

QSize GroupedHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() * 2);
    return size;
}

void GroupedHeader::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    const QString name = group(logical);
    if (name.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const QRect top(rect.left(), rect.top(), rect.width(), rect.height() / 2);
    // The lower part takes the odd pixel: a height of 41 splits into 20 and 21.
    const QRect bottom(rect.left(), top.bottom() + 1, rect.width(), rect.height() - top.height());

    // Each column paints its own slice of the band, so the slices join up.
    const auto [first, last] = band(logical);
    // Band positions are visual, but the header's geometry calls want logical numbers, hence the
    // conversion back.
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    QStyleOptionHeader option;
    initStyleOption(&option);
    // The style gets the whole band as its rectangle, so the name is centred over all the columns,
    // while the clip below lets only this column's share through.
    option.rect = QRect(left, top.top(), right - left, top.height());
    option.text = name;
    option.textAlignment = Qt::AlignCenter;
    option.section = logical;
    option.position = QStyleOptionHeader::Middle;
    painter->save();
    painter->setClipRect(top);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    painter->save();
    QHeaderView::paintSection(painter, bottom, logical);
    painter->restore();
}

} // namespace win
