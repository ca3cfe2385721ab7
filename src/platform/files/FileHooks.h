#pragma once

namespace files {

class DataFile;
class RecordBase;

// What a file calls around its writes and after its reads, in the context that
// performs them (each context gets its own hooks object; see DataFile::setHooks).
//
// Before-hooks run inside the write's transaction, after-hooks only when the write
// succeeded; whatever a hook writes through the engine joins the writer's transaction,
// so a rollback takes it away too. A hook never shows a message or waits. To fail the
// operation, a hook sets the error (files::setError) and returns false; the operation
// then fails with that error and nothing of it is kept.
class FileHooks
{
public:
    virtual ~FileHooks() = default;

    // `record` is the file's record buffer after a successful read.
    virtual bool afterRead(DataFile &file, const RecordBase &record) { return true; }

    virtual bool beforeInsert(DataFile &file, RecordBase &record) { return true; }
    virtual bool afterInsert(DataFile &file, const RecordBase &record) { return true; }

    // `stored` is the record as it is in the file before the update.
    virtual bool beforeUpdate(DataFile &file, const RecordBase &stored, RecordBase &record)
    {
        return true;
    }
    virtual bool afterUpdate(DataFile &file, const RecordBase &stored, const RecordBase &record)
    {
        return true;
    }

    virtual bool beforeDelete(DataFile &file, const RecordBase &stored) { return true; }
    virtual bool afterDelete(DataFile &file, const RecordBase &stored) { return true; }

    // False for hooks whose write hooks neither write nor refuse (a trigger with nothing
    // to do): the file then writes as a file without hooks, with no savepoint of its own
    // around each write and no copy of the stored record.
    virtual bool takesPartInWrites() const { return true; }
};

} // namespace files
