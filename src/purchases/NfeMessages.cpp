/*
 * Builds the Portuguese texts for a file that is not imported. The refusal() overloads and
 * writeFailure() give the whole message, with the file's name and the closing sentence. The other
 * public functions give a bare text without either, in a form that refusal() can take as its
 * reason.
 */
#include "purchases/NfeMessages.h"

#include <QDir>

namespace purchases {

namespace {

// The stop is added only when the text lacks one, so a reason may come with or without it.
QString nothingImported(QString text)
{
    if (!text.endsWith(u'.'))
        text += u'.';
    return text + QStringLiteral(" Nada foi importado.");
}

// Starts with its own blank and is empty for an unknown place, so callers append it directly.
QString placeText(const NfePlace &where)
{
    if (where.line <= 0)
        return {};
    return QStringLiteral(" (linha %1, coluna %2)").arg(where.line).arg(where.column);
}

} // namespace

QString NfeMessages::refusal(const QString &file, const NfeRefusal &refusal)
{
    const QString name = QDir::toNativeSeparators(file);
    if (refusal.notXml)
        return nothingImported(QStringLiteral("O arquivo %1 não é um XML válido: %2%3")
                                   .arg(name, refusal.reason, placeText(refusal.where)));
    QString reason = refusal.reason;
    const QString place = placeText(refusal.where);
    if (!place.isEmpty() && reason.endsWith(u'.'))
        reason.chop(1);
    return nothingImported(
        QStringLiteral("Não foi possível importar o arquivo %1: %2%3").arg(name, reason, place));
}

QString NfeMessages::refusal(const QString &file, const QString &reason)
{
    return refusal(file, NfeRefusal{reason, {}, false});
}

QString NfeMessages::writeFailure(const QString &file, const QString &operation,
                                  const QString &error)
{
    // Joined with nothing between, so operation must bring its own separator.
    return refusal(file, operation + error);
}

QString NfeMessages::alreadyImported(quint32 number, const QString &series)
{
    return QStringLiteral(
               "A NF-e nº %1 série %2 deste fornecedor já foi importada neste Trevolandime.")
        .arg(number)
        .arg(series);
}

QString NfeMessages::cutSeriesTaken(quint32 number, const QString &fileSeries,
                                    const QString &stored)
{
    // The first arg() fills both %1. The last two values go in together, so a "%" in the file's
    // series is not taken for a placeholder.
    return QStringLiteral("A NF-e nº %1 tem a série %2, gravada como %3: já existe a compra nº "
                          "%1 série %3 deste fornecedor neste Trevolandime.")
        .arg(number)
        .arg(fileSeries, stored);
}

QString NfeMessages::seriesMayBeCut(quint32 number, const QString &series)
{
    // For series "10" the text names 100 to 109, the series whose first two characters are the
    // stored ones.
    return QStringLiteral("A NF-e nº %1 tem a série %2: já existe a compra nº %1 série %2 deste "
                          "fornecedor neste Trevolandime, que é esta NF-e, já importada, ou uma "
                          "NF-e de série %3 a %4, gravada como %2.")
        .arg(number)
        .arg(series, series + u'0', series + u'9');
}

QString NfeMessages::stockRoomRequired()
{
    return QStringLiteral("Informe um Trevolandime cadastrado para a importação.");
}

} // namespace purchases
