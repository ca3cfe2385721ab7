/*
 * Builds the one-line summary by appending product codes until the next would not fit.
 */
#include "stock/ConversionSummary.h"

namespace stock {

QString listedSummary(QString counts, const QStringList &products, qint64 changed)
{
    constexpr int logSize = 200;
    QString text = std::move(counts);
    if (!products.isEmpty())
        text += u':';
    for (const QString &product : products) {
        // Two characters stay free for the closing mark: 198 plus " …" makes 200.
        if (text.size() + 1 + product.size() > logSize - 2) {
            text += QStringLiteral(" …");
            return text;
        }
        text += u' ' + product;
    }
    if (products.size() < changed)
        text += QStringLiteral(" …");
    return text;
}

} // namespace stock
