/*
 * Holds the fixed graph of which file's records hang on which, and answers the questions the
 * cascades ask about it. One list has a row per direct relation; the other gives the files that a
 * transaction started from a given parent covers. The second list is written out by hand and not
 * derived from the first, so the two must be changed together. Files are told apart by the address
 * of their object, and the queries are plain scans that keep row order.
 */
#include "data/integrity/RelationTable.h"

#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTPAG.h"
#include "data/files/CONTREC.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PAGAMEN.h"
#include "data/files/PRODUTO.h"
#include "data/files/RECEBER.h"
#include "data/files/VENDAS.h"

#include <algorithm>

namespace data {

// Builds the table on the first call, so the file objects whose fieldIndex() the rows use must
// exist by then. It is constant afterwards, which keeps the Relation pointers handed out below
// valid.
const RelationTable &RelationTable::instance()
{
    static const RelationTable table;
    return table;
}

// Rows name direct links only; deeper ones follow by recursion. A new FIL:CODIGOFILIAL goes into
// VEN:CODIGOFILIAL, which is itself a link field of VENDAS, and from there into MOVVENDA, RECEBER
// and then CONTREC. VENDAS is reached from CLIENTES twice: the sales found through HISTORIC have
// already moved when the direct row runs, so that row finds just those still holding the old code.
RelationTable::RelationTable()
{
    // A parent's rows stand in the order its children are handled.
    m_relations = {
        {&VENDAS,
         &MOVVENDA,
         keyOf(MOVVENDA, &MovvendaRecord::CHAVE_01),
         {{"MOVV:CODIGOFILIAL", "VEN:CODIGOFILIAL"},
          {"MOVV:CODIGOCLIENTE", "VEN:CODIGOCLIENTE"},
          {"MOVV:NUMERONOTAF", "VEN:NUMERONOTAF"},
          {"MOVV:SERIE", "VEN:SERIE"}}},
        {&VENDAS,
         &RECEBER,
         keyOf(RECEBER, &ReceberRecord::CHAVE_01),
         {{"REC:CODIGOFILIAL", "VEN:CODIGOFILIAL"},
          {"REC:CLIENTE", "VEN:CODIGOCLIENTE"},
          {"REC:NUMERONOTAF", "VEN:NUMERONOTAF"},
          {"REC:SERIE", "VEN:SERIE"}}},
        {&RECEBER,
         &CONTREC,
         keyOf(CONTREC, &ContrecRecord::CHAVE_01),
         {{"COR:CODIGO_FILIAL", "REC:CODIGOFILIAL"},
          {"COR:CLIENTE", "REC:CLIENTE"},
          {"COR:NUMERONOTAF", "REC:NUMERONOTAF"},
          {"COR:SERIE", "REC:SERIE"}}},
        {&COMPRAS,
         &MOVENTRA,
         keyOf(MOVENTRA, &MoventraRecord::CHAVE_01),
         {{"MOVE:CODIGOFILIAL", "COM:CODIGOFILIAL"},
          {"MOVE:FORNECEDOR", "COM:FORNECE"},
          {"MOVE:NUMERONOTAF", "COM:NUMERONOTAF"},
          {"MOVE:SERIE", "COM:SERIE"}}},
        {&COMPRAS,
         &PAGAMEN,
         keyOf(PAGAMEN, &PagamenRecord::CHAVE_01),
         {{"PAG:CODIGOFILIAL", "COM:CODIGOFILIAL"},
          {"PAG:FORNECE", "COM:FORNECE"},
          {"PAG:NUMERONOTAF", "COM:NUMERONOTAF"},
          {"PAG:SERIE", "COM:SERIE"}}},
        {&PAGAMEN,
         &CONTPAG,
         keyOf(CONTPAG, &ContpagRecord::CHAVE_01),
         {{"COP:CODIGO_FILIAL", "PAG:CODIGOFILIAL"},
          {"COP:FORNECE", "PAG:FORNECE"},
          {"COP:NUMERONOTAF", "PAG:NUMERONOTAF"},
          {"COP:SERIE", "PAG:SERIE"}}},
        {&HISTORIC,
         &EPI,
         keyOf(EPI, &EpiRecord::CHAVE_01),
         {{"EPI:CODIGOEMPRESA", "HIS:GRUPOHISTORICO"}, {"EPI:MATRICULA", "HIS:CODIGOHISTORICO"}}},
        {&HISTORIC,
         &VENDAS,
         keyOf(VENDAS, &VendasRecord::CHAVE_08),
         {{"VEN:CODIGOCLIENTE", "HIS:GRUPOHISTORICO"},
          {"VEN:CODIGOVENDED", "HIS:CODIGOHISTORICO"}}},
        {&FORNECE,
         &COMPRAS,
         keyOf(COMPRAS, &ComprasRecord::CHAVE_02),
         {{"COM:FORNECE", "FOR:CODIGOFORNE"}}},
        {&FILIAIS,
         &COMPRAS,
         keyOf(COMPRAS, &ComprasRecord::CHAVE_01),
         {{"COM:CODIGOFILIAL", "FIL:CODIGOFILIAL"}}},
        {&FILIAIS,
         &PRODUTO,
         keyOf(PRODUTO, &ProdutoRecord::CHAVE_01),
         {{"PRO:CODIGOFILIAL", "FIL:CODIGOFILIAL"}}},
        {&FILIAIS,
         &VENDAS,
         keyOf(VENDAS, &VendasRecord::CHAVE_01),
         {{"VEN:CODIGOFILIAL", "FIL:CODIGOFILIAL"}}},
        // The consumers' department field is 16 bits wide, the department code 32.
        {&CLIENTES,
         &HISTORIC,
         keyOf(HISTORIC, &HistoricRecord::CHAVE_01),
         {{"HIS:GRUPOHISTORICO", "CLI:CODIGOCLIENTE"}},
         QStringLiteral(
             "Código do departamento acima de 65535 não pode ser transferido aos consumidores.")},
        {&CLIENTES,
         &VENDAS,
         keyOf(VENDAS, &VendasRecord::CHAVE_02),
         {{"VEN:CODIGOCLIENTE", "CLI:CODIGOCLIENTE"}}},
    };

    // Lists descendants of every depth, each once even when two paths lead to it. CLIENTES reaches
    // VENDAS directly and through HISTORIC, and VENDAS brings in MOVVENDA, RECEBER and, below
    // that, CONTREC. A relation added above has to show up here for the ancestors listed, because
    // UpdateCascade::run() opens its transaction on exactly these files and the parent.
    m_transactions = {
        {&VENDAS, {&CONTREC, &MOVVENDA, &RECEBER}},
        {&COMPRAS, {&CONTPAG, &MOVENTRA, &PAGAMEN}},
        {&HISTORIC, {&CONTREC, &EPI, &MOVVENDA, &RECEBER, &VENDAS}},
        {&FORNECE, {&COMPRAS, &CONTPAG, &MOVENTRA, &PAGAMEN}},
        {&FILIAIS,
         {&COMPRAS, &CONTPAG, &CONTREC, &MOVENTRA, &MOVVENDA, &PAGAMEN, &PRODUTO, &RECEBER,
          &VENDAS}},
        {&CLIENTES, {&CONTREC, &EPI, &HISTORIC, &MOVVENDA, &RECEBER, &VENDAS}},
    };
}

// Finds direct relations only: FILIAIS with MOVVENDA gives null, although VENDAS connects them.
const Relation *RelationTable::find(const files::DataFile &parent,
                                    const files::DataFile &child) const
{
    for (const auto &relation : m_relations)
        if (relation.parent == &parent && relation.child == &child)
            return &relation;
    return nullptr;
}

// A file can be child and parent at once, as VENDAS is. The update cascade asks this to decide
// whether a child's own link key must be saved before it is overwritten.
bool RelationTable::isParent(const files::DataFile &file) const
{
    return std::any_of(m_relations.begin(), m_relations.end(),
                       [&](const Relation &r) { return r.parent == &file; });
}

// Gives HISTORIC and then VENDAS for CLIENTES. A file at the bottom, such as EPI, gives an empty
// list, and that is where the recursion of the cascade ends.
std::vector<const Relation *> RelationTable::relationsOf(const files::DataFile &parent) const
{
    std::vector<const Relation *> out;
    for (const auto &relation : m_relations)
        if (relation.parent == &parent)
            out.push_back(&relation);
    return out;
}

std::vector<files::DataFile *> RelationTable::transactionFiles(const files::DataFile &parent) const
{
    for (const auto &t : m_transactions)
        if (t.parent == &parent)
            return t.files;
    // With no row for the file, the update's transaction covers that file alone.
    return {};
}

// Names a field once however many relations use it: the three relations of FILIAIS share one
// field, so the result has one entry, while the two of VENDAS yield four. An empty result means
// that the file is no parent, which SavedLinkKeys::save() relies on.
std::vector<int> RelationTable::linkKey(const files::DataFile &parent) const
{
    std::vector<int> fields;
    for (const auto &relation : m_relations) {
        if (relation.parent != &parent)
            continue;
        for (int field : relation.parentFields)
            if (std::find(fields.begin(), fields.end(), field) == fields.end())
                fields.push_back(field);
    }
    return fields;
}

// Parents come in the order of their first row, without repeats, so the fourteen rows give eight
// files, from VENDAS to CLIENTES.
std::vector<files::DataFile *> RelationTable::parents() const
{
    std::vector<files::DataFile *> out;
    for (const auto &relation : m_relations)
        if (std::find(out.begin(), out.end(), relation.parent) == out.end())
            out.push_back(relation.parent);
    return out;
}

} // namespace data
