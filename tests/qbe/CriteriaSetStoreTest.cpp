/*
 * Checks how saved criteria sets are numbered, written, listed and deleted, comparing what the
 * store leaves in the set file and the row file. A set has a number unique in the file, which its
 * rows refer to, and a second number that counts per user and form, with -1 for the last search.
 * Tests lay down records with putSet and putRows, call the store while a CriteriaFiles object is
 * alive, and read back with storedSets and storedRows. Writes must take effect on both files or on
 * neither.
 */
#include "SavedCriteriaFixture.h"

using namespace qbe;

namespace {

class CriteriaSetStoreTest : public SavedCriteriaTest
{
};

TEST_F(CriteriaSetStoreTest, NamedSetsAreNumberedAfterTheUserAndFormsHighest)
{
    // The arguments are file number, user, form and set number. The highest file number is 9, so
    // the first add below gets 10.
    putSet(4, 0, "CadastraA", 1);
    putSet(9, 0, "CadastraA", 3);
    putSet(2, 0, "CadastraB", 7);
    putSet(3, 1, "CadastraA", 9);
    putSet(5, 0, "CadastraA", -1);
    struct SetNumberCase
    {
        int user;
        const char *source;
        int32_t set, no;
    };
    // Each add takes the highest number of the file plus 1; the set counts per user
    // and form, whatever the case of the form's name.
    const SetNumberCase cases[] = {
        {0, "CadastraA", 4, 10},  {0, "cadastraa", 5, 11}, {0, "CadastraB", 8, 12},
        {1, "CadastraA", 10, 13}, {0, "CadastraC", 1, 14}, {2, "CadastraA", 1, 15},
    };
    CriteriaFiles files;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        ASSERT_TRUE(CriteriaSetStore::addCriteriaSet(c.user, c.source, false, "novo").ok());
        EXPECT_EQ(int32_t(data::QBESET_.rec().SET), c.set);
        EXPECT_EQ(int32_t(data::QBESET_.rec().NO), c.no);
    }
}

TEST_F(CriteriaSetStoreTest, TheLastSearchSetIsAddedOnceBlankAndDatedToday)
{
    // This last-search set belongs to another form, so it must not be taken for the one sought; it
    // also makes the next file number 8.
    putSet(7, 0, "Outro", -1);
    {
        CriteriaFiles files;
        ASSERT_TRUE(CriteriaSetStore::findLastSearchSet(0, "CadastraHistoricos").ok());
        // The second call has to find the set added by the first, otherwise a third record would
        // show up below.
        ASSERT_TRUE(CriteriaSetStore::findLastSearchSet(0, "CadastraHistoricos").ok());
    }
    const std::vector<StoredSet> expected = {
        {7, 0, "Outro", -1, rt::today(), ""},
        {8, 0, "CadastraHistoricos", -1, rt::today(), ""},
    };
    EXPECT_EQ(storedSets(), expected);
}

TEST_F(CriteriaSetStoreTest, RowsAreReplacedOrAppendedAndReadInTheirOrder)
{
    QBEClass q;
    consumerCriteria(q);
    putSet(1, 0, "CadastraHistoricos", 1);
    // Rows of another set, there to show that replacing touches set 1 alone.
    putRows(2, {{"HISTORIC", "Cargo", 1, "OUTRO SET", ""}});
    // Fields in file-and-name order, each field's criteria in list order, "ignore" kept.
    const std::vector<StoredCriterion> once = {
        {"HISTORIC", "GrupoHistorico", InsideRange, "3", "7"},
        {"HISTORIC", "NomeHistorico", BeginsWith, "SIL", ""},
        {"HISTORIC", "NomeHistorico", IgnoreField, "", ""},
    };
    // The sizes are compared first, so the loop can index both lists with one counter.
    const auto same = [](const std::vector<StoredCriterion> &a,
                         const std::vector<StoredCriterion> &b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].file != b[i].file || a[i].field != b[i].field || a[i].type != b[i].type ||
                a[i].value != b[i].value || a[i].limit != b[i].limit)
                return false;
        return true;
    };
    CriteriaSetStore::WriteRequest request;
    request.setNo = 1;
    {
        CriteriaFiles files;
        ASSERT_TRUE(CriteriaSetStore::writeCriteria(request, q).ok());
    }
    EXPECT_TRUE(same(storedRows(1), once));
    // Without replace the three rows are written again behind the stored ones, making six in the
    // order of the two writes.
    request.replace = false;
    {
        CriteriaFiles files;
        ASSERT_TRUE(CriteriaSetStore::writeCriteria(request, q).ok());
    }
    std::vector<StoredCriterion> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_TRUE(same(storedRows(1), twice));
    // Replacing has to remove all six rows before writing, so three remain and not nine.
    request.replace = true;
    {
        CriteriaFiles files;
        ASSERT_TRUE(CriteriaSetStore::writeCriteria(request, q).ok());
    }
    EXPECT_TRUE(same(storedRows(1), once));
    EXPECT_EQ(storedRows(2).size(), 1u); // another set's rows stay
}

