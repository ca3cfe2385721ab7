#pragma once

#include "purchases/NfeRefusal.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace purchases {

// One node of the structure viewer's tree: an element, or with the attributes shown
// an attribute ("@name").
struct XmlTreeRow
{
    QString name;
    int level = 0;
    QString value; // an element's own text, an attribute's value
    QString path;  // "/child::*[1]/child::*[2]/attribute::*[1]"
    bool hasChildren = false;
};

struct XmlTree
{
    std::vector<XmlTreeRow> rows;
    std::optional<NfeRefusal> refusal; // the file could not be read as XML
};

// Reads a file's structure in one pass with an explicit stack, so that no nesting
// can exhaust the call stack. Untrusted files are read as the NF-e reader reads them:
// at most 20 MB, no DOCTYPE; deeper than `maxDepth` levels is refused.
class XmlTreeReader
{
public:
    static constexpr int maxDepth = 1000;
    static constexpr int maxText = 255; // names, values and paths are cut there

    static XmlTree readFile(const QString &path, bool attributes);
    static XmlTree readBytes(const QByteArray &bytes, bool attributes);
};

} // namespace purchases
