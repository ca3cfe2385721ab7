#pragma once

#include <QCoro/QCoroTask>

namespace win {

class ListEditInPlace;
struct BrowseDeclaration;

// Insert (1), Change (2) or Delete (3) of the record in the file's buffer on list row
// `row`, edited in the list as a form would edit it: the record is copied first and put
// back on cancel; an insert is added at once (warning 24 or 14 and the edit goes on), a
// change is written only when something changed (warning 16 retries), a delete is asked
// first (warning 32; warning 18 retries). A text its picture refuses beeps and keeps the
// edit. Answers 1 done, 2 not; the move asked for with the accept goes to
// GLO:SolicitacaoVCR.
QCoro::Task<int> runInPlaceRequest(const BrowseDeclaration &declaration, ListEditInPlace &editor,
                                   int row, int request);

} // namespace win
