/*
 * Words the failures of the criteria files as warning boxes. A transaction that did not start has
 * its own text and title; other failures go through showError, which joins the caller's sentence
 * with the error's code and text.
 */
#include "qbe/CriteriaMessages.h"

#include "platform/win/Message.h"
#include "qbe/CriteriaFiles.h"
#include "qbe/CriteriaSetStore.h"

namespace qbe {

QCoro::Task<> CriteriaMessages::showFailure(const CriteriaStoreResult &result,
                                            const QString &failedText)
{
    if (result.stage == CriteriaStoreResult::TransactionNotStarted) {
        const QString text =
            QStringLiteral("Erro iniciando o conjunto da Transação!  Transação cancelada.||(") +
            result.text + QStringLiteral(")");
        co_await win::message(text, QStringLiteral("Erro no conjunto da Transação"),
                              win::Icon::Warning);
        co_return;
    }
    co_await showError(failedText, result.code, result.text);
}

// Lets a caller stop with one test: the user has already seen the reason when this gives false.
QCoro::Task<bool> CriteriaMessages::opened(const CriteriaFiles &files, const QString &failedText)
{
    if (files.isOpen())
        co_return true;
    co_await showError(failedText, files.errorCode(), files.errorText());
    co_return false;
}

QCoro::Task<> CriteriaMessages::showError(const QString &failedText, int code, const QString &text)
{
    // The arguments are filled in before the join, so a "%" in failedText is left alone.
    const QString message = failedText + QStringLiteral("|Erro #%1 - %2").arg(code).arg(text);
    co_await win::message(message, QString(), win::Icon::Warning);
}

} // namespace qbe
