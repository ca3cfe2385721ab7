/*
 * Flattens an XML document into rows in document order, where `level` and `path` carry the
 * nesting. readFile checks the size and hands the bytes to readBytes, which walks the reader's
 * tokens and keeps the elements still open on a stack. A start tag adds a row, text gathers on the
 * stack, and the end tag writes it into the row. A refusal comes back as a tree without rows, so
 * no half-read structure is returned.
 */
#include "purchases/XmlTree.h"

#include "purchases/NfeReader.h"
#include "purchases/XmlErrorPlace.h"
#include "purchases/XmlErrorReason.h"

#include <QFile>
#include <QXmlStreamReader>

namespace purchases {

namespace {

XmlTree refusedTree(const QString &reason, NfePlace where = {}, bool notXml = false)
{
    XmlTree tree;
    tree.refusal = NfeRefusal{reason, where, notXml};
    return tree;
}

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

QString cut(const QString &text)
{
    return text.left(XmlTreeReader::maxText);
}

// An element being read: its row, its path and how many child elements it had so far.
struct OpenElement
{
    size_t row = 0;
    QString path;
    int children = 0;
    QString text;
};

} // namespace

XmlTree XmlTreeReader::readFile(const QString &path, bool attributes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusedTree(QStringLiteral("o arquivo não pode ser aberto: ") + path);
    if (file.size() > NfeReader::maxFileSize)
        return refusedTree(QStringLiteral("arquivo maior que 20 MB"));
    // One byte more than the limit is asked for, so a file that grew after the size check still
    // gives at most maxFileSize + 1 bytes.
    return readBytes(file.read(NfeReader::maxFileSize + 1), attributes);
}

XmlTree XmlTreeReader::readBytes(const QByteArray &bytes, bool attributes)
{
    if (std::optional<NfeRefusal> refusal = xmlBytesRefusal(bytes)) {
        XmlTree tree;
        tree.refusal = std::move(refusal);
        return tree;
    }
    QXmlStreamReader xml(bytes);
    XmlTree tree;
    std::vector<OpenElement> open;
    const auto place = [&xml] { return NfePlace{xml.lineNumber(), xml.columnNumber()}; };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return refusedTree(QStringLiteral("DOCTYPE não permitido"), place());
        case QXmlStreamReader::StartElement: {
            // The stack holds the ancestors only: with 999 open, level 1000 is accepted; with 1000
            // open, the next element is refused.
            if (int(open.size()) >= maxDepth)
                return refusedTree(
                    QStringLiteral("o XML tem mais de %1 níveis de elementos").arg(maxDepth),
                    place());
            // Steps count child elements, not names: the root's second child gets
            // "/child::*[1]/child::*[2]".
            QString path = QStringLiteral("/child::*[1]");
            if (!open.empty()) {
                OpenElement &parent = open.back();
                tree.rows[parent.row].hasChildren = true;
                path = withoutTrailingBlanks(parent.path) +
                       QStringLiteral("/child::*[%1]").arg(++parent.children);
            }
            XmlTreeRow row;
            row.name = cut(xml.qualifiedName().toString());
            row.level = int(open.size());
            row.path = cut(path);
            // An index, not a reference, because adding the attribute rows may reallocate the
            // vector.
            const size_t index = tree.rows.size();
            tree.rows.push_back(row);
            if (attributes) {
                const QXmlStreamAttributes list = xml.attributes();
                for (qsizetype i = 0; i < list.size(); ++i) {
                    XmlTreeRow attribute;
                    attribute.name = cut(u'@' + list[i].qualifiedName().toString());
                    attribute.level = row.level + 1;
                    attribute.value = cut(list[i].value().toString());
                    attribute.path = cut(withoutTrailingBlanks(path) +
                                         QStringLiteral("/attribute::*[%1]").arg(i + 1));
                    tree.rows.push_back(attribute);
                }
                if (!list.isEmpty())
                    tree.rows[index].hasChildren = true;
            }
            // The stack keeps the uncut path, so that children extend the full one; only the row's
            // copy ends at maxText.
            open.push_back({index, path, 0, QString()});
            break;
        }
        // Text split by child elements arrives in pieces. Each join drops the blanks that end the
        // earlier piece: "a " and then "b" give "ab".
        case QXmlStreamReader::Characters:
            // Blank text between elements is indentation, not a value.
            if (!open.empty() && !xml.isWhitespace())
                open.back().text = withoutTrailingBlanks(open.back().text) + xml.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                tree.rows[open.back().row].value = cut(withoutTrailingBlanks(open.back().text));
                open.pop_back();
            }
            break;
        default:
            break;
        }
    }
    // The loop also ends on an error, so only this test tells a finished document from a broken
    // one.
    if (xml.hasError())
        return refusedTree(xmlErrorReason(xml), xmlErrorPlace(xml, bytes), true);
    return tree;
}

} // namespace purchases
