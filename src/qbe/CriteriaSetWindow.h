#pragma once

#include "platform/win/Window.h"
#include "qbe/CriteriaSetStore.h"

#include <vector>

class QPushButton;
class QTreeWidget;

namespace qbe {

// "Selecione Conjunto de Critérios para Pesquisa": the named criteria sets of the
// user and form, to save into or load from; sets are added, described and deleted
// here. The caller has the files open.
class CriteriaSetWindow : public win::Window
{
    Q_OBJECT

public:
    enum Mode
    {
        SaveMode,
        LoadMode,
    };

    CriteriaSetWindow(const QString &source, int user, Mode mode);

    // 1 a set was chosen (its record is in the QBESET_ buffer), 2 none.
    int answer() const { return m_answer; }
    int32_t chosenSet() const { return m_chosen; }
    QTreeWidget *list() const { return m_list; }
    const std::vector<CriteriaSetRow> &rows() const { return m_rows; }

private:
    void fill(int32_t selectNo);
    void enableButtons();
    int highlighted() const;
    void choose();
    void choose(int32_t setNo);
    QCoro::Task<> insert();
    QCoro::Task<> change();
    QCoro::Task<> remove();

    QString m_source;
    int m_user;
    Mode m_mode;
    int m_answer = 2;
    int32_t m_chosen = 0;
    std::vector<CriteriaSetRow> m_rows;
    QTreeWidget *m_list;
    QPushButton *m_select, *m_cancel, *m_insert, *m_change, *m_delete;
};

} // namespace qbe
