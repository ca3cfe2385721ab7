#pragma once

#include "platform/files/expr/Value.h"
#include "platform/rt/Decimal.h"
#include "platform/win/Procedure.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace files {
class DataFile;
class Key;
} // namespace files

namespace win {

class FormPanel;

// A lookup from a form field into another file: the accepted value is read in that
// file by key; when it is not there (or the "..." button is pressed) the lookup
// browse is called to select, and its choice fills the declared fields.
struct FormLookup
{
    files::DataFile *file = nullptr;
    std::function<bool()> find; // GET by its key: `[] { return REP.get(REP.rec().CHAVE_01); }`
    int keyField = -1;          // the lookup file's field that takes the entry's value
    Procedure browse;           // called with request 4 on the form's context
    std::vector<std::pair<int, int>> copy; // {lookup file field, form file field}
    std::function<void()> copied;          // after the copy: locals that show the choice
    // After the buffer was read again for the value the entry holds (cleared when none
    // or unknown), as a lookup left without a choice does: what the form takes from it.
    std::function<void()> reread;
    bool blankAllowed = true; // a blank entry looks nothing up (a required one always does)
    QString button;           // object name of the "..." button; empty: none
    // Looked up again by the final pass after OK even where the form declares
    // `finalPassLookups` off.
    bool onFinalPass = false;
};

enum class ControlKind
{
    Entry,
    DropList,
    Radio,    // one button per dropList text, valued 1, 2, … (or as `values` says)
    PickList, // typed or picked from dropList; a pick runs `picked`
    Spin,     // within range, by step
    Text,     // several lines (a memo); Tab leaves it, a line break is kept as CR LF
};

// A control of a form, bound to a field of the form's file, or to a global or local
// through get/set.
struct FormField
{
    QString name;   // object name: "?FAB:NOMEFABRICANTE"
    QString prompt; // "&Nome:"
    int tab = 0;
    // A titled frame around this field and the next ones of the same group.
    QString group;
    // On the line of the field declared before it (same tab and group): its prompt and
    // control follow that field's control instead of starting a row of their own.
    bool besidePrevious = false;
    int field = -1;
    std::function<files::expr::Value()> get;
    std::function<void(const files::expr::Value &)> set;
    ControlKind kind = ControlKind::Entry;
    QString picture; // "@s40", "@P#####-###P", "@n-14.`2"
    // A pattern picture on a text field stores the digits only (the listings show the
    // same value through a pattern of their own); false keeps the text as it shows.
    bool patternDigits = false;
    QString tip;
    bool required = false;
    bool upper = false;
    bool readOnly = false;
    QStringList dropList;    // values of a drop list
    std::vector<int> values; // a radio group's value per button ("Sim" 1, "Não" 0); empty: 1, 2, …
    double step = 1;         // of a spin box
    bool history = true;     // takes the history key
    // A read-only field the history key still writes (shown only, yet repeated).
    bool historyWhenReadOnly = false;
    std::optional<FormLookup> lookup;
    // Numeric range: a value outside it is refused and the field keeps its value.
    std::optional<std::pair<rt::Decimal, rt::Decimal>> range;
    // What a value the field cannot hold is refused with, typed or picked in the lookup
    // (the field keeps its value, never the value's low bits); none: the standard text.
    std::function<QString(const files::expr::Value &)> tooLarge;
    // Own check after the value was taken: false refuses it (after telling why).
    std::function<QCoro::Task<bool>()> rule;
    QString auditPicture; // the field inspection's picture; empty: not offered
    // A field of another audited file shown here (a lookup's name): the field
    // inspection looks at that file's record in its buffer. None: the form's file.
    files::DataFile *auditFile = nullptr;
    QString auditFileLabel; // "CLIENTES"
    int auditField = -1;
    bool autoEntry = true;   // offers the values typed before (forms with the entry history)
    int autoEntryValues = 0; // how many of them are kept; 0: the history's own number
    QString status;          // status-line text; the tip when empty
    // After a pick from a pick list was taken (a typed text does not run it).
    std::function<QCoro::Task<>()> picked;
    // When the control takes the focus in an insert or change, before anything is
    // typed (defaults from other fields); the control then shows the buffer again.
    std::function<void()> entered;
};

// The 27 federative units, in the order the state drop lists offer them.
const QStringList &brazilianStates();

enum class CloseCheck
{
    None,
    AskSave,    // warning 33: Yes stores, No leaves, Cancel stays
    AskAbandon, // warning 23: Yes leaves, No stays
};

// Automatic numbering of inserts: the form adds the record at once with the highest
// number + 1 and today's registration date; OK rewrites it, a cancel deletes it.
struct FormNumbering
{
    std::function<const files::Key &()> key; // the numbered key; its last record is the highest
    int field = -1;                          // the number's field (the key's only component)
    int dateField = -1; // registration date: today (a text field: the day number's digits)
    // Between the read of the highest number and the ADD; tests stand another station there.
    std::function<void()> afterRead;
};

// A form procedure as data.
struct FormDeclaration
{
    QString procedure; // "CadastraFabricantes"
    files::DataFile *file = nullptr;
    std::vector<files::DataFile *> files; // more files the form uses (lookups)
    int iniNumber = 0;
    QString accessName;     // the login library's access name (guarded procedures)
    QString rightsTemplate; // "Access|..." for Ctrl+F8
    // The right to edit ("Tela"): without it the sheet is disabled and OK does
    // nothing; asked again when the window gains the focus. 0: always allowed.
    unsigned screenRight = 0;
    // By request: 1 insert, 2 change, 6 view; the standard titles for those missing.
    std::map<int, QString> titles;
    QStringList tabs; // texts of the sheet's tabs
    std::vector<FormField> fields;
    std::function<void()> prime; // initial values of an insert
    // Why an insert cannot start from what its caller left (a department whose code the
    // form's file cannot hold), told in a box: the form then does not open and answers 2.
    // Empty: it can.
    std::function<QString()> primeRefusal;
    std::optional<FormNumbering> numbering;
    CloseCheck closeCheck = CloseCheck::None;
    // Descriptions of the unique keys for warning 24, by key number.
    std::map<int, QString> keyDescriptions;
    // Replaces the standard write (a posting): 0 written, 1 failed (warned), 2 the
    // other station's version is shown.
    std::function<QCoro::Task<int>()> write;
    // The form's own checks after every control was accepted: false refuses.
    std::function<QCoro::Task<bool>(FormPanel &)> validate;
    std::function<void(FormPanel &)> onOpen; // search mode and other additions
    // The final pass after OK repeats the lookups of every field; false: only of those
    // whose lookup says `onFinalPass`.
    bool finalPassLookups = true;
    // The record the history key (Ctrl+') repeats is kept per context, not for the run.
    bool historyPerContext = false;
    // OK pressed, before the final pass: false refuses (after telling why).
    std::function<QCoro::Task<bool>(FormPanel &)> okPressed;
    // Replaces what follows a completed final pass (the write and the close): the form
    // posts and closes through FormPanel::finishWith, or stays open.
    std::function<QCoro::Task<>(FormPanel &)> complete;
    QString auditLabel; // audited file: Ctrl+Shift+R/A open its trail
    // OK, Cancel and Help show the pattern's tips ("Grava e Fecha a Tela" …); false for
    // a form whose buttons carry none.
    bool buttonTips = true;
};

} // namespace win
