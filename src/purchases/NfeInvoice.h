#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace purchases {

// Where the reader found something (1-based line and column; 0 when unknown).
struct NfePlace
{
    qint64 line = 0;
    qint64 column = 0;
};

// The issuer of an invoice, each value already cut to its field's width.
struct NfeIssuer
{
    QString taxNumber; // CPF when given, else CNPJ
    QString name;
    QString address; // street, a blank and the number
    QString district;
    QString city;
    QString state;
    QString postalCode;
    QString phone;
    QString stateRegistration;
};

struct NfeItem
{
    int number = 0;
    QString code;     // as in the file, cut to the product code's width
    QString fullCode; // as in the file, to tell codes that only differ past the width
    QString name;
    rt::Decimal quantity;
    rt::Decimal unitPrice;
    rt::Decimal value;
    NfePlace where;
};

// One infNFe of a file, checked: every value fits the field it goes to.
struct NfeInvoice
{
    QString type;       // tpNF: "0" or "1"
    QString series;     // as stored: the file's first 2 characters
    QString fileSeries; // as the file writes it (a third character is not stored)
    quint32 number = 0;
    int32_t emissionDate = 0; // day number
    NfeIssuer issuer;
    std::vector<NfeItem> items;
    NfePlace where;
};

} // namespace purchases
