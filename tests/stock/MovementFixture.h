#pragma once

#include "StockFixture.h"

#include <QCoro/QCoroTask>

// The purchase and exit forms' side of the postings: documents and items primed in
// this context's buffers as the forms leave them, and the files read back as rows.
class MovementFixture : public StockFixture
{
protected:
    // A new purchase document of stock room 1, supplier 100, stored by GravaCompra.
    int newPurchase(quint32 number, int32_t day);
    // A new item of the purchase in the buffer: totals, product stock and cost as the
    // item form computes them, then GravaCompraItem.
    int newPurchaseItem(const QString &code, const char *quantity, const char *price,
                        const char *total, const char *ipi = "0");
    // A new exit of stock room 1, department 10, stored by GravaSaida.
    int newExit(int32_t day);
    int newExitItem(const QString &code, const char *quantity, const char *price,
                    const char *total);

    // The document (by number) and its n-th item (from 0) read watched, as the forms do.
    void readPurchase(quint32 number, int item = -1);
    void readExit(quint32 number, int item = -1);

    QStringList purchases(); // "1/100/1/A 46.00 46.00 C 80009"
    QStringList purchaseItems();
    QStringList exits();
    QStringList exitItems();
    QStringList cancellations();          // "1/100/1/A P1 [80008   ]"
    QString stockOf(const QString &code); // "15.0600 6.02"
};
