/*
 * Builds the data-path messages as plain values and shows nothing itself. byNumber starts from a
 * common box with OK alone and lets each case change what differs; refusal fills a box from a
 * failed folder check. The answer to a shown box is meant for outcome(), which reads the number
 * set here.
 */
#include "data/PathMessageBox.h"

#include <QDir>
#include <cerrno>

namespace data {

std::optional<PathMessageBox> PathMessageBox::byNumber(int number)
{
    PathMessageBox box;
    box.number = number;
    box.caption = QStringLiteral("Atenção");
    box.icon = QStringLiteral("information");
    box.buttons = ok;
    box.defaultButton = ok;
    switch (number) {
    case 1:
        box.text = QStringLiteral("Caminho não encontrado, criar ?");
        box.buttons = yes | no;
        box.defaultButton = yes;
        break;
    case 2:
        box.text = QStringLiteral("Caminho não encontrado, saindo do programa !");
        break;
    case 3:
        box.text = QStringLiteral("Erro criando caminho !");
        break;
    case 4:
        box.text = QStringLiteral("Erro conectando drive !");
        break;
    case 5:
        box.text = QStringLiteral("Erro desconectando drive !");
        break;
    default:
        return std::nullopt;
    }
    return box;
}

// The number stays 0 here, so outcome() is false for any answer and endsProgram() is false too.
PathMessageBox PathMessageBox::refusal(const QString &path, const rt::FolderCheck &check)
{
    PathMessageBox box;
    box.caption = QStringLiteral("Atenção");
    box.icon = QStringLiteral("warning");
    box.buttons = ok;
    box.defaultButton = ok;
    // Both values go into one arg() call, so a %2 inside the path stays text and is not replaced
    // by the cause.
    box.text = QStringLiteral("O caminho de dados %1 não pode ser usado.|Erro: %2.")
                   .arg(QDir::toNativeSeparators(path.trimmed()), check.cause());
    if (check.systemError == EACCES || check.systemError == EPERM)
        box.text += QStringLiteral("|Peça ao administrador acesso a essa pasta para este usuário.");
    else if (check.systemError == ENOTDIR)
        box.text += QStringLiteral("|Um arquivo ocupa o lugar da pasta, e o programa vai ser "
                                   "encerrado. O caminho de dados (GLO:DefaultPath em "
                                   "TREVOLANDIME.INI) deve ser uma pasta.");
    return box;
}

} // namespace data
