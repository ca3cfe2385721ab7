#pragma once

#include "qbe/QBEClass.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QToolButton;

namespace files {
class DataFile;
class DataFileViewTable;
class View;
} // namespace files

namespace win {
class FormPanel;
}

namespace qbe {

class QbeCriteriaWindows;
class QbeProgress;
class QbeWalk;

// The search by criteria over a form window of the framework: the form's own
// controls take the criteria, an icon button beside each shows its match type, and
// the search button walks, tags or untags the records found. Controls are numbered
// from 1 in the form's declaration order.
class QbeForm : public QObject
{
    Q_OBJECT

public:
    enum State
    {
        BackToCriteria = 10,
        EditFound = 11,
        WalkOn = 12,
    };

    QbeForm(QBEClass &qbe, win::FormPanel &panel, files::DataFile &file,
            QbeCriteriaWindows &windows);
    ~QbeForm() override;

    // The two process-wide position globals of the form ("&Edita Este").
    void setPositionGlobals(int *x, int *y)
    {
        m_savedX = x;
        m_savedY = y;
    }

    // Blanks and prepares the controls (flags[i] 1: control i+1 hidden), swaps OK for
    // the search button and makes the icon buttons.
    void beginQuery(const std::vector<int> &flags);
    void resetForm();
    void lockFields();
    void unlockFields();
    // The criteria button, as the user presses it.
    QCoro::Task<> criteriaButton();
    // The search button.
    QCoro::Task<> search();
    int state() const { return m_state; }
    QPushButton *criteriaButtonWidget() const { return m_help; }
    QPushButton *searchButtonWidget() const { return m_work; }
    QToolButton *iconButton(int control) const;
    int currentControl() const { return m_currentControl; }

    // After the window opened in another mode: moves a change to the position the
    // search left, then forgets it.
    static void initForm(win::FormPanel &panel, int request, int &savedX, int &savedY);
    // The close routine: the last search saved unless the answer is 2.
    static QCoro::Task<> dispose(QBEClass &qbe, QbeCriteriaWindows &windows, int response);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *controlWidget(int number) const;
    int mappedControlOf(QWidget *widget) const;
    void showIcon(int control, int type);
    void showControl(int control);
    void placeIcon(int control);
    void setLocked(bool locked);
    QString typedValue(int control, bool &fits) const;
    void setControlText(int control, const QString &storedValue);
    QCoro::Task<bool> accepted(int control);
    QCoro::Task<> editFieldCriteria();
    QCoro::Task<> rightClick(QPoint global);
    QCoro::Task<bool> findNext(bool ownProgress);
    QCoro::Task<> editWalkButton(bool editThis);
    void endWalk();
    void finish(int response);

    QBEClass &m_qbe;
    win::FormPanel &m_panel;
    files::DataFile &m_file;
    QbeCriteriaWindows &m_windows;
    QPushButton *m_help = nullptr;
    QPushButton *m_work = nullptr;
    std::vector<int> m_flags;
    std::vector<QString> m_shown;   // per control: the text shown last
    QString m_helpText, m_workText; // the buttons' texts before a walk
    int m_currentControl = 0;
    int m_state = BackToCriteria;
    bool m_editWalk = false;
    bool m_busy = false;
    int *m_savedX = nullptr;
    int *m_savedY = nullptr;
    std::unique_ptr<files::DataFileViewTable> m_table;
    std::unique_ptr<files::View> m_view;
    std::unique_ptr<QbeWalk> m_walk;
    QPointer<QbeProgress> m_progress;
};

} // namespace qbe
