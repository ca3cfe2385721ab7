/*
 * Stores a changed record and pushes its new link values down to the records that hang on it, as
 * one unit of work. The parent's buffer holds the new values and SavedLinkKeys the old ones; their
 * difference decides which relations run, and children are found by the old values and given the
 * new. Control goes from run() or runWithin() through store() to updateChildren(), which calls
 * itself for deeper levels. A step that fails undoes the work before it returns, so the levels
 * above just pass a nonzero result on.
 */
#include "data/integrity/UpdateCascade.h"

#include "data/integrity/CascadeMember.h"
#include "data/integrity/ChildScan.h"
#include "data/integrity/KeptPosition.h"
#include "data/integrity/RelationTable.h"
#include "data/integrity/SavedLinkKeys.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/SavedFileError.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"

namespace data {

namespace {

// Whether the running update works inside its caller's transaction: a failure then
// undoes only its own savepoint. Set only while runWithin() runs, which never waits.
bool withinCaller = false;

void undo()
{
    if (withinCaller)
        files::rollbackToSavepoint();
    else
        files::rollback();
}

void saveErrorAndUndo()
{
    if (!withinCaller) {
        SaveErrorAndRollback();
        return;
    }
    // The error is saved before the rollback, which is a file operation itself and could replace
    // it. store() reads the saved code afterwards.
    SavedFileError::ofCurrentContext().save(FileErrorState::current());
    files::rollbackToSavepoint();
}

CascadeOutcome failAndRollback(int warning, const files::DataFile &file)
{
    saveErrorAndUndo();
    return CascadeOutcome::failed(warning, file.label());
}

// Returns the old values in the order of parentFields, so that entry i belongs to childFields[i].
std::vector<LinkValue> savedValues(const Relation &relation)
{
    auto &saved = SavedLinkKeys::ofCurrentContext();
    std::vector<LinkValue> values;
    for (int field : relation.parentFields)
        values.push_back(saved.value(*relation.parent, field));
    return values;
}

// A new value that the children's field cannot hold is refused while the parent
// has children that would have to take it.
CascadeOutcome refusalOfNarrowing(const Relation &relation)
{
    if (relation.narrowingRefusal.isEmpty() || !UpdateCascade::linkChanged(relation))
        return CascadeOutcome::done();
    const auto values = ChildScan::parentValues(relation);
    bool fits = true;
    for (size_t i = 0; i < values.size(); ++i)
        fits = fits && values[i].fits(relation.child->record(), relation.childFields[i]);
    if (fits)
        return CascadeOutcome::done();
    // Children are looked up by the old value, the one they still hold. Changing a CLIENTES code
    // from 7 to 70000 is refused while HISTORIC records hold 7, and goes through when there are
    // none.
    std::vector<qint64> children;
    if (!ChildScan::positions(relation, savedValues(relation), children))
        return failAndRollback(cascadeWarning::access, *relation.child);
    if (children.empty())
        return CascadeOutcome::done();
    // The check comes before the first write, so this only gives up the open transaction or
    // savepoint.
    undo();
    CascadeOutcome refused;
    refused.result = 1;
    refused.notice = relation.narrowingRefusal;
    return refused;
}

} // namespace

// One differing field is enough. The comparison is exact, so a change of letter case alone counts
// as a change. With nothing saved the old side is zero or blanks, and a filled key then counts as
// changed.
bool UpdateCascade::linkChanged(const Relation &relation)
{
    auto &saved = SavedLinkKeys::ofCurrentContext();
    for (int field : relation.parentFields)
        if (!(LinkValue::read(relation.parent->record(), field) ==
              saved.value(*relation.parent, field)))
            return true;
    return false;
}

CascadeOutcome UpdateCascade::run(const CascadeMember &member, bool showRefreshNotice)
{
    files::DataFile &file = *member.file;
    // The descendants join the same transaction as the record's file, because updateChildren() may
    // write at any depth.
    std::vector<files::DataFile *> covered{&file};
    for (auto *child : RelationTable::instance().transactionFiles(file))
        covered.push_back(child);

    if (!files::logout(lockTimeoutSeconds, covered)) {
        SaveErrorAndRollback();
        return CascadeOutcome::failed(cascadeWarning::transaction, QStringLiteral("Update"),
                                      file.label());
    }
    auto outcome = store(member, showRefreshNotice);
    // store() has already rolled back whenever its result is not 0, so no rollback follows here.
    if (outcome.result != 0)
        return outcome;
    if (!files::commit())
        return failAndRollback(cascadeWarning::update, file);
    return CascadeOutcome::done();
}

CascadeOutcome UpdateCascade::runWithin(const CascadeMember &member, bool showRefreshNotice)
{
    files::DataFile &file = *member.file;
    if (!files::savepoint()) {
        SavedFileError::ofCurrentContext().save(FileErrorState::current());
        return CascadeOutcome::failed(cascadeWarning::transaction, QStringLiteral("Update"),
                                      file.label());
    }
    // Set only once the savepoint exists and cleared after the last step that can fail, so that
    // undo() picks the matching rollback throughout.
    withinCaller = true;
    auto outcome = store(member, showRefreshNotice);
    // A failed store() has gone back to the savepoint already. A failed release is undone here,
    // while the flag still directs the rollback to the savepoint.
    if (outcome.result == 0 && !files::releaseSavepoint())
        outcome = failAndRollback(cascadeWarning::update, file);
    withinCaller = false;
    return outcome;
}

CascadeOutcome UpdateCascade::store(const CascadeMember &member, bool showRefreshNotice)
{
    files::DataFile &file = *member.file;
    const auto &table = RelationTable::instance();
    // Taken before the store, since the path for a conflicting change reads the record again by
    // this position.
    const QByteArray position = member.position();
    KeptPosition::ofCurrentContext().position = position;

    const auto relations = table.relationsOf(file);
    // Every direct relation is checked before anything is written. A value that fails to fit
    // further down is caught later, when updateChildren() writes it.
    for (const Relation *relation : relations) {
        auto refused = refusalOfNarrowing(*relation);
        if (refused.result != 0)
            return refused;
    }

    if (!file.put()) {
        saveErrorAndUndo();
        // Tests the saved code and not the current one, as the rollback has run in between. Only a
        // change by another station leads to reading the record again; any other error ends as a
        // failed write.
        if (SavedFileError::ofCurrentContext().code != files::ChangedByOtherStation)
            return CascadeOutcome::failedWrite(cascadeWarning::update, file.label());
        // The watch is set before the read it is meant for, and set again below because the second
        // attempt is a new read.
        file.watch();
        if (!member.reget(position)) {
            // Written anew under the same key (a restore): that one is the version now.
            file.watch();
            if (!member.regetByKey()) // removed by the other station
                return CascadeOutcome::failed(cascadeWarning::access, file.label());
        }
        // The children now hang on the stored values: compare the next store with them.
        SavedLinkKeys::ofCurrentContext().save(file);
        CascadeOutcome changed;
        changed.result = 2;
        // The refresh warning goes out without a file label; the update warning carries one.
        changed.warning = showRefreshNotice ? cascadeWarning::refresh : cascadeWarning::update;
        if (!showRefreshNotice)
            changed.text1 = file.label();
        return changed;
    }

    // Runs after the parent itself is stored. An edit of a VENDAS record that leaves its four link
    // fields alone touches no child.
    for (const Relation *relation : relations) {
        if (!linkChanged(*relation))
            continue;
        auto outcome = updateChildren(*relation);
        if (outcome.result != 0)
            return outcome;
    }
    return CascadeOutcome::done();
}

// Works depth first: each child is read, changed in its buffer, followed down to its own children,
// and stored last. The relation table has no cycles, so the recursion ends and no level reuses the
// buffer of a level above it.
CascadeOutcome UpdateCascade::updateChildren(const Relation &relation)
{
    files::DataFile &child = *relation.child;
    const auto newValues = ChildScan::parentValues(relation);
    // All positions are collected before the first child is changed. A new link value moves the
    // record within the child key, so walking that key while writing could skip records or meet
    // them twice.
    std::vector<qint64> positions;
    if (!ChildScan::positions(relation, savedValues(relation), positions))
        return failAndRollback(cascadeWarning::access, child);

    const auto &table = RelationTable::instance();
    const bool childIsParent = table.isParent(child);
    const auto grandchildren = table.relationsOf(child);
    auto &saved = SavedLinkKeys::ofCurrentContext();
    for (qint64 at : positions) {
        if (!child.getPosition(at))
            return failAndRollback(cascadeWarning::access, child);
        // Must stand between reading the child and overwriting its link fields: these are the old
        // values by which its own children are found. Each child replaces the values saved for the
        // one before it.
        if (childIsParent)
            saved.save(child);
        for (size_t i = 0; i < newValues.size(); ++i) {
            // Fails for a number outside the range of the child's field. Children handled earlier
            // may be stored by now, so the undo takes them back too.
            if (!newValues[i].write(child.record(), relation.childFields[i])) {
                undo();
                CascadeOutcome refused;
                refused.result = 1;
                refused.notice = relation.narrowingRefusal.isEmpty()
                                     ? QStringLiteral("O valor do vínculo não cabe no arquivo ") +
                                           child.label() + u'.'
                                     : relation.narrowingRefusal;
                return refused;
            }
        }
        // Compares the child's changed buffer with its key saved above. When a branch code goes
        // from 1 to 2, the sale's buffer says 2 and its saved key 1, so the MOVVENDA records under
        // 1 with the same customer, note and series get 2 before the sale is stored.
        for (const Relation *below : grandchildren) {
            if (!linkChanged(*below))
                continue;
            auto outcome = updateChildren(*below);
            if (outcome.result != 0)
                return outcome;
        }
        if (!child.put())
            return failAndRollback(cascadeWarning::update, child);
    }
    return CascadeOutcome::done();
}

} // namespace data
