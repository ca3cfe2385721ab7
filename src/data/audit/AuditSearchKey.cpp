#include "data/audit/AuditSearchKey.h"

#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Picture.h"

#include <algorithm>
#include <cstring>

namespace data {

namespace {

// The image in a record of the file's layout, padded with blanks to its size.
template <class R> void load(R &record, QByteArrayView image)
{
    QByteArray buffer(record.size(), ' ');
    std::memcpy(buffer.data(), image.data(), std::min<qsizetype>(image.size(), buffer.size()));
    record.setImage(buffer);
}

QString digits(long long value, int width)
{
    static const auto three = rt::Picture::parse(u"@n03");
    static const auto six = rt::Picture::parse(u"@n06");
    return (width == 3 ? three : six).format(value);
}

QString key(QByteArrayView image, QStringView label)
{
    const auto upper = label.trimmed().toString().toUpper();
    if (upper == u"PRODUTO") {
        static auto &pro = *new ProdutoRecord; // made once, not at every entry
        load(pro, image);
        return u' ' + digits(pro.CODIGOFILIAL, 3) + u' ' + pro.CODIGOPRODUTO.text();
    }
    if (upper == u"FORNECE") {
        static auto &forn = *new ForneceRecord; // made once, not at every entry
        load(forn, image);
        return u' ' + digits(forn.CODIGOFORNE, 6);
    }
    if (upper == u"EMPRESAS") {
        static auto &emp = *new EmpresasRecord; // made once, not at every entry
        load(emp, image);
        return u' ' + digits(emp.CODIGOEMPRESA, 3);
    }
    if (upper == u"CLIENTES") {
        static auto &cli = *new ClientesRecord; // made once, not at every entry
        load(cli, image);
        return u' ' + digits(cli.CODIGOCLIENTE, 6);
    }
    return {};
}

} // namespace

QString AuditSearchKey(QByteArrayView image, QStringView label)
{
    return key(image, label).leftJustified(auditSearchKeySize, u' ', true);
}

} // namespace data
