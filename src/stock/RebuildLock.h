#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace stock {

// Keeps other stations' postings and a second rebuild away from a stock room while its
// balances are rebuilt: a row in the data folder with the room, the run's holder and a
// heartbeat the run refreshes. A heartbeat older than `staleSeconds` is a dead
// station's, and the room is free again; a holder of this machine whose process is gone
// frees it at once.
class RebuildLock
{
public:
    static constexpr int staleSeconds = 30;
    // How often the holder refreshes its heartbeat.
    static constexpr int heartbeatSeconds = 10;

    // What a refused posting or run says.
    static QString busyMessage()
    {
        return QStringLiteral("Reconstituição dos saldos em andamento neste Trevolandime. "
                              "Tente novamente mais tarde.");
    }

    // Seconds of the clock; tests replace it.
    static void setClock(std::function<int64_t()> clock);

    // This process as a lock names its holder: the machine's name and the process's id.
    static QString thisProcess();
    // Whether the run named `holder`, whose heartbeat was last written at `heartbeat`,
    // still holds its room: one of this machine whose process is gone holds nothing; any
    // other holds while its heartbeat is at most `staleSeconds` old.
    static bool holds(const QString &holder, int64_t heartbeat);

    // Takes the room for `station`; false when a live run holds it (or
    // the lock file cannot be written: `error()` says so, naming the file).
    bool acquire(quint32 room, const QString &station);
    // Refreshes the heartbeat when due; false when the room was taken over meanwhile
    // (not when another station holds the data folder for a moment).
    bool beat();
    void release();
    ~RebuildLock();
    // Whether the room is still this run's, read now. Asked inside a transaction on the
    // data folder, no other station can take the room before it commits.
    bool holds();

    // true when a live run of another station than `station` holds the room; an empty
    // `station` (the postings) counts every live run.
    static bool busy(quint32 room, const QString &station);

    const QString &error() const { return m_error; }
    // After a refused acquire: a live run held the room (not a lock file that failed).
    bool refusedBusy() const { return m_refusedBusy; }
    // After acquire: the station whose stale run held the room (empty when none did).
    const QString &staleStation() const { return m_staleStation; }

private:
    quint32 m_room = 0;
    QString m_station;
    int64_t m_lastBeat = 0;
    bool m_held = false;
    bool m_refusedBusy = false;
    QString m_error;
    QString m_staleStation;
};

} // namespace stock
