#pragma once

#include <QCoro/QCoroTask>
#include <functional>
#include <vector>

namespace win {
class FormPanel;
struct FormDeclaration;
} // namespace win

namespace qbe {

class QBEClass;
class QbeCriteriaWindows;

// What a form with a search mode adds to its declaration.
struct QbeFormSetup
{
    const win::FormDeclaration *declaration = nullptr;
    std::function<void(QBEClass &)> fields; // Init and AddField of its searchable fields
    std::vector<int> flags;                 // per control: 1 hidden in the search mode
    QbeCriteriaWindows *windows = nullptr;  // none: the program's own windows
    int *savedX = nullptr;                  // the form's two process-wide position globals
    int *savedY = nullptr;
    // After the engine prepared the window for criteria entry: what the form hides
    // besides the flagged controls (lookup buttons of unflagged fields).
    std::function<void(win::FormPanel &)> onQuery;
};

// A form procedure of the framework with its search mode: request 8 opens the form
// for criteria entry (answers 2, 11 or 13), every other request the plain form.
QCoro::Task<> runQbeForm(const QbeFormSetup &setup);

// A form procedure with a search mode: request 8 runs the search mode, every other
// request `plainForm`. The close routine runs in every mode, so a plain form closed
// with an answer other than 2 leaves an empty last search.
QCoro::Task<> runWithSearchMode(const QbeFormSetup &setup,
                                const std::function<QCoro::Task<>()> &plainForm);

} // namespace qbe
