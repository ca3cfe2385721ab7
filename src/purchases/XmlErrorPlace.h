#pragma once

#include "purchases/NfeInvoice.h"

#include <QByteArray>

class QXmlStreamReader;

namespace purchases {

// Where the reader's error stands in the file, as line and column. The reader decodes the
// whole text before it reads it, so for a byte not valid in the declared encoding it
// names the place where it stopped, just after the XML declaration: the place is then
// that of the first such byte, counted as the reader counts its other places.
NfePlace xmlErrorPlace(const QXmlStreamReader &xml, const QByteArray &bytes);

} // namespace purchases
