#pragma once

#include "qbe/QbeCriteriaWindows.h"

#include <QString>

namespace qbe {

// The criteria windows of the program: match type, value and action, and the saving
// and loading of criteria sets through the set window.
class StandardCriteriaWindows : public QbeCriteriaWindows
{
public:
    static StandardCriteriaWindows &instance();

    QCoro::Task<int> askAction(QBEClass &qbe, bool ask, bool tagsPresent) override;
    QCoro::Task<int> askMatchType(QBEClass &qbe) override;
    QCoro::Task<bool> askValue(QBEClass &qbe) override;
    QCoro::Task<bool> loadCriteria(QBEClass &qbe, bool prompt) override;
    QCoro::Task<bool> saveCriteria(QBEClass &qbe, bool prompt) override;

    enum class SetMode
    {
        Save,       // "S": the set window, to save into
        Load,       // "L": the set window, to load from
        LastSearch, // "X": the form's last search, found or added, without a window
    };
    // 1 a set was chosen and its record is in the QBESET_ buffer, 2 none; also left in
    // GLO:Resposta, and GLO:Solicitacao is 0 afterwards.
    static QCoro::Task<int> chooseCriteriaSet(QString source, SetMode mode);
};

} // namespace qbe
