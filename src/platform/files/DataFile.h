#pragma once

#include "platform/files/FileHooks.h"
#include "platform/files/InstanceState.h"
#include "platform/files/Key.h"
#include "platform/files/Layout.h"
#include "platform/files/RecordBase.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace files {

class Instance;
struct StoredRow;

// Open modes, as the runtime numbers them: access in the low half-byte (0 read,
// 2 read/write), sharing in the high one (1 deny all, 2 deny write, 4 deny none).
enum OpenMode : int
{
    ReadOnlyShared = 0x40,
    ReadWriteShared = 0x42,
    ReadOnlyDenyWrite = 0x20,
    ReadWriteExclusive = 0x12,
};

enum class NameKind
{
    Variable, // a NAME that the data-path manager (or the owner) sets; blank means the label
    Literal,  // a fixed name, resolved against the current folder when the file opens
};

// A data file: its declaration (label, prefix, layout, NAME) and the operations of
// the runtime, which act on the calling context's own instance (record buffer,
// position, open state, use counter, connection).
//
// Storage: one SQLite database per folder ("trevolandime.db3"), one table per data
// file, named by the file name without folder and ".dat"; "FILE\!TABLE" addresses
// TABLE in the folder of FILE.
//
// Every operation sets the context's error state (FileErrors.h); those returning bool
// return true on success.
class DataFile
{
public:
    DataFile(const char *label, const char *prefix, const char *name = nullptr,
             NameKind kind = NameKind::Variable);
    virtual ~DataFile();
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;

    // ---- declaration ----
    const QString &label() const { return m_label; }
    const QString &prefix() const { return m_prefix; }
    virtual const Layout &layout() const = 0;
    // The layout stays where it is, unchanged, for the life of the process: a proof
    // that a table holds it may be kept by its address.
    virtual bool layoutLasts() const { return false; }
    QString fieldName(int field) const;          // "PRO:CODIGOPRODUTO"
    QString keyName(int key) const;              // "PRO:CHAVE_01"
    int fieldIndex(QStringView name) const;      // "PRO:CODIGOPRODUTO" or "CODIGOPRODUTO"
    static const std::vector<DataFile *> &all(); // every declared file
    static DataFile *byLabel(QStringView label); // case-insensitive

    // NAME: one for all contexts. Files already open keep the name they opened with.
    void setName(const QString &name);
    // A NAME for the calling context alone (a run's own work folder); an empty name
    // gives the context the shared NAME again.
    void setContextName(const QString &name);
    QString name() const; // the context's own NAME when it has one, else the shared one
    NameKind nameKind() const { return m_nameKind; }

    // Hooks: each context creates its own object from the factory on first use.
    void setHooks(std::function<std::unique_ptr<FileHooks>()> factory);
    template <class H> void setHooks()
    {
        setHooks([] { return std::unique_ptr<FileHooks>(new H); });
    }

    // ---- this context's instance ----
    RecordBase &record(); // the record buffer
    int &useCount();      // the procedures' per-context use counter (starts at 0)
    bool isOpen();

    bool open(int mode = ReadWriteShared); // error 2 when missing, 47 on another layout
    bool create(); // empty, with its keys; replaces a file of that name not open in this process
    // Creates the file only when no table of that name exists (another station may have
    // just made it); an existing one is left as it is, with its data.
    bool createIfMissing();
    bool close();
    bool removeFile();                             // REMOVE: the file must not be open
    static bool removeByName(const QString &name); // REMOVE of a file known only by its NAME
    bool renameFile(const QString &newName);       // RENAME to another name in the same folder
    qint64 records();
    qint64 bytes();   // before any read: records() * record size; after a read: that record's size
    qint64 pointer(); // the current record's position (0: none)

    bool add();
    bool put();
    bool deleteRecord();

    bool get(const Key &key);          // first record whose key equals the buffer's key values
    bool getPosition(qint64 position); // by position; 0 forgets the current record
    // A row a view read with its own query, loaded as getPosition() would load it.
    bool load(const StoredRow &row);

    // Reading order. NEXT after SET from a value gives the first record at or after it,
    // PREVIOUS the last at or before it; after a read both go on from that record, and
    // past either end (33) turn back from it. An INDEX key without components (not
    // built yet) reads in record order.
    void setRecordOrder(qint64 position = 0);  // SET(file[, pointer]): record order
    void setKeyOrder(const Key &key);          // SET(key): from the first (or last) record
    void set(const Key &key);                  // SET(key, key): from the buffer's key values
    void set(const Key &key, qint64 position); // SET(key, key, pointer)
    // SET(key, key) over the records whose key equals the buffer's key values alone:
    // next() reads them in key order and ends (33) past the last, with one equality
    // query instead of a range that runs on into the next value. previous() reads on
    // as after SET.
    void setEqual(const Key &key);
    // The same over the records whose first `leading` key values equal the buffer's, from
    // the buffer's key values on: a product's positions from a day, never running on into
    // the next product's. A key with a descending component reads on as after SET.
    void setWithin(const Key &key, int leading);
    bool next();
    bool previous();

    QByteArray position(const Key &key);                    // POSITION: where the current record is
    bool reget(const Key &key, const QByteArray &position); // REGET: read it again
    bool reset(const Key &key, const QByteArray &position); // RESET: next() starts there

    // This process's writes to the open file's table (nullptr when closed): rows of it
    // read elsewhere stay valid while this and registry::readGeneration() stay the same.
    const uint64_t *writeCounter();
    void watch(); // the next read is watched: its put()/deleteRecord() fail with 89 if it changed
    InstanceState saveState();
    void restoreState(const InstanceState &state);
    bool buildKeys();                                             // BUILD(file)
    bool buildIndex(const Key &index, const QString &components); // "+VEN:CODIGOFILIAL,-VEN:DATA"

    // Calls that the storage needs nothing for.
    void stream() {}
    void flush() {}
    QString send(const QString &command);

protected:
    virtual std::unique_ptr<RecordBase> newRecord() const = 0;

private:
    friend class Instance;
    friend class Engine;
    friend class DataFileViewTable;
    Instance &instance();

    QString m_label;
    QString m_prefix;
    QString m_name;
    NameKind m_nameKind;
    std::function<std::unique_ptr<FileHooks>()> m_hooks;
    int m_cachedContextId = -1;
    Instance *m_cachedInstance = nullptr;
};

// A data file whose record type is T (a files::Record<T>):
//   inline files::File<ProdutoRecord> PRODUTO{"PRODUTO", "PRO"};
//   auto &pro = PRODUTO.rec();  // this context's record buffer
template <class T> class File : public DataFile
{
public:
    using DataFile::DataFile;
    using RecordType = T;

    const Layout &layout() const override { return T::recordLayout(); }
    bool layoutLasts() const override { return true; }
    T &rec() { return static_cast<T &>(record()); }

protected:
    std::unique_ptr<RecordBase> newRecord() const override { return std::make_unique<T>(); }
};

} // namespace files
