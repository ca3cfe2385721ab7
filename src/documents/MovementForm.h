#pragma once

#include "documents/MovementFormDeclaration.h"

#include "platform/win/browse/RelatedLists.h"
#include "shell/browse/StandardForm.h"

class QPushButton;
class QTabWidget;

namespace win {
class DependentList;
}

namespace documents {

// The declaration the form's framework reads, with the movement form's own hooks.
struct MovementFormParts
{
    explicit MovementFormParts(const MovementFormDeclaration &declaration);
    MovementFormDeclaration movement;
};

// A movement form on the standard form window (see MovementFormDeclaration).
class MovementForm : private MovementFormParts, public shell::StandardForm
{
public:
    explicit MovementForm(const MovementFormDeclaration &declaration);
    ~MovementForm() override;

    const MovementFormDeclaration &declaration() const { return movement; }
    // Document forms: the header is stored (or its items were entered).
    bool headerIsStored() const { return m_headerStored; }
    // The cancellation F12 confirmed, posted when the form next completes.
    const CancellationChoice &pendingCancellation() const { return m_pending; }
    win::DependentList *itemList() const { return m_items; }
    int itemCount() const;
    QPushButton *itemButton(int request) const; // 1 insert, 2 change, 3 delete
    // An item key (F2, F4, F6) acts: its button is enabled and not hidden on the items tab.
    bool itemKeyActs(const QPushButton *button) const;

    // F12: the cancellation window, on a stored record not yet cancelled.
    QCoro::Task<> cancelKey();
    // Another record is shown: a cancellation confirmed for the one before is dropped.
    void dropPendingCancellation() { m_pending = {}; }

    // What storing a record in change mode came to.
    enum class ChangeOutcome
    {
        Stored,    // posted (a pending cancellation included)
        Unchanged, // nothing to post
        Closing,   // the user gave up after a failure: the form closes with answer 2
        Staying,   // failed: the form stays open where it was
    };
    // Posts the pending cancellation, or the changed record, without closing the form
    // (a form that moves to another record after storing this one).
    QCoro::Task<ChangeOutcome> storeChange();
    // F2 and the items tab of a document form: completes a header not yet stored
    // (true when it is stored now).
    QCoro::Task<bool> completeHeader(bool itemsTab);
    // The item form called with this request; the list read again after it.
    QCoro::Task<> itemCall(int request);
    // Reads the item list again where it stands (and its totals).
    void refreshItems(bool forced);

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    void opened() override;
    QCoro::Task<> windowShown() override;
    void refreshControls() override;
    void gainedFocus() override;
    QCoro::Task<> posted(int event) override;
    QCoro::Task<bool> queryClose() override;
    QCoro::Task<> auditKey(int keyCode) override;

private:
    QCoro::Task<bool> okPressed();
    QCoro::Task<> complete();
    QCoro::Task<> completeInsert();
    QCoro::Task<> completeChange();
    QCoro::Task<int> postWithHourglass(const std::function<QCoro::Task<int>()> &posting);
    void stayAfterFailure();
    void closeUnlessHeaderStored();
    void becomeChange();
    void buildItems(shell::ProcedureWindow &window);
    QCoro::Task<> itemsTabSelected();
    void itemsShown();
    void updateItemButtons();
    void listMode();
    QCoro::Task<> key(int key);

    bool m_headerStored = false;
    CancellationChoice m_pending;
    QString m_title;
    bool m_focusGainedBefore = false;
    win::DependentList *m_items = nullptr;
    QWidget *m_itemsPage = nullptr;
    QPushButton *m_insertItem = nullptr, *m_changeItem = nullptr, *m_deleteItem = nullptr;
    QPushButton *m_cancelButton = nullptr;
    int m_openedAs = 0; // the request the form opened with
    win::RelatedLists m_lists;
    int m_itemList = -1;
};

// Runs a declared movement form on the current context.
QCoro::Task<> runMovementForm(const MovementFormDeclaration &declaration);

} // namespace documents
