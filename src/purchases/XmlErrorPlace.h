#pragma once

#include "purchases/NfeInvoice.h"
#include "purchases/NfeRefusal.h"

#include <QByteArray>
#include <optional>

class QXmlStreamReader;

namespace purchases {

// Where the reader's error stands in the file, as line and column. The reader decodes the
// whole text before it reads it, so for a byte not valid in the declared encoding it
// names the place where it stopped, just after the XML declaration: the place is then
// that of the first such byte, counted as the reader counts its other places.
NfePlace xmlErrorPlace(const QXmlStreamReader &xml, const QByteArray &bytes);

// What both XML readers (the import's and the viewer's) refuse before reading: an empty
// file, said as such, and a byte that the declared Windows-1252 leaves undefined, as the
// other encoding errors are, by its line and column.
std::optional<NfeRefusal> xmlBytesRefusal(const QByteArray &bytes);

} // namespace purchases
