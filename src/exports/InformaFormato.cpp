/*
 * Shows the format entry window and waits for it to close, while its handlers fill in the answer
 * that the coroutine then returns.
 */
#include "exports/InformaFormato.h"

#include "exports/FormatWindow.h"

#include "platform/win/Message.h"

#include <QLineEdit>
#include <QPushButton>

namespace exports {

QCoro::Task<QString> InformaFormato(QString picture)
{
    FormatWindow window(picture.left(30));
    QString answer;
    QLineEdit *entry = window.entry();
    window.onLeaving(entry, [&]() -> QCoro::Task<> {
        if (entry->text().startsWith(QLatin1Char('@')))
            co_return;
        co_await win::message(QStringLiteral("Formatos devem começar com \"@\""),
                              QStringLiteral("Formato inválido!"), win::Icon::Information);
        entry->setFocus();
    });
    window.on(window.okButton(), &QPushButton::clicked, [&] {
        answer = entry->text();
        window.close();
    });
    window.on(window.cancelButton(), &QPushButton::clicked, [&] { window.close(); });
    window.open();
    entry->setFocus();
    entry->selectAll();
    // The handlers above refer to locals of this coroutine; waiting here keeps those alive until
    // the window has closed. Cancel leaves answer blank.
    co_await window.closed();
    co_return answer;
}

} // namespace exports
