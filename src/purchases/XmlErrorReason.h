#pragma once

#include <QString>

class QXmlStreamReader;

namespace purchases {

// The XML reader's own texts are English: each kind of error gets its reason in
// Portuguese, for the user.
QString xmlErrorReason(const QXmlStreamReader &xml);
// The reason given for a byte the file's encoding does not allow.
QString xmlEncodingReason();

} // namespace purchases
