#pragma once

#include "platform/files/expr/Value.h"
#include "platform/win/Procedure.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace files {
class DataFile;
}

namespace win {

class BrowsePanel;

// Colours of one cell; invalid colours leave the list's own.
struct CellColours
{
    QColor foreground, background, selectedForeground, selectedBackground;
};

// A column of a browse: a field of the file, or a value computed from the record
// buffer (then `field` stays -1).
struct BrowseColumn
{
    QString header;
    QString group; // a header over neighbouring columns ("Papel"); empty: none
    int field = -1;
    std::function<QString()> computed;
    QString picture; // "@n-14.`2", "@d6", "@s40"; empty: the plain value
    int width = 80;  // pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    std::function<CellColours()> colours; // read with the row's record in the buffer
    bool bold = false;                    // the list's bold style
    // A box beside the value, ticked when this holds (read with the row's record in
    // the buffer); none: no box.
    std::function<bool()> ticked;
    // Read with each row and put back into the buffer with it, never shown (a key field
    // the other lists follow).
    bool hidden = false;
};

enum class LocatorKind
{
    None,
    // First letter (digit on a numeric key): goes to the first record starting with
    // it; the same key again steps through those records, then back to the first.
    Step,
    Incremental, // the typed text (30 characters at most) grows and the list follows it
    Entry,       // an entry bound to the key field: a key typed on the list goes there
};

// The control of an entry locator, shown with its tab.
struct LocatorEntry
{
    QString name;    // "?FAB:CODFABRICANTE"
    QString picture; // "@n06"
    QString tip;
    // What the field inspection shows the tab's leading key field with when the entry
    // has the focus; empty: not offered.
    QString auditPicture;
    QString prompt{}; // shown before it ("Data do Movimento:"); empty: none
    QString status{}; // its status text while it has the keyboard; empty: none
};

enum class ThumbKind
{
    Keyless, // 0, 50 or 100
    Numeric, // a numeric first order field: numeric steps
    Text,    // a text first order field: text steps
};

// A sort tab of a browse: the order, the records it shows and how to move in it.
struct BrowseTab
{
    QString text;
    int key = -1;  // a declared key of the file (its number in the layout) ...
    QString order; // ... or an order text "+PRO:CODIGOFILIAL,+UPPER(PRO:NOMEPRODUTO)" (blank:
                   // record order)
    // Range limit: the leading order field held to one value, read when the page fills.
    QString rangeField; // "FAB:CODIGOREPRESENTANTE"; empty: no limit
    std::function<files::expr::Value()> rangeValue;
    QString rangeName; // the name the filter gives the range value; empty: one of its own
    QString filter;    // in the filter language; bound names are read at each fill
    // The values of the leading order fields (after rangeField) that the filter holds
    // to one value each: a locate starts from them, and the locator is the next field.
    std::function<std::vector<files::expr::Value>()> heldValues;
    LocatorKind locator = LocatorKind::None;
    // LocatorKind::Entry; an incremental order with a named entry shows it too (the
    // keys typed on the list stay the incremental string's).
    LocatorEntry entry;
    // The entry stays enabled on an empty list (a search there may still find rows).
    bool entryEnabledOnEmpty = false;
    // Incremental: a line, page, top or bottom move empties the string.
    bool scrollClearsLocator = false;
    ThumbKind thumb = ThumbKind::Keyless;
    unsigned char textStepFlags = 1; // 1 upper-case letters, 9 all letters
    bool stepCaseSensitive = false;  // the step locator compares the typed character exactly
    QString helpName;                // the tab's own help tip ("?Tab2"); empty: the sheet's
};

// An item of a browse's own part of the list menu, between "-|" and "|-|&Clique Aqui".
enum class BrowseMenuItem
{
    Copy,   // "Copia"
    Select, // "F5 Este"
};

// A read-only control of the detail panel: the highlighted record's field, or a
// group of radios showing which of `options` it holds.
struct BrowseDetail
{
    QString prompt; // empty: none
    int field = -1;
    QString picture; // "@s30"
    QStringList options;
    QString tip;
    QString auditPicture;  // what the field inspection shows it with; empty: not offered
    QString suffix;        // a text after the control ("Meses"); empty: none
    bool disabled = false; // an entry drawn disabled, its value still shown
};

// A browse procedure as data: its file, rights, list and the form it calls.
struct BrowseDeclaration
{
    QString procedure; // "PesquisaFabricantes": INI keys and the procedure queue
    QString title;
    files::DataFile *file = nullptr;
    std::vector<files::DataFile *> files; // more files its columns read (taken with it)
    QString accessName;                   // the login library's access name (guarded procedures)
    QString rightsTemplate;               // "Access|Insert|Change|Delete|..." for Ctrl+F8
    unsigned insertRight = 0, changeRight = 0, deleteRight = 0; // right bits, 0: always
    unsigned closeRight = 0, helpRight = 0; // the close and help buttons' bits, 0: always
    unsigned selectRight = 0; // without it Select chooses nothing (its button disabled)
    int iniNumber = 0;
    QString listName = QStringLiteral("Browse:1");
    QString listTip;    // the list's tip; empty: none
    QString listStatus; // its status text while it has the keyboard; empty: none
    // A help text: the list's tip and its status text alike.
    void setListHelp(const QString &text) { listTip = listStatus = text; }
    bool insertButton = true, changeButton = true, deleteButton = true, selectButton = true;
    // "F2 Inclui" and "F4 Altera" hidden, yet reached by the Insert key, double click,
    // Ctrl+Enter and the frame's toolbar (F2 and F4 do nothing; the popup offers only
    // its help).
    bool insertChangeHidden = false;
    // Select mode on an empty list: Select stays enabled and answers 1 with the cleared
    // record buffer (a lookup whose callers take code 0 as "none").
    bool selectEmpty = false;
    bool helpButton = true;
    // Sets the frame's 2000 to 2003 from its buttons; false leaves them as they are
    // (a window over a form: the form's save-and-move stays as it was).
    bool setsUpdateToolbar = true;
    QString closeText;       // empty: "&Fecha"
    bool copyButton = false; // the form with request 1 on the highlighted record
    // The copy button's control name, text, tip and menu text; its right bit (0: the
    // insert right).
    QString copyName = QStringLiteral("?Copy");
    QString copyText = QStringLiteral("&Copia");
    QString copyTip = QStringLiteral("Copia o Registro Iluminado");
    QString copyMenuText = QStringLiteral("Copia");
    unsigned copyRight = 0;
    std::vector<BrowseMenuItem> menuItems;
    // The update and select buttons' texts and their items in the list's menu.
    QString insertText = QStringLiteral("F2 Inclui");
    QString changeText = QStringLiteral("F4 Altera");
    QString deleteText = QStringLiteral("F6 Exclui");
    QString selectText = QStringLiteral("&Este");
    QString insertMenuText = QStringLiteral("F2 Inclui");
    QString changeMenuText = QStringLiteral("F4 Altera");
    QString deleteMenuText = QStringLiteral("F6 Exclui");
    QString selectMenuText = QStringLiteral("F5 Este");
    // Items of its own before "F2 Inclui" (the copy first, say), without a separator.
    std::vector<BrowseMenuItem> leadingMenuItems;
    // The 26 letter tabs (-1: none): a letter locates in the current order, as its
    // locator takes it (a text key the letter, a numeric key its value 0, an entry
    // locator the letter as its text).
    int alphabetTab = -1;
    QString letterSheet = QStringLiteral("LocatorSheet"); // the strip's name and INI key
    // The strip has 36 tabs, "0" to "9" before the letters; a tab then acts only in the
    // first order (a numeric key takes a digit's value, a letter's 0).
    bool digitTabs = false;
    bool stripes = false; // odd rows coloured
    QColor stripeColour = QColor(255, 255, 0);
    bool enterChanges = false; // Enter (not as Tab) selects, or changes outside select mode
    // Enter as Tab on the list moves the focus to the next control instead of pressing
    // the default button (the purchase, exit and delivery browses and their lookups).
    bool enterMovesOn = false;
    bool escapeCloses = false;        // Esc closes as the close box does (answer 2)
    std::vector<BrowseDetail> detail; // under the list
    QString auditLabel; // audited file: Ctrl+Shift+R shows the highlighted record's trail
    Procedure form;     // called on this context with requests 1, 2, 3 and 6
    // Rows edited in the list itself instead of a form: the columns that get an entry
    // (their field and picture). Insert, Change and Delete then act on the list row.
    std::vector<int> editColumns;
    // The in-place change's write: 0 stored, 1 not stored, 2 changed by another
    // station. None: the standard update.
    std::function<QCoro::Task<int>()> editWrite;
    // Descriptions of the keys for the duplicate-key warning of an in-place insert.
    std::map<int, QString> keyDescriptions;
    std::vector<BrowseTab> tabs;
    std::vector<BrowseColumn> columns;
    int rows = 15; // visible rows the list is designed for

