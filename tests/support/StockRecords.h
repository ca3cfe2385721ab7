#pragma once

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Decimal.h"

#include <QString>
#include <gtest/gtest.h>

// A room and product's figures of one day, as the stock fixtures store them.
struct StockDay
{
    quint32 room = 0;
    QString product;
    int32_t day = 0;
    rt::Decimal quantity; // the position's balance, the opening's quantity
    rt::Decimal average;
    rt::Decimal cost;
};

// The day's position (POSESTOK) on the caller's context, with no day sums.
inline void writePosition(const StockDay &p)
{
    data::FileUse::take(data::POSESTOK);
    auto &pose = data::POSESTOK.rec();
    pose.clear();
    pose.CODIGOFILIAL = p.room;
    pose.CODIGOPRODUTO = p.product;
    pose.ULTIMAATUALIZACAO = p.day;
    pose.SALDO = p.quantity;
    pose.PRECOCUSTOMEDIO = p.average;
    pose.PRECOCUSTO = p.cost;
    EXPECT_TRUE(data::POSESTOK.add()) << qPrintable(files::error());
    data::FileUse::release(data::POSESTOK);
}

// The day's opening (ABERTURA) on the caller's context; its position is the caller's.
inline void writeOpening(const StockDay &o)
{
    data::FileUse::take(data::ABERTURA);
    auto &abe = data::ABERTURA.rec();
    abe.clear();
    abe.CODIGOFILIAL = o.room;
    abe.CODIGOPRODUTO = o.product;
    abe.DATA = o.day;
    abe.QUANTIDADE = o.quantity;
    abe.PRECOCUSTOMEDIO = o.average;
    abe.PRECOCUSTO = o.cost;
    EXPECT_TRUE(data::ABERTURA.add()) << qPrintable(files::error());
    data::FileUse::release(data::ABERTURA);
}
