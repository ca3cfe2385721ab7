/*
 * Finds the next unused code of a file and writes it into a record image. Supplier, department and
 * company codes come from the last record in key order; product codes need a scan of the whole
 * stock room. Each search overwrites the file's buffer, and the caller's image is changed only
 * when the result is Found.
 */
#include "audit/NextFreeKey.h"

#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"
#include "platform/rt/Text.h"

#include <limits>

namespace audit {

namespace {

// The last record in the key's order (nullopt: read error), read into the buffer;
// false in `found` when the file is empty.
template <class F, class K> std::optional<bool> readHighest(F &file, const K &key)
{
    // The buffer is filled with the highest values, so stepping back from there lands on the last
    // record of the key.
    file.rec().clear(1);
    file.set(key);
    if (file.previous())
        return true;
    // Running out of records means an empty file; any other error is a failed read and must not
    // pass for "no codes yet".
    if (files::errorCode() == files::RecordNotAvailable)
        return false;
    return std::nullopt;
}

template <class F, class Code>
NextKey nextCode(F &file, const files::Key &key, Code field, QByteArray &image, quint64 highest)
{
    const auto found = readHighest(file, key);
    if (!found)
        return NextKey::Failed;
    auto &rec = file.rec();
    const quint64 top = *found ? quint64((rec.*field).value()) : 0;
    // Tested before adding 1: after company code 65535 the sum would not fit its 16 bits. An empty
    // file has top 0 and gives code 1.
    if (top >= highest)
        return NextKey::NoneFree;
    // The buffer still holds the highest record, so the caller's image goes back in before its
    // code is replaced.
    rec.setImage(image);
    rec.*field = static_cast<long long>(top + 1);
    image = rec.image();
    return NextKey::Found;
}

} // namespace

constexpr quint64 ulongMax = std::numeric_limits<quint32>::max();

NextKey NextSupplierCode(QByteArray &image)
{
    return nextCode(data::FORNECE, data::FORNECE.rec().CHAVE_01, &data::ForneceRecord::CODIGOFORNE,
                    image, ulongMax);
}

NextKey NextDepartmentCode(QByteArray &image)
{
    return nextCode(data::CLIENTES, data::CLIENTES.rec().CHAVE_01,
                    &data::ClientesRecord::CODIGOCLIENTE, image, ulongMax);
}

NextKey NextCompanyCode(QByteArray &image)
{
    return nextCode(data::EMPRESAS, data::EMPRESAS.rec().CHAVE_01,
                    &data::EmpresasRecord::CODIGOEMPRESA, image,
                    std::numeric_limits<quint16>::max());
}

NextKey NextProductCode(QByteArray &image)
{
    auto &pro = data::PRODUTO.rec();
    pro.setImage(image);
    // Saved now, because next() overwrites the buffer this field lives in.
    const quint32 room = pro.CODIGOFILIAL;
    // The lowest code within the room, so the scan starts at the room's first product.
    pro.CODIGOPRODUTO.clear(-1);
    data::PRODUTO.set(pro.CHAVE_05);
    const int width = 15;
    quint64 highest = 0;
    bool any = false;
    bool past = false;
    while (!past && data::PRODUTO.next()) {
        past = pro.CODIGOFILIAL != room;
        if (past)
            continue;
        const QString code = pro.CODIGOPRODUTO.clipped();
        // Codes are text, where "9" sorts after "10", so the last one need not be the highest
        // number. Each all-digit code is compared as a number: "A12" is skipped, and "0099" counts
        // as 99 and leads to "100".
        bool digits = !code.isEmpty();
        for (QChar c : code)
            digits = digits && c >= u'0' && c <= u'9';
        if (!digits)
            continue;
        const quint64 value = code.toULongLong();
        if (!any || value > highest)
            highest = value;
        any = true;
    }
    // The scan may end at another room or at the end of the file; any other stop is a read error,
    // and the highest code is then unknown.
    if (!past && files::errorCode() != files::RecordNotAvailable)
        return NextKey::Failed;
    const QString next = QString::number(any ? highest + 1 : 1);
    // 999999999999999 has 15 digits; one more makes 16, which the code cannot hold.
    if (next.size() > width)
        return NextKey::NoneFree;
    pro.setImage(image);
    pro.CODIGOPRODUTO = next;
    image = pro.image();
    return NextKey::Found;
}

} // namespace audit
