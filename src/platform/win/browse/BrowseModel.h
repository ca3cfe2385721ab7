#pragma once

#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/Picture.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/BrowseThumb.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace win {

// The page of a browse: only the rows that fit the list, filled either way through a
// view of the file by keyset paging. Runs in the context of its browse (the view
// loads that context's record buffer).
class BrowseModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    BrowseModel(const BrowseDeclaration &declaration, QObject *parent = nullptr);
    const BrowseDeclaration &declaration() const { return m_declaration; }
    ~BrowseModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setPageRows(int rows);
    int pageRows() const { return m_pageRows; }

    // Sets the tab's order, range and filter up and opens the view (the file must be
    // open), then shows the top, or the page that starts at the record at `at` when it
    // is in this order's view. False: the view could not be opened (warning 36; the
    // page stays empty).
    bool setTab(int tab, qint64 at = 0);
    // The filtered switch: only the records the declaration's tag filter passes. The
    // page starts again at the first of them at or after `key` (the top when none).
    void setFiltered(bool on, const std::optional<files::expr::Value> &key = {});
    bool filtered() const { return m_filtered; }
    int tab() const { return m_tab; }
    bool openView();
    void closeView();
    bool isViewOpen() const { return m_view && m_view->isOpen(); }

    void top();
    void bottom();
    void rowDown();
    void rowUp();
    void pageDown();
    void pageUp();
    // One of the moves above by its key (Qt::Key_Down, _Up, _PageDown, _PageUp, _Home,
    // _End); false for any other key.
    bool move(int key);
    // Empties the page and fills it again around a record: the written one, or the
    // highlighted one (0: keep the page where it was).
    void rebuild(qint64 written = 0);
    // Goes to the first record at or after the value of the tab's locator field.
    void locate(const files::expr::Value &value);
    // Goes to the first record at or after these values of the order's leading fields
    // (a locator of several entries).
    void locateStart(const std::vector<files::expr::Value> &values);
    void removeHighlighted();
    // No rows and a cleared record buffer: what a list shows when what it follows has
    // no record (nothing is read).
    void empty();
    // A blank row at `row` (an insert edited in the list), highlighted; gone at the next
    // fill. Gives the row.
    int insertBlankRow(int row);

    int highlighted() const { return m_highlighted; }
    void setHighlighted(int row); // copies the row's values into the record buffer
    qint64 positionAt(int row) const;
    QString textAt(int row, int column) const;
    // The value of the tab's locator field in a row.
    files::expr::Value keyAt(int row) const;
    // Reads the highlighted record again by its position, watched. False when gone.
    bool regetHighlighted();
    void copyToBuffer(int row);

    // Thumb of the scroll bar (0-100) and a drag of it.
    int thumb() const { return m_thumb; }
    void dragThumb(int position);
    const BrowseThumb &thumbTable() const { return m_thumbTable; }

    // Records delivered by every read so far (pages, first and last of the order).
    qint64 recordsRead() const { return m_recordsRead; }

    // A read failed with something else than the end of the file: warning 35, and
    // the browse closes; the view would not open: warning 36.
    std::function<void(int code, const QString &text)> onReadError;
    std::function<void(int code, const QString &text)> onViewError;

    int locatorField() const { return m_locatorField; } // view field, -1 when none
    bool locatorIsText() const;
    bool locatorNoCase() const; // the tab's key ignores case

private:
    struct Row
    {
        qint64 position = 0;
        QStringList texts;
        std::vector<files::expr::Value> values; // of the field columns, -1 columns blank
        std::vector<CellColours> colours;
        std::vector<bool> ticks; // the columns' boxes
        files::expr::Value key;
    };

    int fill(int rows, bool forward);
    void clearPage();
    void fromEnd(bool start); // a page from the start (top) or from the end (bottom)
    Row currentRow() const;
    bool readFailed();
    void resetPage(std::vector<Row> rows, int highlighted);
    std::vector<files::expr::Value> startValues(const files::expr::Value &value) const;
    void buildThumbTable();
    bool prepareTab(int tab);
    void updateThumb(bool reachedStart, bool reachedEnd);
    void configure(files::View &view) const;

    const BrowseDeclaration &m_declaration;
    std::unique_ptr<files::DataFileViewTable> m_table;
    std::unique_ptr<files::View> m_view;
    std::vector<rt::Picture> m_pictures;
    std::vector<Row> m_rows;
    int m_pageRows = 15;
    int m_tab = -1;
    int m_highlighted = -1;
    int m_locatorField = -1;
    int m_rangeField = -1;
    int m_thumb = 0;
    bool m_filtered = false;
    BrowseThumb m_thumbTable;
    qint64 m_recordsRead = 0;
    qint64 m_viewAt = 0; // the record the view delivered last (0: none since it was set)
};

} // namespace win
