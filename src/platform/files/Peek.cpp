/*
 * Passes narrow reads on to the file's instance in the calling context, turning field pointers
 * into layout indexes on the way. Only the indexes travel on, so the key and the fields must
 * belong to this file's own record.
 */
#include "platform/files/Peek.h"

#include "platform/files/Instance.h"

#include <vector>

namespace files {

// The engine's way to a file's instance in the calling context (a friend of DataFile).
class Engine
{
public:
    // A leading count of 0 asks for no component to match; the Within forms pass their own count.
    static bool peek(DataFile &file, const Key &key, bool forward,
                     std::initializer_list<const FieldBase *> fields, int leading = 0)
    {
        std::vector<int> indexes;
        indexes.reserve(fields.size());
        for (const auto *field : fields)
            indexes.push_back(field->index());
        return file.instance().peek(key.index(), forward, indexes, leading);
    }

    static void narrow(DataFile &file, std::initializer_list<const FieldBase *> fields)
    {
        std::vector<int> indexes;
        for (const auto *field : fields)
            indexes.push_back(field->index());
        file.instance().narrowReads(indexes);
    }
};

bool peekNext(DataFile &file, const Key &key, std::initializer_list<const FieldBase *> fields)
{
    return Engine::peek(file, key, true, fields);
}

bool peekPrevious(DataFile &file, const Key &key, std::initializer_list<const FieldBase *> fields)
{
    return Engine::peek(file, key, false, fields);
}

bool peekNextWithin(DataFile &file, const Key &key, int leading,
                    std::initializer_list<const FieldBase *> fields)
{
    return Engine::peek(file, key, true, fields, leading);
}

bool peekPreviousWithin(DataFile &file, const Key &key, int leading,
                        std::initializer_list<const FieldBase *> fields)
{
    return Engine::peek(file, key, false, fields, leading);
}

NarrowReads::NarrowReads(DataFile &file, std::initializer_list<const FieldBase *> fields)
    : m_file(file)
{
    // The file is held by reference for the destructor, so it must outlive this object.
    Engine::narrow(file, fields);
}

NarrowReads::~NarrowReads()
{
    // The empty list ends the narrowing. It does not bring back the fields of an outer NarrowReads
    // on the same file, so two of them must not overlap.
    Engine::narrow(m_file, {});
}

} // namespace files
