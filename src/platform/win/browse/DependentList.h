#pragma once

#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/BrowseModel.h"

#include <QWidget>

class QMenu;
class QScrollBar;
class QTableView;

namespace win {

class Window;

// A second list under a browse: the rows of another file whose leading key field
// equals a value of the browse's highlighted record (the declaration's one tab: its
// key, `rangeField` and `rangeValue`). It is filled again only when that value
// changes, pages like a browse, and its thumb shows only the two ends.
class DependentList : public QWidget
{
    Q_OBJECT

public:
    // `keyColumn`: the column whose text a typed character is matched against;
    // columns of width 0 are read but not shown.
    DependentList(const BrowseDeclaration &declaration, int keyColumn, Window &host,
                  QWidget *parent = nullptr);
    ~DependentList() override;

    // The user's column layout: restored when the window opens, stored when it closes.
    void restoreFormat();
    void storeFormat();

    // Fills the list again when the followed value differs from the last fill's.
    void follow();
    // Fills it again from the start (a refresh: rows written meanwhile show).
    void refill();

    BrowseModel &model() { return *m_model; }
    QTableView *list() const { return m_list; }
    QScrollBar *thumb() const { return m_thumb; }
    QMenu *popup() const { return m_popup; }
    // Times the list was filled, for the tests of when it refills.
    int fills() const { return m_fills; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void synchronise();
    void typed(const QString &text);
    void scroll(int key);

    const BrowseDeclaration &m_declaration;
    int m_keyColumn;
    Window &m_host;
    BrowseModel *m_model;
    QTableView *m_list = nullptr;
    QScrollBar *m_thumb = nullptr;
    QMenu *m_popup = nullptr;
    files::expr::Value m_followed;
    bool m_filled = false;
    bool m_synchronising = false;
    int m_fills = 0;
};

} // namespace win
