#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace exits {

// One printed exit order: the department's block, up to 20 item lines with their
// values (15 on the page), their sum and the total less the exit's discount.
struct ExitOrder
{
    static constexpr int slotCount = 20;
    static constexpr int printedLines = 15;

    QString number; // LOC:ORCAMENTO: the order number as plain digits
    QString department, address, district, city, state, cep, phones, email, mobile;
    QString contact;                 // CLI:CONTATO, under the department's signature
    QString consumer;                // HIS:NOMEHISTORICO, under the consumer's
    QStringList lines;               // one a slot taken, 90 characters
    std::vector<rt::Decimal> values; // the slots' values
    rt::Decimal sum;
    rt::Decimal total;

    // The order of the exit in VENDAS's buffer: the department, the consumer and the
    // items not cancelled, read into their buffers (cleared when missing).
    static ExitOrder read();

    // An item line: the product's name, the quantity, the package, the price and the
    // first two characters of the value.
    static QString itemLine(const QString &name, const rt::Decimal &quantity,
                            const QString &package, const rt::Decimal &price,
                            const rt::Decimal &value);
    // A CEP as printed: its digits through "P#####-###P" (none: 00000-000).
    static QString cepText(const QString &stored);
    // The value column (blank at zero) and the total (0,00 at zero).
    static QString valueText(const rt::Decimal &value);
    static QString totalText(const rt::Decimal &total);
};

} // namespace exits
