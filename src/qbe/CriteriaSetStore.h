#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace qbe {

class QBEClass;

// One row of the saved-set window: a named set of the user and form.
struct CriteriaSetRow
{
    int32_t no = 0;
    int32_t date = 0;
    QString description;
};

// One stored criterion of a set, in the order it was written.
struct StoredCriterion
{
    QString file;
    QString field;
    int type = 0;
    QString value;
    QString limit;
};

// What a write of the saved criteria ended with.
struct CriteriaStoreResult
{
    enum Stage
    {
        Done,
        TransactionNotStarted, // nothing was written
        WriteFailed,           // rolled back: nothing was written
    };
    Stage stage = Done;
    int code = 0;
    QString text;
    bool ok() const { return stage == Done; }
};

// The saved criteria sets of the forms (QBESET_) and their rows (QBECRIT_), in the
// current context's instances, which the caller has open. Free of widgets: the
// windows ask, this reads and writes. Every write is one transaction or nothing.
class CriteriaSetStore
{
public:
    static constexpr int lockTimeout = 2;
    // Another station may take the numbers we computed; past this many refusals the
    // add gives up instead of looping.
    static constexpr int addAttempts = 20;
    static constexpr int32_t lastSearchSet = -1;

    // The user's last-search set of the form, added when missing; the QBESET_ buffer
    // holds it afterwards.
    static CriteriaStoreResult findLastSearchSet(int user, const QString &source);
    // Adds a set (the last search, or the next named one) with today's date; the
    // buffer holds it afterwards.
    static CriteriaStoreResult addCriteriaSet(int user, const QString &source, bool lastSearch,
                                              const QString &description);
    static bool hasRows(int32_t setNo);
    // The named sets of the user and form, newest first, then by description.
    static std::vector<CriteriaSetRow> listSets(int user, const QString &source);
    static bool readSet(int32_t setNo); // into the QBESET_ buffer
    static CriteriaStoreResult putDescription(int32_t setNo, const QString &description);

    // Writes every criterion of every field (type 0 included) as rows of the set,
    // replacing its rows or after them. With lastSearchOf set, the user's last-search
    // set of that form is found or added inside the same transaction.
    struct WriteRequest
    {
        int32_t setNo = 0;
        bool replace = true;
        bool lastSearch = false;
        int user = 0;
    };
    static CriteriaStoreResult writeCriteria(const WriteRequest &request, const QBEClass &qbe);
    static std::vector<StoredCriterion> readRows(int32_t setNo);
    static bool addRow(int32_t setNo, const StoredCriterion &row);
    // The set and its rows, in one transaction.
    static CriteriaStoreResult deleteSet(int32_t setNo);

private:
    static CriteriaStoreResult failure(CriteriaStoreResult::Stage stage);
    static CriteriaStoreResult findOrAddLastSearch(int user, const QString &source);
    static bool deleteRows(int32_t setNo);
};

} // namespace qbe
