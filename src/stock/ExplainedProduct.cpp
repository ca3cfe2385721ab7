/*
 * Fits one product's stored positions to the movements gathered for it. A first pass over the key
 * collects the days that have a position, a second rewrites the sums of those that differ, and a
 * last step turns the unexplained stock of the first day into an opening. Every failure leaves its
 * text in `failure` and returns false, leaving the rollback to the caller.
 */
#include "stock/ExplainedProduct.h"

#include "stock/OpeningOrigin.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"

#include "platform/files/FileErrors.h"
#include "platform/rt/DayDate.h"

#include <vector>

namespace stock {

namespace {

using data::POSESTOK;

QString failed(const QString &file, const QString &code)
{
    return QStringLiteral("Erro gravando %1 (produto %2): %3").arg(file, code, files::error());
}

} // namespace

bool ExplainedProduct::write(QString &failure)
{
    auto &pose = POSESTOK.rec();
    // The file's key order does not end at this product, so the walk stops at the first row of
    // another room or code; case is ignored.
    const auto ours = [&] {
        return pose.CODIGOFILIAL == room &&
               pose.CODIGOPRODUTO.clipped().compare(code, Qt::CaseInsensitive) == 0;
    };
    // Rows come in day order, so comparing with the last day kept is enough to hold each day once.
    std::vector<int32_t> stored;
    pose.clear();
    pose.CODIGOFILIAL = room;
    pose.CODIGOPRODUTO = code;
    POSESTOK.set(pose.CHAVEPRODUTO);
    while (POSESTOK.next() && ours())
        if (stored.empty() || stored.back() != pose.ULTIMAATUALIZACAO)
            stored.push_back(pose.ULTIMAATUALIZACAO);
    // Fills the whole key again each time, because the buffer holds whichever record was read
    // last.
    const auto seek = [&](int32_t day) {
        pose.clear();
        pose.CODIGOFILIAL = room;
        pose.CODIGOPRODUTO = code;
        pose.ULTIMAATUALIZACAO = day;
        if (POSESTOK.get(pose.CHAVEPRODUTO))
            return true;
        failure = failed(QStringLiteral("POSESTOK"), code);
        return false;
    };
    for (const int32_t day : stored) {
        if (!seek(day))
            return false;
        ++positions;
        const DaySums sums = days.sumsOf(day);
        // Positions that already agree are not written, so sumsWritten can stay below positions.
        if (DaySums::of(pose) != sums) {
            if (!sums.storeInto(pose)) {
                // No file operation failed here, so the error is set by hand for failed() to pick
                // up its text.
                files::setError(files::FileSystemError,
                                QStringLiteral("movimentos do dia %1 além do que a posição guarda")
                                    .arg(rt::toQDate(day).toString(u"dd/MM/yyyy")));
                failure = failed(QStringLiteral("POSESTOK"), code);
                return false;
            }
            if (!POSESTOK.put()) {
                failure = failed(QStringLiteral("POSESTOK"), code);
                return false;
            }
            ++sumsWritten;
        }
    }
    if (stored.empty() || days.openedBy(stored.front()))
        return true;

    // The first position: what its day's movements do not explain was there before them.
    const int32_t first = stored.front();
    // The loop left the buffer on the last day; the balance, cost and average used below must be
    // the first one's.
    if (!seek(first))
        return false;
    // With a balance of 50 after entries of 20 and exits of 5, the rest is 35.
    const auto rest = balanceBeforeDay(pose.SALDO.value(), days.sumsOf(first), days.packageSize());
    if (!rest) {
        files::setError(files::FileSystemError,
                        QStringLiteral("saldo inicial além da aritmética da embalagem"));
        failure = failed(QStringLiteral("ABERTURA"), code);
        return false;
    }
    if (rest->isZero())
        return true;
    auto &abe = data::ABERTURA.rec();
    abe.clear();
    abe.CODIGOFILIAL = room;
    abe.CODIGOPRODUTO = code;
    abe.DATA = first;
    abe.QUANTIDADE = *rest;
    abe.PRECOCUSTO = pose.PRECOCUSTO.value();
    abe.PRECOCUSTOMEDIO = pose.PRECOCUSTOMEDIO.value();
    OpeningOrigin::unexplained().storeInto(abe);
    if (!data::ABERTURA.add()) {
        failure = failed(QStringLiteral("ABERTURA"), code);
        return false;
    }
    openingAdded = true;
    return true;
}

} // namespace stock
