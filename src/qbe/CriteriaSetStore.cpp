/*
 * Reads and writes criteria sets and their rows through the shared record buffers of QBESET_ and
 * QBECRIT_. Most methods follow one pattern: clear the buffer, fill in key fields, then get one
 * record or position on the key and read on while the set number still matches. As the buffers are
 * shared, a call replaces what an earlier one left there, so a caller must take what it needs
 * first. writeCriteria and deleteSet open a transaction and commit it last; the other methods open
 * none.
 */
#include "qbe/CriteriaSetStore.h"

#include "data/files/QBECRIT_.h"
#include "data/files/QBESET_.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/DayDate.h"
#include "qbe/QBEClass.h"

#include <algorithm>
#include <limits>

namespace qbe {

using data::QBECRIT_;
using data::QBESET_;

// Takes the error of the latest file operation, so it must be called before another one runs. In a
// return statement it runs before the local Transaction is destroyed.
CriteriaStoreResult CriteriaSetStore::failure(CriteriaStoreResult::Stage stage)
{
    CriteriaStoreResult r;
    r.stage = stage;
    r.code = files::errorCode();
    r.text = files::error();
    return r;
}

CriteriaStoreResult CriteriaSetStore::findLastSearchSet(int user, const QString &source)
{
    return findOrAddLastSearch(user, source);
}

// Both ways out leave the set in the QBESET_ buffer: get() reads the existing row, and
// addCriteriaSet() leaves the one it added.
CriteriaStoreResult CriteriaSetStore::findOrAddLastSearch(int user, const QString &source)
{
    auto &qs = QBESET_.rec();
    qs.clear();
    qs.USER = user;
    qs.SOURCE = source;
    qs.SET = lastSearchSet;
    if (QBESET_.get(qs.USERSOURCESETKEY))
        return {};
    return addCriteriaSet(user, source, true, QString());
}

CriteriaStoreResult CriteriaSetStore::addCriteriaSet(int user, const QString &source,
                                                     bool lastSearch, const QString &description)
{
    auto &qs = QBESET_.rec();
    // Both numbers are worked out anew on each attempt, since another station may have added a set
    // in between.
    for (int attempt = 0; attempt < addAttempts; ++attempt) {
        int32_t set = lastSearchSet;
        if (!lastSearch) {
            qs.clear();
            qs.USER = user;
            qs.SOURCE = source;
            // The largest value positions behind the last set of this user and source, so
            // previous() reads the highest number. With sets -1, 1 and 2 the new one is 3; with
            // only -1 the test for a positive number fails and it stays 1.
            qs.SET = std::numeric_limits<int32_t>::max();
            QBESET_.set(qs.USERSOURCESETKEY);
            set = 1;
            // The key ignores case, so the numbers of a source count whatever its case:
            // comparing exactly would retry the same taken number for ever.
            if (QBESET_.previous() && int(qs.USER) == user &&
                qs.SOURCE.clipped().compare(source.trimmed(), Qt::CaseInsensitive) == 0 &&
                int32_t(qs.SET) > 0)
                set = int32_t(qs.SET) + 1;
        }
        // NO is numbered over the whole file, not by user: the last record in NOKEY plus one, or 1
        // when the file is empty.
        int32_t no = 1;
        QBESET_.setKeyOrder(qs.NOKEY);
        if (QBESET_.previous())
            no = int32_t(qs.NO) + 1;
        // The searches above left another set's record in the buffer, so it is cleared before the
        // new one is filled in.
        qs.clear();
        qs.NO = no;
        qs.USER = user;
        qs.SOURCE = source;
        qs.SET = set;
        qs.DATE = rt::today();
        qs.DESCRIPTION = description;
        if (QBESET_.add())
            return {};
        // Only a duplicate key is worth another attempt; other errors would come back. After the
        // last attempt the duplicate error itself is returned.
        if (files::errorCode() != files::DuplicateKey)
            break;
    }
    return failure(CriteriaStoreResult::WriteFailed);
}

bool CriteriaSetStore::hasRows(int32_t setNo)
{
    auto &qc = QBECRIT_.rec();
    qc.clear();
    qc.QS_NO = setNo;
    // Positions at the start of the set's rows. If it has none, next() fails or reads a row of
    // another set, so the number is compared too.
    QBECRIT_.set(qc.QS_KEY);
    return QBECRIT_.next() && int32_t(qc.QS_NO) == setNo;
}

std::vector<CriteriaSetRow> CriteriaSetStore::listSets(int user, const QString &source)
{
    std::vector<CriteriaSetRow> rows;
    // Declared before the view and so destroyed after it: the filter's names stay bound while the
    // view exists.
    files::expr::BindScope names;
    const int32_t boundUser = user;
    const QString boundSource = source.trimmed();
    auto &bound = files::expr::BoundNames::current();
    bound.bind(QStringLiteral("QbeSetUser"), files::expr::Binding::of(boundUser));
    bound.bind(QStringLiteral("QbeSetSource"), files::expr::Binding::of(boundSource));
    files::DataFileViewTable table(QBESET_);
    files::View view(table);
    view.setOrder(QBESET_.layout().keyIndex(u"USERSOURCESETKEY"));
    // The form's name is bound, never pasted into the filter text.
    view.setFilter(QStringLiteral("QS_:User = QbeSetUser AND UPPER(QS_:Source) = "
                                  "UPPER(QbeSetSource) AND QS_:Set > 0"));
    if (!view.open())
        return rows;
    auto &qs = QBESET_.rec();
    while (view.next())
        rows.push_back(CriteriaSetRow{int32_t(qs.NO), int32_t(qs.DATE), qs.DESCRIPTION.clipped()});
    view.close();
    // Later dates come first; on the same date the description decides, ignoring case. Sets equal
    // in both keep the order of the key.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CriteriaSetRow &a, const CriteriaSetRow &b) {
                         if (a.date != b.date)
                             return a.date > b.date;
                         return a.description.compare(b.description, Qt::CaseInsensitive) < 0;
                     });
    return rows;
}

