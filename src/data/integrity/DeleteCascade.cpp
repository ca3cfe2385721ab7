/*
 * Deletes a record and all that hangs below it in one transaction, children before parents. run
 * opens the transaction, reads the record again and walks its relations, and deleteChildren calls
 * itself for each deeper level. A failure rolls everything back where it happens, so the levels
 * above only pass the outcome up.
 */
#include "data/integrity/DeleteCascade.h"

#include "data/integrity/CascadeMember.h"
#include "data/integrity/ChildScan.h"
#include "data/integrity/RelationTable.h"
#include "data/opening/SaveErrorAndRollback.h"

#include "platform/files/DataFile.h"
#include "platform/files/Transaction.h"

namespace data {

namespace {

// The error is saved before the rollback can replace it, because failedWrite builds its outcome
// from the saved one.
CascadeOutcome deleteFailed(int warning, const files::DataFile &file)
{
    SaveErrorAndRollback();
    return CascadeOutcome::failedWrite(warning, file.label());
}

} // namespace

CascadeOutcome DeleteCascade::run(const CascadeMember &member, const BeforeDelete &before)
{
    files::DataFile &file = *member.file;
    // Taken before the transaction starts, while the buffer still holds the caller's record.
    const QByteArray position = member.position();
    std::vector<files::DataFile *> covered{&file};
    const auto &table = RelationTable::instance();
    for (auto *child : table.transactionFiles(file))
        covered.push_back(child);

    if (!files::logout(lockTimeoutSeconds, covered)) {
        SaveErrorAndRollback();
        return CascadeOutcome::failed(cascadeWarning::transaction, QStringLiteral("Delete"),
                                      file.label());
    }
    // Another station may have removed it meanwhile: then nothing is touched.
    if (!member.reget(position))
        return deleteFailed(cascadeWarning::access, file);
    // The optional hook runs inside the transaction, before any child is deleted, and names the
    // file it failed on for the warning.
    if (QString failedFile; before && !before(failedFile)) {
        SaveErrorAndRollback();
        return CascadeOutcome::failedWrite(cascadeWarning::update, failedFile);
    }
    for (const Relation *relation : table.relationsOf(file)) {
        auto outcome = deleteChildren(*relation);
        if (outcome.result != 0)
            return outcome;
    }
    // The commit is tried only when the delete succeeded; if either fails, the children's deletes
    // are undone too.
    if (!file.deleteRecord() || !files::commit())
        return deleteFailed(cascadeWarning::remove, file);
    return CascadeOutcome::done();
}

CascadeOutcome DeleteCascade::deleteChildren(const Relation &relation)
{
    files::DataFile &child = *relation.child;
    std::vector<qint64> positions;
    if (!ChildScan::positions(relation, ChildScan::parentValues(relation), positions))
        return deleteFailed(cascadeWarning::access, child);
    const auto grandchildren = RelationTable::instance().relationsOf(child);
    for (qint64 at : positions) {
        // Reads the child into its buffer, from which the next level takes its link values through
        // parentValues.
        if (!child.getPosition(at))
            return deleteFailed(cascadeWarning::access, child);
        for (const Relation *below : grandchildren) {
            auto outcome = deleteChildren(*below);
            if (outcome.result != 0)
                return outcome;
        }
        // Comes after the grandchildren are gone, so no record is left without its parent.
        if (!child.deleteRecord())
            return deleteFailed(cascadeWarning::remove, child);
    }
    return CascadeOutcome::done();
}

} // namespace data
