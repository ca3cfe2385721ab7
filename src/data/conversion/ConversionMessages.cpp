/*
 * Builds the conversion's error texts and shows them in message boxes that the calling coroutine
 * awaits. The detail functions only compose strings, which showConversionError puts after its
 * fixed first line.
 */
#include "ConversionMessages.h"

#include "platform/win/Message.h"

namespace data {

namespace {
const QString caption = QStringLiteral("Erro na Conversão");
}

// The detail is taken by value so that the coroutine owns it, whatever becomes of the caller's
// string while the box is open.
QCoro::Task<> showConversionError(QString detail)
{
    QString text = QStringLiteral("Conversão Impossível !|") + detail;
    // A copy, since the shared caption is const and the title is moved into the call.
    QString title = caption;
    co_await win::message(std::move(text), std::move(title), win::Icon::Warning, win::Button::Abort,
                          win::Button::Abort);
}

QString conversionErrorDetail(const FileErrorState &error, const QString &file)
{
    const QString text = error.code == 90 ? error.fileText : error.text;
    return QStringLiteral("Erro: ") + text + QStringLiteral("|Arquivo com Erro: ") + file;
}

QString layoutMismatchDetail(const QString &file)
{
    return QStringLiteral("Estrutura do Arquivo não Combina|Arquivo: ") + file;
}

QCoro::Task<bool> askRetryFileInUse(QString file)
{
    const QString quoted = u'"' + file + u'"';
    const QString text =
        QStringLiteral("Conversão não pôde terminar porque o arquivo de dados|") + quoted +
        QStringLiteral("|está travado por outra estação de rede.|Solicite a outros usuários que "
                       "saiam do programa que está usando o Arquivo|") +
        quoted + QStringLiteral("|e tente outra vez.");
    QString title = caption;
    const int answer =
        co_await win::message(text, std::move(title), win::Icon::Question,
                              win::Button::Abort | win::Button::Retry, win::Button::Retry);
    // Any answer other than Retry counts as Abort.
    co_return answer == win::Button::Retry;
}

} // namespace data
