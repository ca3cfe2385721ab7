#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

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

    // Offers the control's earlier values while typing. A password entry is refused
    // (false): its values are never kept. `kept` is how many values the control keeps.
    static bool registerEntry(QLineEdit *entry, const QString &window, const QString &control,
                              int kept = maxValues);
    // The window acts on what its entries hold (an OK that stores, a search or a print
    // that runs): the registered entries among `within` and its children remember their
    // values. Text that stood in an entry only while it was edited is never kept.
    static void rememberEntries(const QWidget *within);
    static QStringList values(const QString &window, const QString &control);
    static void remember(const QString &window, const QString &control, const QString &value,
                         int kept = maxValues);
};

} // namespace autoentry
