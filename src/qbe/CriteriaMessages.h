#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace qbe {

class CriteriaFiles;
struct CriteriaStoreResult;

// The messages of a failed write of the saved criteria: a transaction that could not
// start, or a write that was rolled back (`failedText` says which).
class CriteriaMessages
{
public:
    static QString notSaved()
    {
        return QStringLiteral("Não foi possível gravar os critérios de pesquisa.");
    }
    static QString notDeleted()
    {
        return QStringLiteral("Não foi possível excluir o conjunto de critérios.");
    }
    static QString notRead()
    {
        return QStringLiteral("Não foi possível ler os critérios de pesquisa.");
    }

    static QCoro::Task<> showFailure(const CriteriaStoreResult &result, const QString &failedText);
    // True when the files are open; otherwise says why, with `failedText`.
    static QCoro::Task<bool> opened(const CriteriaFiles &files, const QString &failedText);
    // A failure to open the files or another error known by code and text.
    static QCoro::Task<> showError(const QString &failedText, int code, const QString &text);
};

} // namespace qbe
