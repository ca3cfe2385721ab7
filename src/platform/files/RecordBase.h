#pragma once

#include "platform/files/Layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <vector>

namespace files {

class FieldBase;

// A record buffer: exactly the record image of its layout (little-endian integers,
// packed DECIMAL, blank-padded STRING, zero-ended CSTRING, Windows-1252 text), plus
// its memos. Typed records (Record<T>) derive from it and add the named fields.
//
// Records are not copy-constructible (their fields point into them), but one record
// can be assigned to another of the same type: `saved = pro;`.
class RecordBase
{
public:
    RecordBase(const RecordBase &) = delete;
    RecordBase &operator=(const RecordBase &other); // same layout: image and memos
    virtual ~RecordBase() = default;

    const Layout &layout() const { return *m_layout; }
    int size() const { return m_layout->recordSize; }

    char *data() { return m_image.get(); }
    const char *data() const { return m_image.get(); }
    QByteArray image() const { return QByteArray(data(), size()); }
    void setImage(QByteArrayView image); // shorter images are padded with zero bytes

    // CLEAR: direction 0 blanks strings and zeroes numbers (and empties the memos);
    // -1 gives every field its lowest value, +1 its highest (to position on a key).
    void clear(int direction = 0);
    void clearField(int field, int direction = 0);

    // Memo and BLOB contents (MEMO text in Windows-1252 bytes).
    const QByteArray &memo(int index) const { return m_memos[index]; }
    void setMemo(int index, QByteArray bytes);

    // --- used by the field members while the record is constructed ---
    int declareField(const FieldInfo &info); // returns the field's index
    int declareMemo(const MemoInfo &info);
    int declareKey(const KeyInfo &info);
    const FieldInfo &fieldInfo(int index) const { return m_layout->fields[index]; }

protected:
    explicit RecordBase(Layout *layout, bool declaring);

private:
    const Layout::Cleared &clearedImage(int direction);
    void clearFields(int direction);

    const Layout *m_layout;
    Layout *m_declaring; // non-null only while the layout is being built
    int m_nextField = 0;
    int m_nextMemo = 0;
    int m_nextKey = 0;
    std::unique_ptr<char[]> m_image;
    std::vector<QByteArray> m_memos;
};

// Base of every typed record: `struct ProdutoRecord : files::Record<ProdutoRecord>
// { files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15}; ... };`
// The first record of a type declares the layout (one probe object); every later
// one binds its fields to the offsets found then.
template <class T> class Record : public RecordBase
{
public:
    static const Layout &recordLayout()
    {
        static const Layout layout = declare();
        return layout;
    }

protected:
    Record()
        : RecordBase(s_declaring ? s_declaring : const_cast<Layout *>(&recordLayout()),
                     s_declaring != nullptr)
    {}
    Record &operator=(const Record &other)
    {
        RecordBase::operator=(other);
        return *this;
    }

private:
    static Layout declare()
    {
        Layout layout;
        s_declaring = &layout;
        {
            T probe;
        }
        s_declaring = nullptr;
        layout.finish();
        return layout;
    }
    static inline Layout *s_declaring = nullptr;
};

} // namespace files