    // Points a later window adds its own behaviour to.
    std::function<void(BrowsePanel &)> onOpen; // letter strips, Copy, child lists
    std::function<bool()> rowFilter;           // C++ test per row, always applied
    // The filtered switch "&Filtrados"/"&Todos": while on, the list shows only the
    // records this test passes (those tagged in set 1). None: no switch.
    std::function<bool()> tagFilter;
    bool tagFilterIcons = true; // the switch shows "SHOWTAGS.ICO" / "SHOWALL.ICO"
    // While the switch is on: the positions of the records it passes when they are few
    // (the pages then read only those); none: the test runs on every record read.
    std::function<std::optional<std::vector<qint64>>()> tagPositions;
    // "&Procura", the search by criteria through the form: answers 1 (show the record
    // left in the buffer), 13 (records tagged or untagged) or another (refresh).
    std::function<QCoro::Task<int>()> search;
    std::function<void(BrowsePanel &)> onNewSelection; // child lists follow the row
    // A printable key typed in the list; true when taken (the step locator is skipped).
    std::function<bool(BrowsePanel &, const QString &text)> onTypedKey;
    // Before a button acts, once the highlighted record was read again: other lists
    // read theirs.
    std::function<void(BrowsePanel &)> beforeAction;
};

} // namespace win
