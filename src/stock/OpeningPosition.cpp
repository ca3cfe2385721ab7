#include "stock/OpeningPosition.h"

#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

namespace stock {

bool writeOpeningPosition(int32_t day)
{
    const auto &pro = data::PRODUTO.rec();
    if (pro.ESTOQUEATUAL.value().isZero())
        return true;
    auto &pose = data::POSESTOK.rec();
    pose.clear();
    pose.CODIGOFILIAL = static_cast<quint16>(pro.CODIGOFILIAL.value());
    pose.CODIGOPRODUTO = pro.CODIGOPRODUTO.text();
    pose.ULTIMAATUALIZACAO = day;
    const bool found = data::POSESTOK.get(pose.CHAVEPRODUTO);
    if (!found && files::errorCode() != files::RecordNotFound)
        return false;
    pose.CODIGOFILIAL = static_cast<quint16>(pro.CODIGOFILIAL.value());
    pose.CODIGOPRODUTO = pro.CODIGOPRODUTO.text();
    pose.ULTIMAATUALIZACAO = day;
    pose.SALDO = pro.ESTOQUEATUAL.value();
    pose.PRECOCUSTO = pro.PRECOCUSTO.value();
    pose.PRECOCUSTOMEDIO = pro.PRECOCUSTOMEDIO.value();
    return found ? data::POSESTOK.put() : data::POSESTOK.add();
}

} // namespace stock
