#pragma once

#include <QHash>
#include <QString>

namespace files {
class DataFile;
}

namespace shell {

// The name bounds a lookup's choice filled. Such a bound stands for the row picked, at
// its place in the order of its file's name key, for as long as it holds the text the
// lookup put there: a range picked from an earlier row to a later one then takes in
// every row the lookup shows between them, both picked rows too. The row's whole name is
// kept beside the bound, which may hold fewer characters than the name has. A bound typed
// by hand, or changed after the pick, is a name compared by the ranges' own rule.
class PickedBounds
{
public:
    // `whole`: the picked row's name, when the bound holds only its beginning.
    void mark(const QString &bound, const files::DataFile &file, const QString &whole = {});
    // Whether `bound` (a range global) holds what a lookup over `file` put there.
    bool holds(const QString &bound, const files::DataFile &file) const;
    // The picks their globals still hold, taken when a run copies the globals: in the
    // copy a bound counts as picked (`taken`) whatever the global holds later.
    PickedBounds stillHeld() const;
    bool taken(const QString &bound, const files::DataFile &file) const;
    // The whole name of the row picked into `bound`; the bound itself when not picked.
    QString whole(const QString &bound) const;

    // The process-wide picks, beside the range globals they refer to.
    static PickedBounds &shared();

private:
    struct Pick
    {
        QString text;
        QString whole;
        const files::DataFile *file = nullptr;
    };
    QHash<const QString *, Pick> m_picks;
};

// Whether the file's key `key` compares its texts without case.
bool keyIgnoresCase(const files::DataFile &file, const char *key);

// The filter of a name range over `field` between the globals `low` and `high`, bound by
// the names `lowName` and `highName`. A bound a lookup over `file` filled compares in the
// order of the file's key `key` (by the bytes, or without case for a NoCase key); a typed
// one by `typed`, the ranges' own rule as a term of field (%1), operator (%2) and bound (%3).
QString nameRangeFilter(const files::DataFile &file, const char *key, const char *field,
                        const QString &low, const char *lowName, const QString &high,
                        const char *highName, const QString &typed);

} // namespace shell
