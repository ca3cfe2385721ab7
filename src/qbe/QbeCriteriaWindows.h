#pragma once

#include <QCoro/QCoroTask>

namespace qbe {

class QBEClass;

// The windows the search opens over its criteria (match type, value, action, saved
// sets); StandardCriteriaWindows are the program's own, tests may fake them.
class QbeCriteriaWindows
{
public:
    virtual ~QbeCriteriaWindows() = default;
    // 0 cancel, 1 edit, 2 tag, 3 untag.
    virtual QCoro::Task<int> askAction(QBEClass &qbe, bool ask, bool tagsPresent) = 0;
    // The match-type window over the current field: -2 a set was loaded, -1 closed by
    // cancel or save, 0 no criteria left, 1 to 17 one criterion of that type, 100 several.
    virtual QCoro::Task<int> askMatchType(QBEClass &qbe) = 0;
    // The value window for the current criterion: false when cancelled.
    virtual QCoro::Task<bool> askValue(QBEClass &qbe) = 0;
    virtual QCoro::Task<bool> loadCriteria(QBEClass &qbe, bool prompt) = 0;
    virtual QCoro::Task<bool> saveCriteria(QBEClass &qbe, bool prompt) = 0;
};

} // namespace qbe
