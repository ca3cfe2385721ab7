#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace shell {

// The open-file dialog of the windows: a title, the folder it starts in and a filter in
// the "Description|*.a;*.b" form. Answers the chosen file, empty when cancelled.
class FileChooser
{
public:
    using Hook =
        std::function<QString(const QString &title, const QString &start, const QString &filter)>;

    static QCoro::Task<QString> choose(QString title, QString start, QString filter);
    // "Arquivos de Estilos|*.Sty" as the toolkit's dialog reads it.
    static QString nameFilter(const QString &filter);
    // Tests answer in place of the dialog; nullptr restores it.
    static void setHook(Hook hook);
};

} // namespace shell
