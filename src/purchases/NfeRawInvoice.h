#pragma once

#include "purchases/NfeInvoice.h"

#include <QString>
#include <map>
#include <vector>

namespace purchases {

// A value as the reader found it, before any rule is applied.
struct NfeRawValue
{
    QString text;
    NfePlace where;
    bool present = false;
};

// The elements read of one infNFe, by local name, in the groups they belong to.
struct NfeRawItem
{
    QString number; // the nItem attribute
    NfePlace where;
    std::map<QString, NfeRawValue> prod; // cProd, xProd, qCom, vUnCom, vProd
};

struct NfeRawInvoice
{
    NfePlace where;
    std::map<QString, NfeRawValue> ide;           // tpNF, serie, nNF, dEmi, dhEmi
    std::map<QString, NfeRawValue> issuer;        // CNPJ, CPF, xNome, IE
    std::map<QString, NfeRawValue> issuerAddress; // xLgr, nro, xBairro, xMun, UF, CEP, fone
    std::vector<NfeRawItem> items;
};

} // namespace purchases
