#pragma once

#include "platform/win/Window.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace qbe {

class QBEClass;
class QbeCriteriaWindows;

// "Especifique Tipo de Critério": the current field's criteria, their match types,
// and the buttons that add, change, delete, load and save them. The field's criteria
// are kept aside while it is open; "Cancela" or closing puts them back.
class MatchTypeWindow : public win::Window
{
    Q_OBJECT

public:
    static constexpr int typeCount = 18;

    // The radios' labels, in match-type order.
    static QString label(int type);
    static bool offered(int kind, int type);

    MatchTypeWindow(QBEClass &qbe, QbeCriteriaWindows &windows);

    // -2 a set was loaded, -1 cancelled or saved, 0 no criteria, 1 to 17 the only
    // criterion's type, 100 several.
    int result() const { return m_result; }

    QTreeWidget *list() const { return m_list; }
    QRadioButton *radio(int type) const { return m_radios[size_t(type)]; }
    QToolButton *iconButton(int type) const { return m_icons[size_t(type)]; }
    QGroupBox *box() const { return m_box; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void fillList(int select);
    void showCriterionType();
    void enableButtons();
    int highlighted() const;
    void currentToField();
    void chooseType(int type);
    QCoro::Task<> insert();
    QCoro::Task<> change();
    void remove();
    QCoro::Task<> load();
    QCoro::Task<> save();
    void accept();
    void finish(int result);

    QBEClass &m_qbe;
    QbeCriteriaWindows &m_windows;
    int m_field = 0;
    int m_result = -1;
    bool m_finished = false;
    QGroupBox *m_box;
    QButtonGroup *m_group;
    std::array<QRadioButton *, typeCount> m_radios{};
    std::array<QToolButton *, typeCount> m_icons{};
    QTreeWidget *m_list;
    QPushButton *m_ok, *m_cancel, *m_help, *m_insert, *m_change, *m_delete, *m_load, *m_save;
};

} // namespace qbe
