#pragma once

#include "purchases/NfeRefusal.h"

#include <QString>

namespace purchases {

// The texts the user reads when a file is not imported: each names the file and
// ends with "Nada foi importado.", since nothing of a refused file is kept.
class NfeMessages
{
public:
    static QString refusal(const QString &file, const NfeRefusal &refusal);
    static QString refusal(const QString &file, const QString &reason);
    // A write that failed: the operation's text and the storage's error text.
    static QString writeFailure(const QString &file, const QString &operation,
                                const QString &error);
    static QString alreadyImported(quint32 number, const QString &series);
    // A series longer than the stored one, whose cut meets a stored purchase.
    static QString cutSeriesTaken(quint32 number, const QString &fileSeries, const QString &stored);
    // A series of two characters that meets a stored purchase: the stored one may be this
    // invoice or one of a three-character series cut to the same two.
    static QString seriesMayBeCut(quint32 number, const QString &series);
    static QString stockRoomRequired();
};

} // namespace purchases
