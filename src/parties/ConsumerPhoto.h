#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QLabel;
class QWidget;

namespace parties {

// The photo of a consumer: a path stored in HIS:IMAGEMDIR, shown in a label, and
// chosen in the open-file dialog.
class ConsumerPhoto
{
public:
    // Shows the picture the path names (a bare name lies in the current folder); an
    // empty path or a file that cannot be read shows none.
    static void show(QLabel *image, const QString &path);
    // What a chosen path is stored as: the file name alone when its folder is the
    // current folder, else the path as it is (a path without a folder stays as it is).
    static QString storedPath(const QString &path, const QString &currentFolder);
    // "Escolha um Arquivo" from the path's folder; the long name of the file chosen,
    // empty when none. The current folder is as before afterwards. The calling window
    // waits while the dialog is open.
    static QCoro::Task<QString> choose(QString start);

    static constexpr const char *dialogName = "EscolhaUmArquivo";
};

} // namespace parties
