#pragma once

#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/BrowseModel.h"

#include <QWidget>

class QMenu;
class QScrollBar;
class QTabBar;
class QTableView;

namespace win {

class Window;

// A second list under a browse: the rows of another file whose leading key field
// equals a value of the browse's highlighted record (the declaration's one tab: its
// key, `rangeField` and `rangeValue`). It is filled again only when that value
// changes, pages like a browse, and its thumb shows only the two ends. With
// `alphabetTab` 0 it has a letter strip; with a step locator on its tab a typed
// character steps through the rows that begin with it.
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
    void storeFormat(); // and the strip's letter
    // The strip's stored letter, chosen as if by the user (after the first fill).
    void restoreLetter();

    // The list reads its file without leaving its rows in the context's record buffer:
    // whatever a caller on the same context holds there is given back after each read.
    void setKeepsBuffer(bool keep) { m_keepsBuffer = keep; }
    // Off: the arrows, pages, Home and End go to the window's main list even from here
    // (a browse whose keys move its main list wherever the keyboard is).
    void setTakesOwnArrows(bool takes) { m_takesOwnArrows = takes; }

    // Fills the list again when the followed value differs from the last fill's.
    void follow();
    // Fills it again from the start (a refresh: rows written meanwhile show).
    void refill();
    // Locates the list again on its highlighted row's key (rows written meanwhile show).
    void relocate();
    // Fills the page again around the record at this position (0: the highlighted one),
    // as after a form stored it.
    void rebuildAround(qint64 position);
    // Reads the highlighted record again, watched. False when it is gone.
    bool regetHighlighted();
    // No rows, nothing read: the record it follows is not there.
    void empty();

    BrowseModel &model() { return *m_model; }
    QTableView *list() const { return m_list; }
    QScrollBar *thumb() const { return m_thumb; }
    QMenu *popup() const { return m_popup; }
    QTabBar *letters() const { return m_letters; }
    // Times the list was filled, for the tests of when it refills.
    int fills() const { return m_fills; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class KeptBuffer;
    void synchronise();
    void typed(const QString &text);
    void scroll(int key);
    void selectLetter(int letter);
    void locate(const files::expr::Value &value);

    const BrowseDeclaration &m_declaration;
    int m_keyColumn;
    Window &m_host;
    BrowseModel *m_model;
    QTableView *m_list = nullptr;
    QScrollBar *m_thumb = nullptr;
    QMenu *m_popup = nullptr;
    QTabBar *m_letters = nullptr;
    files::expr::Value m_followed;
    bool m_keepsBuffer = false;
    bool m_takesOwnArrows = true;
    bool m_filled = false;
    bool m_synchronising = false;
    int m_fills = 0;
};

} // namespace win