bool CriteriaSetStore::readSet(int32_t setNo)
{
    auto &qs = QBESET_.rec();
    qs.clear();
    qs.NO = setNo;
    return QBESET_.get(qs.NOKEY);
}

CriteriaStoreResult CriteriaSetStore::putDescription(int32_t setNo, const QString &description)
{
    QBESET_.watch();
    // Fills the buffer with the stored record first, so that put() changes the description and
    // keeps the other fields.
    if (!readSet(setNo))
        return failure(CriteriaStoreResult::WriteFailed);
    QBESET_.rec().DESCRIPTION = description;
    if (!QBESET_.put())
        return failure(CriteriaStoreResult::WriteFailed);
    return {};
}

bool CriteriaSetStore::deleteRows(int32_t setNo)
{
    auto &qc = QBECRIT_.rec();
    // The positions are gathered before the first delete, so that deleting does not disturb the
    // walk along the key. A failure stops halfway with some rows gone, which is why the callers
    // run this inside a transaction.
    std::vector<qint64> positions;
    qc.clear();
    qc.QS_NO = setNo;
    QBECRIT_.set(qc.QS_KEY);
    while (QBECRIT_.next() && int32_t(qc.QS_NO) == setNo)
        positions.push_back(QBECRIT_.pointer());
    for (const qint64 position : positions)
        if (!QBECRIT_.getPosition(position) || !QBECRIT_.deleteRecord())
            return false;
    return true;
}

CriteriaStoreResult CriteriaSetStore::writeCriteria(const WriteRequest &request,
                                                    const QBEClass &qbe)
{
    files::Transaction tx({&QBECRIT_, &QBESET_}, lockTimeout);
    if (!tx.active())
        return failure(CriteriaStoreResult::TransactionNotStarted);
    int32_t setNo = request.setNo;
    // For the last search request.setNo is ignored: the number comes from the record just found or
    // added. That add belongs to this transaction, so a new set is not kept without its rows.
    if (request.lastSearch) {
        if (const CriteriaStoreResult found = findOrAddLastSearch(request.user, qbe.source());
            !found.ok())
            return found;
        setNo = int32_t(QBESET_.rec().NO);
    }
    // Runs before the new rows are added, or it would delete them as well. With no criteria at
    // all, the set simply ends up empty.
    if (request.replace && !deleteRows(setNo))
        return failure(CriteriaStoreResult::WriteFailed);
    for (const QbeField &f : qbe.fields())
        for (const QbeCriterion &c : f.criteria)
            if (!addRow(setNo, StoredCriterion{f.file, f.name, c.type, c.value, c.limit}))
                return failure(CriteriaStoreResult::WriteFailed);
    if (!tx.commit())
        return failure(CriteriaStoreResult::WriteFailed);
    return {};
}

bool CriteriaSetStore::addRow(int32_t setNo, const StoredCriterion &row)
{
    auto &qc = QBECRIT_.rec();
    qc.clear();
    qc.QS_NO = setNo;
    qc.FILE = row.file;
    qc.FIELD = row.field;
    qc.TYPE = row.type;
    qc.VALUE = row.value;
    qc.LIMIT = row.limit;
    return QBECRIT_.add();
}

std::vector<StoredCriterion> CriteriaSetStore::readRows(int32_t setNo)
{
    std::vector<StoredCriterion> rows;
    auto &qc = QBECRIT_.rec();
    qc.clear();
    qc.QS_NO = setNo;
    QBECRIT_.set(qc.QS_KEY);
    // The walk ends at the first row of another set or at the end of the file; a set without rows
    // gives an empty list.
    while (QBECRIT_.next() && int32_t(qc.QS_NO) == setNo)
        rows.push_back(StoredCriterion{qc.FILE.clipped(), qc.FIELD.clipped(), int(qc.TYPE),
                                       qc.VALUE.clipped(), qc.LIMIT.clipped()});
    return rows;
}

CriteriaStoreResult CriteriaSetStore::deleteSet(int32_t setNo)
{
    files::Transaction tx({&QBESET_, &QBECRIT_}, lockTimeout);
    if (!tx.active())
        return failure(CriteriaStoreResult::TransactionNotStarted);
    if (!deleteRows(setNo))
        return failure(CriteriaStoreResult::WriteFailed);
    // A set record that is already gone is no error; only one that was found and could not be
    // deleted is. readSet() also makes it the current record for deleteRecord().
    if (readSet(setNo) && !QBESET_.deleteRecord())
        return failure(CriteriaStoreResult::WriteFailed);
    if (!tx.commit())
        return failure(CriteriaStoreResult::WriteFailed);
    return {};
}

} // namespace qbe
