/*
 * Builds the Portuguese message for a locked file, putting its label at %1.
 */
#include "BusyText.h"

namespace files {

QString busyText(const QString &fileLabel)
{
    return QStringLiteral("O arquivo %1 está em uso por outra estação.|Nada foi gravado; "
                          "tente de novo em instantes.")
        .arg(fileLabel);
}

} // namespace files
