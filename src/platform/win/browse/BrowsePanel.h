#pragma once

#include "platform/win/Window.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/BrowseModel.h"

#include <QCoro/QCoroTask>
#include <QHash>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QShortcut;
class QTabBar;
class QTableView;

namespace win {

// A browse: a page-loaded list of one file in the order of the selected tab, with
// locators, a 0-100 scroll bar, Insert/Change/Delete calling the file's form on this
// context, and Select when called to select (request 4).
class ListEditInPlace;

class BrowsePanel : public QWidget
{
    Q_OBJECT

public:
    BrowsePanel(const BrowseDeclaration &declaration, int request, Window &host);
    ~BrowsePanel() override;

    // The browse procedure without the program's shell: takes the request and the
    // file, runs a window and leaves the answer in GLO:Resposta (and a chosen record
    // in the file's buffer).
    static QCoro::Task<> procedure(const BrowseDeclaration &declaration);

    const BrowseDeclaration &declaration() const { return m_declaration; }
    BrowseModel &model() { return *m_model; }
    QTableView *list() const { return m_list; }
    QScrollBar *thumb() const { return m_thumb; }
    int request() const { return m_request; }
    // The request, once the procedure has taken it (Select shows for 4 only).
    void setRequest(int request);
    int response() const { return m_response; }

    // Restores the list format and tab, then fills the first page.
    void start();
    // The popup's items: "~" before those disabled.
    QString popupText() const;
    QMenu *popup() const { return m_popup; }
    QTabBar *letters() const { return m_letters; }
    // The rights word asked again (the window gained the focus).
    void reloadRights();
    // The highlighted record is the one in the file's buffer (the audit keys' record).
    bool hasRecord() const { return m_model->rowCount() > 0; }
    // The current order's locator string (incremental) or the key typed last (step).
    QString locatorText() const;
    // The current order's entry locator (none: nullptr).
    QLineEdit *locatorEntry() const;
    // The filtered switch's button and its state (declarations with a tag filter).
    QPushButton *filterButton() const { return m_filter; }
    bool filtered() const { return m_model->filtered(); }
    // Turns the filtered switch over, keeping the highlighted record where it can.
    void toggleFilter();
    // The control of the detail panel for declaration.detail[index].
    QWidget *detailControl(int index) const { return m_detail.at(size_t(index)); }
    // A form called by a button is open: the view is closed meanwhile.
    bool busy() const { return m_busy; }
    // The editor of a list edited in place (declaration.editColumns); else nullptr.
    ListEditInPlace *editor() const { return m_editor; }

    // The update call of Insert (1), Change (2) and Delete (3).
    QCoro::Task<> updateCall(int request);

    // Reads the list again around the highlighted record (rows written meanwhile show).
    void refresh();
    // The same while a form of this browse is open: the form keeps its buffer, its current
    // record and what it watches.
    void showWrittenMeanwhile();
    // Every browse of the current context over `file` shows what was written meanwhile
    // (a field restored from a form's field window).
    static void showWrittenMeanwhile(files::DataFile &file);
    // Goes to the first record at or after a value of the tab's leading field.
    void locateValue(const files::expr::Value &value);
    // The same from values of the order's leading fields, one per field.
    void locateValues(const std::vector<files::expr::Value> &values);

    // Keys that move the list: Qt::Key_Down, _Up, _PageDown, _PageUp, _Home, _End.
    void scroll(int key);
    // No rows, nothing read: what the list follows has no record.
    void empty();

    // A record button of the frame's toolbar (2000-2012), posted to the window.
    QCoro::Task<> toolbar(int button);
    void refreshToolbar();
    // Closing: the selected tab and the list's format are stored.
    void saveSettings();

    QString formatKey() const;
    QString designedFormat() const;
    QString currentFormat() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void selectTab(int tab);
    void selectLetter(int letter);
    void buildDetail(QBoxLayout *layout);
    void showDetail();
    bool allowed(unsigned right) const { return right == 0 || (m_rights & right); }
    void synchronise();
    void selectHighlighted(); // the list's selection and thumb follow the model
    void refreshButtons();
    // The switch's text and picture name the view the next press gives.
    void showFilterState();
    void locatorKey(const QString &text, bool backspace);
    void stepKey(const QString &text);
    void entryAccepted(int tab);
    void showEntry();
    QCoro::Task<> search();
    void showPopup(const QPoint &where);
    void rowClicked(int row);
    void otherListsReread();
    // A button that acts: shown, or hidden on purpose (insertChangeHidden).
    bool offered(const QPushButton *button) const;
    QCoro::Task<> press(int request);
    QCoro::Task<> copy();
    QCoro::Task<> enter();
    QCoro::Task<> updateCall(int request, bool primed);
    QCoro::Task<> select();
    QCoro::Task<> closeBrowse();
    QCoro::Task<> readError(int code, QString text);
    QCoro::Task<> viewError(int code, QString text);

    const BrowseDeclaration &m_declaration;
    Window &m_host;
    int m_request;
    int m_response = 2;
    unsigned m_rights = ~0u;
    BrowseModel *m_model;
    QTabBar *m_tabs = nullptr;
    QTabBar *m_letters = nullptr;
    std::vector<QWidget *> m_detail;
    QTableView *m_list = nullptr;
    QScrollBar *m_thumb = nullptr;
    QLabel *m_locator = nullptr;
    QPushButton *m_insert = nullptr, *m_change = nullptr, *m_delete = nullptr;
    QPushButton *m_select = nullptr, *m_close = nullptr, *m_help = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_filter = nullptr, *m_search = nullptr;
    QMenu *m_popup = nullptr;
    QShortcut *m_escape = nullptr;
    QHash<QLineEdit *, QLabel *> m_entryPrompts; // a locator entry's prompt
    ListEditInPlace *m_editor = nullptr;
    std::vector<QString> m_locatorTexts; // per order
    std::vector<QLineEdit *> m_entries;  // per order, entry locators only
    bool m_synchronising = false;
    bool m_busy = false;
    bool m_settingsSaved = false;
    bool m_started = false;
};

} // namespace win
