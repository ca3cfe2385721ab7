#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;

namespace autoentry {

// The entry history: values typed into registered entries, per window and control,
// offered again as the user types. Kept in one file ("AutoEntry.dat" in the working
// folder) that every process of the station shares: each remembered value is merged
// into what is on disk, so two windows never drop each other's values.
class AutoEntry
{
public:
    static constexpr int maxValues = 30; // per control, latest first, unless registered with fewer
    static constexpr int fewValues = 6;  // the entries that offer only their latest few

    static void initialise(const QString &historyFile);
    static QString historyFile();

    // Offers the control's earlier values while typing and remembers what is entered.
    // A password entry is refused (false): its values are never kept. `kept` is how
    // many values the control keeps.
    static bool registerEntry(QLineEdit *entry, const QString &window, const QString &control,
                              int kept = maxValues);
    static QStringList values(const QString &window, const QString &control);
    static void remember(const QString &window, const QString &control, const QString &value,
                         int kept = maxValues);
};

} // namespace autoentry
