#pragma once

#include "documents/CancellationDate.h"

#include "platform/win/Procedure.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/FormDeclaration.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace documents {

class MovementForm;

// The three kinds of movement forms: their titles differ, and a document form keeps
// its items on a second tab.
enum class FormKind
{
    Document, // purchase, exit
    Item,     // purchase item, exit item
    Delivery, // protective-equipment delivery
};

// The action messages the forms of a kind take as titles, by request (1, 2, 6).
std::map<int, QString> movementTitles(FormKind kind);

// "Access|Tela" padded to 32 names: bit 1 lets the fields be used.
QString screenRightNames();
constexpr unsigned screenRightBit = 2;

// The items of a document form: a list over the item file filtered by the header's
// key as it stood when the list was last read (its reset values).
struct ItemListDeclaration
{
    // The list: the item file, one tab (key and filter over the reset names), columns.
    win::BrowseDeclaration list;
    int keyColumn = 0; // the column a typed character is matched against
    // The header's key fields ("COM:CODIGOFILIAL"), bound to the filter as
    // "BRW<listNumber>::Sort1:Reset:<field>", and the item fields a new item takes
    // them into, in the same order.
    QStringList headerFields;
    QStringList itemFields;
    int listNumber = 5;
    win::Procedure itemForm;                          // requests 1, 2 and 3 on the form's context
    QString deleteText = QStringLiteral("F6 Exclui"); // its popup item
    // After every read of the list and every return of the item form (the totals).
    std::function<void(MovementForm &)> afterLoad;
    QString emptyOkText;    // OK refused while no item is listed (empty: allowed)
    QString emptyCloseText; // leaving a stored header without items (empty: allowed)
};

// A movement form: a record form whose OK hands the record to a posting instead of
// writing it, whose stored records are never changed or deleted from the form, only
// cancelled with a date (F12) that the form posts when it next completes.
struct MovementFormDeclaration
{
    // Fields, lookups, rules, priming, rights. Its titles default to the kind's;
    // its hooks `okPressed` and `complete` are the movement form's own.
    win::FormDeclaration form;
    FormKind kind = FormKind::Item;
    bool refusesDelete = true; // request 3: warning 21, nothing deleted
    bool closeBox = false;     // false: only the buttons and keys close the window
    bool navigates = false;    // acts on the toolbar's save-and-move buttons
    int cancelledField = -1;   // the record's cancellation mark: F12 only when blank
    // F12: asks the cancellation date (CancelaCompra, ...).
    std::function<QCoro::Task<CancellationChoice>()> askCancellation;
    bool cancelButton = false;     // the "F12 Cancela" button
    bool cancelButtonActs = false; // a click on it acts as F12
    // F12 also on a record inserted here once its header is stored; otherwise only on a
    // record the form was opened to change.
    bool cancelsOnceStored = false;
    QString cancelButtonName = QStringLiteral("?CancelaLanc");
    QString cancelButtonTip = QStringLiteral("Cancela o lançamentop");
    // The postings: 0 stored, 1 failed (warned), 2 changed by another station (re-read).
    std::function<QCoro::Task<int>()> post;             // a new record (a document's header)
    std::function<QCoro::Task<int>()> postChange;       // a changed record (none: nothing)
    std::function<QCoro::Task<int>()> postCancellation; // reads DataMov
    // A failed postChange asks warning 16 as a failed cancellation does (Yes posts
    // again, No closes with answer 2); false: the form stays open without asking.
    bool changeFailureAsks = false;
    // The record the repeat key copies from is kept per context; false: one for the
    // whole program.
    bool repeatPerContext = true;
    // A failed post of an item: the document's totals it changed are undone.
    std::function<void(MovementForm &)> undoPosting;
    // A document's header was stored: the form goes on in change mode.
    std::function<void(MovementForm &)> headerStored;
    // OK was pressed, before the final pass (an item form stops recomputing its values).
    std::function<void(MovementForm &)> okPressed;
    // Ctrl+Shift+A on the focused field (its index in form.fields).
    std::function<QCoro::Task<>(MovementForm &, int field)> fieldAudit;
    // The form's own handling of a key (F2, F4, F6, F9, F10, F12) before the frame's:
    // true when it took the key (a missing right, a locked document). None: the frame's.
    std::function<QCoro::Task<bool>(MovementForm &, int key)> keyPressed;
    std::optional<ItemListDeclaration> items;
};

} // namespace documents
