#include "shell/run/IndexWindow.h"

#include "platform/files/FileErrors.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <QLabel>

namespace shell::run {

IndexWindow::IndexWindow(const QString &secondLine)
{
    setWindowTitle(QStringLiteral("Aviso"));
    setFixedSize(215 * 3 / 2, 64 * 13 / 8);
    QFont font(QStringLiteral("Arial"), 10, QFont::Bold);
    const std::pair<const char *, QString> lines[] = {
        {"?STRING4", QStringLiteral("Classificando Arquivo. Aguarde...")},
        {"?STRING41",
         secondLine.isEmpty() ? QStringLiteral("Pressione a tecla ESC para cancelar") : secondLine},
    };
    int y = 18;
    for (const auto &[name, text] : lines) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(font);
        label->setGeometry(29 * 3 / 2, y * 13 / 8, 157 * 3 / 2, 12 * 13 / 8);
        y += 16;
    }
}

QCoro::Task<QString> buildRunIndex(const QString &run, const std::function<QString()> &build,
                                   const QString &secondLine)
{
    if (!build)
        co_return QString();
    IndexWindow aviso(secondLine);
    aviso.open();
    QApplication::processEvents(); // the text shows while the index is built
    const QString error = indexBuildFault && indexBuildFault(run) ? files::error() : build();
    aviso.close();
    co_await aviso.closed();
    co_return error;
}

QCoro::Task<> indexNotBuilt(const QString &file, const QString &error, const QString &outcome)
{
    QString cause = error.trimmed();
    if (cause.endsWith(u'.'))
        cause.chop(1); // the sentence ends it
    const QString text = QStringLiteral("Não foi possível classificar o arquivo %1: %2.|%3")
                             .arg(file, cause, outcome);
    co_await win::message(text, QStringLiteral("Atenção"), win::Icon::Warning);
}

} // namespace shell::run
