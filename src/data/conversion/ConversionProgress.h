#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

// A one-time conversion's running count in CONVPROG: where the next batch goes on, the
// counts so far and the records changed as far as the log's line holds their names.
// Stored in the transaction of each batch that changes the folder, so that a run stopped
// anywhere goes on where its last commit left it and logs what an uninterrupted run logs.
class ConversionProgress
{
public:
    static constexpr int namesSize = 200; // the log's line

    ConversionProgress(QString conversion, int counters);

    // What the stored record says (nothing stored: the start). False, with the error
    // kept, when CONVPROG cannot be read.
    bool load();
    // Inside the caller's transaction.
    bool store();
    // The conversion ended: inside the transaction that writes its log.
    static bool forget(const QString &conversion);

    qint64 &count(int counter) { return m_counts[counter]; }
    qint64 count(int counter) const { return m_counts.value(counter); }
    // One more changed record, named while the line holds it.
    void addName(const QString &name);
    const QStringList &names() const { return m_names; }

    QString place; // the conversion's own words for where it goes on; empty: the start

private:
    QString m_conversion;
    QList<qint64> m_counts;
    QStringList m_names;
    qsizetype m_namesLength = 0;
    bool m_namesFull = false;
};

} // namespace data
