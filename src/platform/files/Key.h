#pragma once

#include "platform/files/FieldBase.h"

#include <initializer_list>

namespace files {

// One component of a key: a field (a GROUP stands for its members), ascending
// unless wrapped in descending().
struct KeyPart
{
    KeyPart(const FieldBase &field) : field(&field) {} // NOLINT: fields convert implicitly
    const FieldBase *field;
    bool descending = false;
};
inline KeyPart descending(const FieldBase &field)
{
    KeyPart part(field);
    part.descending = true;
    return part;
}

// A key of a record, declared after its components:
//   files::Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL, CODIGOPRODUTO}, files::NoCase};
//   files::Key CHAVE_02{this, "CHAVE_02", {CODIGOFILIAL, NOMEPRODUTO}, files::Dup};
//   files::Key INDICE_01{this, "INDICE_01", {}, files::Dup | files::Opt | files::Index};
// Operations take it to choose the key: `PRODUTO.set(pro.CHAVE_01)`.
class Key
{
public:
    Key(RecordBase *record, const char *name, std::initializer_list<KeyPart> parts,
        unsigned flags = 0);
    Key(const Key &) = default;
    Key &operator=(const Key &) { return *this; } // a record assignment copies no keys

    int index() const { return m_index; } // position in Layout::keys
    const KeyInfo &info() const { return m_record->layout().keys[m_index]; }

private:
    RecordBase *m_record;
    int m_index;
};

} // namespace files