// Four sets qualify, sorted by falling date: 80005, twice 80000, then 70000. Left out are the
// last-search set (-1) although its date is the latest, the set of another form and that of
// another user. The form's name matches in capitals too.
TEST_F(CriteriaSetStoreTest, TheListHoldsTheNamedSetsOfTheFormNewestFirst)
{
    // A quote in the form's name cannot change the list's filter.
    const QString form = QStringLiteral("Cadastra'X");
    putSet(1, 0, form, 1, 80000, "beta");
    putSet(2, 0, form, 2, 80005, "gama");
    putSet(3, 0, form, 3, 80000, "Alfa");
    putSet(4, 0, form, -1, 90000);
    putSet(5, 0, "Cadastra", 1, 90000, "outro form");
    putSet(6, 1, form, 1, 90000, "outro usuário");
    putSet(7, 0, form.toUpper(), 4, 70000, "maiúsculas");
    CriteriaFiles files;
    QStringList listed;
    for (const CriteriaSetRow &row : CriteriaSetStore::listSets(0, form))
        listed << QStringLiteral("%1 %2 %3").arg(row.no).arg(row.date).arg(row.description);
    EXPECT_EQ(listed,
              QStringList({"2 80005 gama", "3 80000 Alfa", "1 80000 beta", "7 70000 maiúsculas"}));
}

TEST_F(CriteriaSetStoreTest, DeletingASetTakesOnlyItsRows)
{
    putSet(1, 0, "CadastraHistoricos", 1);
    putSet(2, 0, "CadastraHistoricos", 2);
    putRows(1, {{"HISTORIC", "Cargo", 1, "A", ""}, {"HISTORIC", "Cargo", 2, "B", ""}});
    putRows(2, {{"HISTORIC", "Cargo", 1, "C", ""}});
    {
        CriteriaFiles files;
        // The argument is the number in the file, not the set's number within the form.
        ASSERT_TRUE(CriteriaSetStore::deleteSet(1).ok());
    }
    ASSERT_EQ(storedSets().size(), 1u);
    EXPECT_EQ(storedSets().front().no, 2);
    EXPECT_TRUE(storedRows(1).empty());
    EXPECT_EQ(storedRows(2).size(), 1u);
}

// Each case makes one step of writeCriteria fail and then expects the stored state from before the
// call: one set and its one row "ANTES". With lastSearch, a set added earlier in the same write
// has to disappear again too.
TEST_F(CriteriaSetStoreTest, FailedWritesLeaveBothFilesAsTheyWere)
{
    enum Failure
    {
        RefusedRow,
        RefusedSet,
        Locked,
    };
    struct StoreFailureCase
    {
        const char *name;
        Failure failure;
        bool lastSearch; // the set is found or added in the write
        CriteriaStoreResult::Stage stage;
        int code;
    };
    const StoreFailureCase cases[] = {
        {"row refused", RefusedRow, false, CriteriaStoreResult::WriteFailed,
         files::FileSystemError},
        {"row refused, new last search", RefusedRow, true, CriteriaStoreResult::WriteFailed,
         files::FileSystemError},
        {"set refused", RefusedSet, true, CriteriaStoreResult::WriteFailed, files::FileSystemError},
        {"locked", Locked, true, CriteriaStoreResult::TransactionNotStarted, files::FileLocked},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptySavedCriteria();
        putSet(1, 0, "CadastraHistoricos", 1);
        putRows(1, {{"HISTORIC", "Cargo", 1, "ANTES", ""}});
        // Taken before the failure is set up, to be compared with the sets after the write.
        const auto setsBefore = storedSets();
        if (c.failure == RefusedRow)
            data::QBECRIT_.setHooks<RefusedInsertHooks>();
        if (c.failure == RefusedSet)
            data::QBESET_.setHooks<RefusedInsertHooks>();
        // Hooks are made once per context: a new one takes them.
        rt::Context context;
        // Declared after context, so it ends first and the context is no longer current when it is
        // destroyed.
        rt::ContextScope scope(context);
        if (c.failure == Locked)
            lockFiles();
        QBEClass q;
        consumerCriteria(q);
        CriteriaSetStore::WriteRequest request;
        request.setNo = 1;
        request.lastSearch = c.lastSearch;
        // Declared outside the block so that it outlives files, which must be gone before the
        // stored data is checked.
        CriteriaStoreResult result;
        {
            CriteriaFiles files;
            result = CriteriaSetStore::writeCriteria(request, q);
        }
        EXPECT_EQ(result.stage, c.stage);
        EXPECT_EQ(result.code, c.code);
        // Runs in every case, before the files are read back.
        unlock();
        EXPECT_EQ(storedSets(), setsBefore);
        ASSERT_EQ(storedRows(1).size(), 1u);
        EXPECT_EQ(storedRows(1).front().value, "ANTES");
        // Counts the rows of all sets, so rows left under a newly added set would be noticed as
        // well.
        EXPECT_EQ(allRows(), 1);
    }
}

} // namespace
