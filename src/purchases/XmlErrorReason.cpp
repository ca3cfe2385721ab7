/*
 * Turns the state of a QXmlStreamReader into a sentence in Portuguese. The kind of error decides
 * first; when it says no more than "not well formed", the reader's English text is searched for
 * known words, and a general sentence covers a text that holds none of them.
 */
#include "purchases/XmlErrorReason.h"

#include <QXmlStreamReader>

namespace purchases {

QString xmlEncodingReason()
{
    return QStringLiteral("codificação de caracteres inválida ou não suportada");
}

QString xmlErrorReason(const QXmlStreamReader &xml)
{
    const QString detail = xml.errorString();
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("o arquivo termina antes do fim do documento (arquivo vazio, "
                              "incompleto ou cortado)");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("há um elemento onde se esperava apenas texto");
    // Such a text was given to the reader by the code that raised the error, so it passes through
    // unchanged.
    case QXmlStreamReader::CustomError:
        return detail;
    case QXmlStreamReader::NotWellFormedError:
    case QXmlStreamReader::NoError:
        break;
    }
    static const struct
    {
        const char *word; // in the reader's text
        const char *reason;
    } reasons[] = {
        {"mismatch", "marca de fechamento diferente da marca de abertura"},
        {"entity", "referência a uma entidade não declarada ou inválida"},
        {"namespace", "prefixo de espaço de nomes não declarado ou inválido"},
        {"character", "caractere não permitido em XML"},
        {"extra content", "há conteúdo depois do fim do documento"},
    };
    // Tested before the table, so a text that also holds a table word such as "character" still
    // gets the encoding reason.
    if (detail.contains(QLatin1String("encod"), Qt::CaseInsensitive))
        return xmlEncodingReason();
    // The first match wins, so the order of the table counts.
    for (const auto &r : reasons)
        if (detail.contains(QLatin1String(r.word), Qt::CaseInsensitive))
            return QString::fromUtf8(r.reason);
    return QStringLiteral("a estrutura do XML está malformada");
}

} // namespace purchases
