#pragma once

#include "documents/RelatedBrowseDeclaration.h"

#include "platform/win/browse/RelatedLists.h"
#include "shell/browse/StandardBrowse.h"

class QTabWidget;

namespace win {
class DependentList;
}

namespace documents {

// The declarations the window's lists read, with the ranges the window sets.
struct RelatedBrowseParts
{
    explicit RelatedBrowseParts(const RelatedBrowseDeclaration &declaration);
    RelatedBrowseDeclaration related;
};

// A browse with related lists: choosing a parent reads the main list from the start of
// that parent's records and the detail list from the start of the new highlighted
// record's; every other refresh reads a list only where it must (win::RelatedLists).
class RelatedBrowse : private RelatedBrowseParts, public shell::StandardBrowse
{
public:
    explicit RelatedBrowse(const RelatedBrowseDeclaration &declaration);
    ~RelatedBrowse() override;

    win::DependentList *detailList() const { return m_detail; }
    win::DependentList *parentList() const { return m_parent; }
    win::DependentList *grandparentList() const { return m_grandparent; }
    QTabWidget *detailSheet() const { return m_detailSheet; }
    const win::RelatedLists &lists() const { return m_lists; }
    // The full refresh (forced: every shown list read again).
    void refreshLists(bool forced);

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;
    void rereadLists() override;
    // After each full refresh, before the window shows it.
    virtual void listsRefreshed() {}
    void closing() override;

private:
    win::DependentList *addList(const RelatedListDeclaration &declaration,
                                shell::ProcedureWindow &window, QTabWidget *&sheet);

    win::DependentList *m_detail = nullptr;
    win::DependentList *m_parent = nullptr;
    win::DependentList *m_grandparent = nullptr;
    QTabWidget *m_detailSheet = nullptr;
    QTabWidget *m_parentSheet = nullptr;
    QTabWidget *m_grandparentSheet = nullptr;
    win::RelatedLists m_lists;
    int m_mainList = -1, m_detailList = -1, m_parentList = -1, m_grandparentList = -1;
    bool m_ready = false;
    bool m_refreshing = false;
};

// Runs a declared browse with related lists on the current context.
QCoro::Task<> runRelatedBrowse(const RelatedBrowseDeclaration &declaration);

} // namespace documents
