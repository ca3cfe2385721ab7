#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace files {

enum class FieldType
{
    Byte,
    Short,
    UShort,
    Long,
    ULong,
    Decimal,
    String,
    CString,
    Group
};

// Key attributes; a key without Dup is unique.
enum KeyFlag : unsigned
{
    Dup = 0x01,
    NoCase = 0x02,
    Primary = 0x04,
    Opt = 0x08,   // records whose key fields are all blank or zero are left out of the key
    Index = 0x10, // components may be given at run time (DataFile::buildIndex)
};

struct FieldInfo
{
    QString name; // without prefix: "CODIGOPRODUTO"
    FieldType type = FieldType::Long;
    int size = 0;         // bytes of one element (DECIMAL: digits / 2 + 1; GROUP: its members)
    int digits = 0;       // DECIMAL only
    int places = 0;       // DECIMAL only
    int offset = 0;       // in the record image
    int dim = 1;          // array dimension
    int over = -1;        // index of the field this one is laid over
    int parent = -1;      // index of the enclosing GROUP
    int members = 0;      // GROUP: direct members, which follow it
    int totalMembers = 0; // GROUP: every field inside it, nested ones included
};

struct MemoInfo
{
    QString name;
    bool blob = false;
    int size = 0; // MEMO(n): at most n characters; 0 for a BLOB
};

struct KeyComponent
{
    int field = -1; // index in Layout::fields
    bool descending = false;
};

struct KeyInfo
{
    QString name; // without prefix: "CHAVE_01"
    unsigned flags = 0;
    std::vector<KeyComponent> components; // as declared; a GROUP stands for its members

    bool unique() const { return !(flags & Dup); }
};

// The data declaration of a record: fields in order (GROUPs counted as fields, as
// the audit trail numbers them), memos, keys and the size of the record image.
class Layout
{
public:
    std::vector<FieldInfo> fields;
    std::vector<MemoInfo> memos;
    std::vector<KeyInfo> keys;
    int recordSize = 0;

    // What CLEAR writes for a direction (-1, 0, +1): the image and the byte spans it
    // sets (laid-over fields and gaps keep their bytes). Made by the first CLEAR.
    struct Cleared
    {
        QByteArray image;
        std::vector<std::pair<int, int>> spans; // offset, length
    };
    mutable std::array<std::optional<Cleared>, 3> cleared;

    int fieldIndex(QStringView name) const; // name with or without "PREFIX:"; -1 when unknown
    int memoIndex(QStringView name) const;
    int keyIndex(QStringView name) const;

    // The leaf fields that a key component stands for (a GROUP gives its members).
    std::vector<KeyComponent> expandedComponents(const KeyInfo &key) const;

    // A text that is equal for two layouts exactly when their fields, memos and keys
    // are the same (names without prefix).
    QString signature() const;

    // --- used while a record type declares itself ---
    int appendField(FieldInfo info);
    void appendMemo(MemoInfo info);
    void appendKey(KeyInfo info);
    void finish();

private:
    struct OpenGroup
    {
        int field;
        int remaining;
        int savedCursor;
    };
    void memberDone();

    std::vector<OpenGroup> m_open;
    int m_cursor = 0;
};

} // namespace files
