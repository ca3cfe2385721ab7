/*
 * Holds the fixed lists that say which files have delete, update and link-key routines, and by
 * which key each record is found again. CascadeDelete and CascadeUpdate look a file up here first
 * and do nothing when it is absent. The lists are filled once in the constructor and not changed
 * afterwards, so pointers to their entries stay valid.
 */
#include "data/integrity/CascadeMemberTable.h"

#include "data/files/ACERTBAL.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTPAG.h"
#include "data/files/CONTREC.h"
#include "data/files/DynaLbls.h"
#include "data/files/EPI.h"
#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PAGAMEN.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/Paths.h"
#include "data/files/RECEBER.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"
#include "data/files/XMLCAD.h"

namespace data {

const CascadeMemberTable &CascadeMemberTable::instance()
{
    // Built on the first call; C++ makes the initialisation of a local static happen once even
    // when threads race to it.
    static const CascadeMemberTable table;
    return table;
}

CascadeMemberTable::CascadeMemberTable()
{
    // An empty key, as for USUARIO, makes CascadeMember use the record position. POSESTOK stands
    // in this list but not in the update list.
    m_delete = {
        {&VENDAS, keyOf(VENDAS, &VendasRecord::CHAVE_01)},
        {&COMPRAS, keyOf(COMPRAS, &ComprasRecord::CHAVE_06)},
        {&HISTORIC, keyOf(HISTORIC, &HistoricRecord::CHAVE_06)},
        {&FORNECE, keyOf(FORNECE, &ForneceRecord::CHAVE_01)},
        {&FILIAIS, keyOf(FILIAIS, &FiliaisRecord::CHAVE_01)},
        {&CLIENTES, keyOf(CLIENTES, &ClientesRecord::CHAVE_01)},
        {&XMLCAD, keyOf(XMLCAD, &XmlcadRecord::CHAVE_01)},
        {&USUARIO, {}},
        {&REPRESEN, keyOf(REPRESEN, &RepresenRecord::CHAVE_01)},
        {&Paths, keyOf(Paths, &PathsRecord::KEYSORT)},
        {&PRODUTO, keyOf(PRODUTO, &ProdutoRecord::CHAVE_05)},
        {&POSESTOK, keyOf(POSESTOK, &PosestokRecord::CHAVEPRODUTO)},
        {&GRUPO, keyOf(GRUPO, &GrupoRecord::CHAVE_01)},
        {&FABRICAN, keyOf(FABRICAN, &FabricanRecord::CHAVE_01)},
        {&EPI, keyOf(EPI, &EpiRecord::CHAVEEMPRESAMATRICULA)},
        {&DynaLbls, keyOf(DynaLbls, &DynaLblsRecord::LABELNAMEKEY)},
        {&ACERTBAL, keyOf(ACERTBAL, &AcertbalRecord::CHAVE_02)},
    };
    // The key may differ from the one used for deletes: VENDAS has CHAVE_01 there and the record
    // position here. WORK_3, MOVVENDA and MOVENTRA can be updated but have no delete entry.
    m_update = {
        {&VENDAS, {}},
        {&COMPRAS, keyOf(COMPRAS, &ComprasRecord::CHAVE_06)},
        {&HISTORIC, keyOf(HISTORIC, &HistoricRecord::CHAVE_06)},
        {&FORNECE, keyOf(FORNECE, &ForneceRecord::CHAVE_01)},
        {&FILIAIS, keyOf(FILIAIS, &FiliaisRecord::CHAVE_01)},
        {&CLIENTES, keyOf(CLIENTES, &ClientesRecord::CHAVE_01)},
        {&XMLCAD, keyOf(XMLCAD, &XmlcadRecord::CHAVE_01)},
        {&WORK_3, {}},
        {&USUARIO, {}},
        {&REPRESEN, keyOf(REPRESEN, &RepresenRecord::CHAVE_01)},
        {&Paths, {}},
        {&PRODUTO, keyOf(PRODUTO, &ProdutoRecord::CHAVE_05)},
        {&MOVVENDA, {}},
        {&MOVENTRA, {}},
        {&GRUPO, {}},
        {&FABRICAN, {}},
        {&EPI, {}},
        {&DynaLbls, {}},
        {&ACERTBAL, keyOf(ACERTBAL, &AcertbalRecord::CHAVE_02)},
    };
    // RECEBER, PAGAMEN, CONTREC and CONTPAG appear in this list alone, while XMLCAD, WORK_3 and
    // POSESTOK are left out of it.
    m_linkKeys = {&VENDAS,   &COMPRAS,  &RECEBER,  &PAGAMEN,  &HISTORIC, &FORNECE,  &FILIAIS,
                  &CLIENTES, &USUARIO,  &REPRESEN, &Paths,    &PRODUTO,  &MOVVENDA, &MOVENTRA,
                  &GRUPO,    &FABRICAN, &EPI,      &DynaLbls, &CONTREC,  &CONTPAG,  &ACERTBAL};
}

// Compares addresses, so the argument must be the shared file object itself. Null means the file
// has no delete routine, and CascadeDelete then returns 1 at once.
const CascadeMember *CascadeMemberTable::deleteMember(const files::DataFile &file) const
{
    for (const auto &member : m_delete)
        if (member.file == &file)
            return &member;
    return nullptr;
}

const CascadeMember *CascadeMemberTable::updateMember(const files::DataFile &file) const
{
    for (const auto &member : m_update)
        if (member.file == &file)
            return &member;
    return nullptr;
}

} // namespace data
