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
    if (image.size() >= record.size()) { // a whole image, as every entry's: no copy of it
        std::memcpy(record.data(), image.data(), size_t(record.size()));
        return;
    }
    QByteArray buffer(record.size(), ' ');
    std::memcpy(buffer.data(), image.data(), size_t(image.size()));
    record.setImage(buffer);
}

QString digits(long long value, int width)
{
    // A code that fits is its digits zero-filled, as the picture writes it, without the
    // picture's general formatting at every entry.
    if (value >= 0 && value < (width == 3 ? 1000 : 1000000))
        return QString::number(value).rightJustified(width, u'0');
    // Wider than the picture: its digits, never the picture's "#" that every such code
    // would share, so the trail still finds each record's entries.
    if (value >= 0)
        return QString::number(value);
    static const auto three = rt::Picture::parse(u"@n03");
    static const auto six = rt::Picture::parse(u"@n06");
    return (width == 3 ? three : six).format(value);
}

// A blank, the code and, for a product, a blank and its code: one allocation.
QString spaced(const QString &code, const QString &product = {})
{
    QString out;
    out.reserve(auditSearchKeySize + 1);
    out.append(u' ').append(code);
    if (!product.isNull())
        out.append(u' ').append(product);
    return out;
}

QString key(QByteArrayView image, QStringView label)
{
    const QStringView name = label.trimmed();
    const auto is = [name](QStringView file) {
        return name.compare(file, Qt::CaseInsensitive) == 0;
    };
    if (is(u"PRODUTO")) {
        static auto &pro = *new ProdutoRecord; // made once, not at every entry
        load(pro, image);
        return spaced(digits(pro.CODIGOFILIAL, 3), pro.CODIGOPRODUTO.text());
    }
    if (is(u"FORNECE")) {
        static auto &forn = *new ForneceRecord; // made once, not at every entry
        load(forn, image);
        return spaced(digits(forn.CODIGOFORNE, 6));
    }
    if (is(u"EMPRESAS")) {
        static auto &emp = *new EmpresasRecord; // made once, not at every entry
        load(emp, image);
        return spaced(digits(emp.CODIGOEMPRESA, 3));
    }
    if (is(u"CLIENTES")) {
        static auto &cli = *new ClientesRecord; // made once, not at every entry
        load(cli, image);
        return spaced(digits(cli.CODIGOCLIENTE, 6));
    }
    return {};
}

} // namespace

QString AuditSearchKey(QByteArrayView image, QStringView label)
{
    return key(image, label).leftJustified(auditSearchKeySize, u' ', true);
}

} // namespace data
