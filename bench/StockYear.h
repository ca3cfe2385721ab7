#pragma once

#include "BenchSupport.h"

#include <QByteArray>
#include <QString>

// The stock benchmarks' year: 10,000 products "P00000".."P09999" in room 1 and a year of
// purchase and exit documents, written with plain statements.
namespace bench {

inline const int stockYearProducts = sized(10000, 200);
constexpr int32_t stockYearFirstDay = 80000;
constexpr int32_t stockYearLastDay = stockYearFirstDay + 364;
constexpr int stockYearItemsPerDocument = 10;

inline QByteArray stockYearProductCode(int64_t n)
{
    return QStringLiteral("P%1").arg(int(n % stockYearProducts), 5, 10, QLatin1Char('0')).toUtf8();
}

// `items` items in all, spread evenly over the year's days: a purchase and an
// exit a turn, ten items each (5 units in, 2 out, whole quantities), item k of document d
// being product 10d + k. With `consumers`, exit d names consumer d modulo 50 (so some none).
inline void writeStockYear(sqlite3 *db, int64_t items, bool consumers)
{
    sqlite3_stmt *purchase =
        prepared(db, "INSERT INTO COMPRAS(CODIGOFILIAL, FORNECE, NUMERONOTAF, SERIE, DATAEMISSAO, "
                     "DATAMOVIMENTO) VALUES(1, 100, ?1, 'A', ?2, ?2)");
    sqlite3_stmt *purchaseItem =
        prepared(db, "INSERT INTO MOVENTRA(CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, SERIE, "
                     "CODIGOPRODUTO, QUANTIDADE) VALUES(1, 100, ?1, 'A', ?2, 50000)");
    sqlite3_stmt *exitDoc =
        prepared(db, "INSERT INTO VENDAS(CODIGOFILIAL, CODIGOCLIENTE, NUMERONOTAF, DATAEMISSAO, "
                     "DATAMOVIMENTO, CODIGOVENDED) VALUES(1, 10, ?1, ?2, ?2, ?3)");
    sqlite3_stmt *exitItem =
        prepared(db, "INSERT INTO MOVVENDA(CODIGOFILIAL, CODIGOCLIENTE, NUMERONOTAF, "
                     "CODIGOPRODUTO, QUANTIDADE) VALUES(1, 10, ?1, ?2, 20000)");
    const int64_t documents = items / stockYearItemsPerDocument / 2;
    for (int64_t d = 0; d < documents; ++d) {
        const int day = int(stockYearFirstDay + d * 365 / documents);
        sqlite3_bind_int64(exitDoc, 3, consumers ? d % 50 : 0);
        for (sqlite3_stmt *document : {purchase, exitDoc}) {
            sqlite3_bind_int64(document, 1, d + 1);
            sqlite3_bind_int(document, 2, day);
            stepOnce(document);
        }
        for (int k = 0; k < stockYearItemsPerDocument; ++k) {
            const QByteArray code = stockYearProductCode(d * stockYearItemsPerDocument + k);
            for (sqlite3_stmt *item : {purchaseItem, exitItem}) {
                sqlite3_bind_int64(item, 1, d + 1);
                sqlite3_bind_text(item, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                stepOnce(item);
            }
        }
    }
    for (auto *s : {purchase, purchaseItem, exitDoc, exitItem})
        sqlite3_finalize(s);
}

} // namespace bench
