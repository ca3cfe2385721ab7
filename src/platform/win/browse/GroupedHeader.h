#pragma once

#include <QHeaderView>
#include <QStringList>

namespace win {

// A list header with a second row above the columns' names: neighbouring columns
// of one group share a band with the group's name ("Papel" over "Largura" and
// "Altura"), also after the user moved or resized them.
class GroupedHeader : public QHeaderView
{
    Q_OBJECT

public:
    // The group of each column, by its logical number; empty: the column has none.
    GroupedHeader(const QStringList &groups, QWidget *parent);

    QString group(int logical) const;
    // The visual positions of the first and last columns of the band over a column.
    std::pair<int, int> band(int logical) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override;

private:
    QStringList m_groups;
};

} // namespace win
