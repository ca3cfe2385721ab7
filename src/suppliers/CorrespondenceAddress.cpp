/*
 * Builds a three-line address text from five commercial address fields, stripping trailing blanks
 * from each part except the postcode, which goes through a picture instead.
 */
#include "suppliers/CorrespondenceAddress.h"

#include "platform/rt/Picture.h"

namespace suppliers {

namespace {

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QString correspondenceAddress(const QString &street, const QString &district, const QString &city,
                              const QString &state, const QString &postcode)
{
    static const rt::Picture zip = rt::Picture::parse(QStringLiteral("@P#####-###P"));
    const QString crlf = QStringLiteral("\r\n");
    // Empty parts keep their separators: with only the city X filled in, the middle line is a
    // blank, X and a blank.
    const QString text = withoutTrailingBlanks(street) + crlf + withoutTrailingBlanks(district) +
                         u' ' + withoutTrailingBlanks(city) + u' ' + withoutTrailingBlanks(state) +
                         crlf + zip.format(postcode);
    // The four line-break characters count towards the 80, and an overlong text loses its postcode
    // first.
    return text.left(80);
}

} // namespace suppliers
