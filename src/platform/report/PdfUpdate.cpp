/*
 * Adds document information and page bookmarks to a complete PDF by appending objects after its
 * last byte, followed by a cross-reference section and trailer that link back to the earlier ones.
 * append reads the existing trailer, looks objects up through ObjectTable and walks the page tree
 * to find the bookmark targets. New bytes are gathered in a separate buffer and joined on at the
 * end, so a false return leaves the PDF unchanged. The parsing is textual and expects a classic
 * "trailer" and references of generation 0.
 */
#include "platform/report/PdfUpdate.h"

#include <QRegularExpression>
#include <map>
#include <optional>
#include <vector>

namespace report {

namespace {

// Where each object starts, read from the file's cross-reference table.
class ObjectTable
{
public:
    // Reads subsections made of a "first count" line and 20-byte entries; "0 12" covers objects 0
    // to 11. The table keeps a reference to the bytes, so they must outlive it and stay unchanged
    // while it is in use.
    ObjectTable(const QByteArray &pdf, qsizetype xrefAt) : m_pdf(pdf)
    {
        qsizetype at = xrefAt;
        // Without a table at this position the map stays empty and offset() falls back to
        // searching the text.
        if (pdf.mid(at, 4) != "xref")
            return;
        at = pdf.indexOf('\n', at) + 1;
        while (at > 0 && at < pdf.size()) {
            qsizetype end = pdf.indexOf('\n', at);
            if (end < 0)
                return;
            const QList<QByteArray> head = pdf.mid(at, end - at).trimmed().split(' ');
            if (head.size() != 2)
                return; // "trailer"
            const int first = head[0].toInt();
            const int count = head[1].toInt();
            at = end + 1;
            for (int i = 0; i < count; ++i, at += 20) {
                const QByteArray entry = pdf.mid(at, 20);
                if (entry.size() < 18)
                    return;
                // Ten offset digits, a blank, five generation digits and a blank put the type
                // letter at index 17. Free entries are not recorded.
                if (entry[17] == 'n')
                    m_offsets[first + i] = entry.left(10).toLongLong();
            }
        }
    }

    // Offset of "n 0 obj", or -1.
    qsizetype offset(int number) const
    {
        auto it = m_offsets.find(number);
        if (it != m_offsets.end())
            return it->second;
        // No table entry: look for the object itself.
        const QByteArray head = QByteArray::number(number) + " 0 obj";
        qsizetype at = 0;
        while ((at = m_pdf.indexOf(head, at)) >= 0) {
            // The match must start a line, otherwise a search for "1 0 obj" would stop inside "11
            // 0 obj".
            if (at == 0 || m_pdf[at - 1] == '\n' || m_pdf[at - 1] == '\r')
                return at;
            at += head.size();
        }
        return -1;
    }

private:
    const QByteArray &m_pdf;
    std::map<int, qsizetype> m_offsets;
};

// The outermost dictionary of object `number`, without its "<<" and ">>".
std::optional<QByteArray> objectDictionary(const QByteArray &pdf, const ObjectTable &table,
                                           int number)
{
    qsizetype at = table.offset(number);
    if (at < 0)
        return std::nullopt;
    qsizetype open = pdf.indexOf("<<", at);
    qsizetype end = pdf.indexOf("endobj", at);
    if (open < 0 || end < 0 || open > end)
        return std::nullopt;
    // Depth tells the outer dictionary's end from that of a nested one, such as a page's
    // resources.
    int depth = 0;
    for (qsizetype i = open; i + 1 < end; ++i) {
        if (pdf[i] == '<' && pdf[i + 1] == '<') {
            ++depth;
            // Stepping over the second character keeps "<<<" (a dictionary opening before a hex
            // string) from counting as two openings.
            ++i;
        } else if (pdf[i] == '>' && pdf[i + 1] == '>') {
            if (--depth == 0)
                return pdf.mid(open + 2, i - 1 - (open + 2));
            ++i;
        }
    }
    return std::nullopt;
}

// Finds the object number of an indirect reference: "/Root 12 0 R" with key "Root" gives 12. A
// missing key or a direct value gives nothing.
std::optional<int> reference(const QByteArray &dictionary, const char *key)
{
    QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
    auto match = re.match(QString::fromLatin1(dictionary));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// The page objects under a page tree node, in order.
bool collectPages(const QByteArray &pdf, const ObjectTable &table, int node,
                  std::vector<int> &pages, int depth = 0)
{
    // Bounds the recursion, so a tree whose nodes refer back to each other ends in failure instead
    // of endless calls.
    if (depth > 32)
        return false;
    auto dict = objectDictionary(pdf, table, node);
    if (!dict)
        return false;
    QString text = QString::fromLatin1(*dict);
    // The word boundary and the final "s" keep "/Type /Page" from matching; a node that is not
    // "/Pages" is taken as a page.
    if (!text.contains(QRegularExpression(QStringLiteral("/Type\\s*/Pages\\b")))) {
        pages.push_back(node);
        return true;
    }
    auto kids = QRegularExpression(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]")).match(text);
    if (!kids.hasMatch())
        return false;
    auto refs =
        QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+R")).globalMatch(kids.captured(1));
    // One unreadable child fails the whole walk, since leaving it out would shift the later
    // bookmarks to wrong pages.
    while (refs.hasNext())
        if (!collectPages(pdf, table, refs.next().captured(1).toInt(), pages, depth + 1))
            return false;
    return true;
}

} // namespace

// Each UTF-16 unit becomes four hex digits, so "é" gives <FEFF00E9> and empty text gives <FEFF>.
// Hexadecimal also avoids escaping parentheses and backslashes.
QByteArray PdfUpdate::textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + ">";
}

bool PdfUpdate::append(QByteArray &pdf, const PdfDocumentInfo &info, const QString &parentTitle,
                       const QStringList &pageTitles)
{
    // The last trailer is the one in force when the file already carries updates.
    qsizetype trailerAt = pdf.lastIndexOf("trailer");
    qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startxrefAt < trailerAt)
        return false;
    const QByteArray trailer = pdf.mid(trailerAt, startxrefAt - trailerAt);
    auto root = reference(trailer, "Root");
    auto size =
        QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(QString::fromLatin1(trailer));
    auto previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)"))
                        .match(QString::fromLatin1(pdf.mid(startxrefAt)));
    if (!root || !size.hasMatch() || !previous.hasMatch())
        return false;
    const ObjectTable table(pdf, previous.captured(1).toLongLong());
    auto catalog = objectDictionary(pdf, table, *root);
    if (!catalog)
        return false;
    std::vector<int> pages;
    if (!pageTitles.isEmpty()) {
        auto pagesRoot = reference(*catalog, "Pages");
        if (!pagesRoot || !collectPages(pdf, table, *pagesRoot, pages))
            return false;
    }
    const bool outline = !pageTitles.isEmpty() && !pages.empty();
    // The smaller of the two counts keeps both pages[i] and pageTitles[i] in range.
    const int outlineCount =
        outline ? int(std::min<qsizetype>(pages.size(), pageTitles.size())) : 0;

    // /Size is one above the highest object number, so new numbers start there. With /Size 20 and
    // two bookmarks: information 20, outline 21, parent 22, items 23 and 24, and a new /Size of
    // 25.
    int nextNumber = size.captured(1).toInt();
    auto oldInfo = reference(trailer, "Info");
    const int infoNumber = nextNumber++;
    const int outlinesNumber = outline ? nextNumber++ : 0;
    const int parentNumber = outline ? nextNumber++ : 0;
    const int firstItem = nextNumber;
    nextNumber += outlineCount;

    QByteArray update;
    if (!pdf.endsWith('\n'))
        update += '\n';
    std::vector<std::pair<int, qsizetype>> offsets;
    auto startObject = [&](int number) {
        // Offsets count from the start of the final file, hence the existing size plus what the
        // update holds so far.
        offsets.emplace_back(number, pdf.size() + update.size());
        update += QByteArray::number(number) + " 0 obj\n";
    };

    // The new information dictionary replaces the old one entirely, so the creation date has to be
    // carried over.
    QByteArray creationDate;
    if (oldInfo) {
        if (auto dict = objectDictionary(pdf, table, *oldInfo)) {
            auto date = QRegularExpression(QStringLiteral("/CreationDate\\s*\\(([^)]*)\\)"))
                            .match(QString::fromLatin1(*dict));
            if (date.hasMatch())
                creationDate = date.captured(1).toLatin1();
        }
    }
    startObject(infoNumber);
    update += "<<\n/Title " + textString(info.title) + "\n/Subject " + textString(info.subject) +
              "\n/Creator " + textString(info.creator) + "\n/Producer " +
              textString(info.producer) + "\n/Author " + textString(info.author) + "\n/Keywords " +
              textString(info.keywords) + "\n";
    if (!creationDate.isEmpty())
        update += "/CreationDate (" + creationDate + ")\n";
    update += ">>\nendobj\n";

    if (outline) {
        // Reusing the catalog's number makes this definition supersede the earlier one, while its
        // copied entries keep the page tree reachable.
        startObject(*root);
        update += "<<" + *catalog + "\n/Outlines " + QByteArray::number(outlinesNumber) +
                  " 0 R\n/PageMode /UseOutlines\n>>\nendobj\n";

        startObject(outlinesNumber);
        // Counts the visible items: the open parent plus its children, so three pages give 4 here
        // and 3 in the parent.
        update += "<<\n/Type /Outlines\n/First " + QByteArray::number(parentNumber) +
                  " 0 R\n/Last " + QByteArray::number(parentNumber) + " 0 R\n/Count " +
                  QByteArray::number(outlineCount + 1) + "\n>>\nendobj\n";

        startObject(parentNumber);
        update += "<<\n/Title " + textString(parentTitle) + "\n/Parent " +
                  QByteArray::number(outlinesNumber) + " 0 R\n/First " +
                  QByteArray::number(firstItem) + " 0 R\n/Last " +
                  QByteArray::number(firstItem + outlineCount - 1) + " 0 R\n/Count " +
                  QByteArray::number(outlineCount) + "\n/Dest [" + QByteArray::number(pages[0]) +
                  " 0 R /Fit]\n>>\nendobj\n";

        for (int i = 0; i < outlineCount; ++i) {
            // Items are chained through /Prev and /Next; the first has no /Prev and the last no
            // /Next.
            startObject(firstItem + i);
            update += "<<\n/Title " + textString(pageTitles[i]) + "\n/Parent " +
                      QByteArray::number(parentNumber) + " 0 R\n";
            if (i > 0)
                update += "/Prev " + QByteArray::number(firstItem + i - 1) + " 0 R\n";
            if (i + 1 < outlineCount)
                update += "/Next " + QByteArray::number(firstItem + i + 1) + " 0 R\n";
            update += "/Dest [" + QByteArray::number(pages[size_t(i)]) + " 0 R /Fit]\n>>\nendobj\n";
        }
    }

    const qsizetype xrefAt = pdf.size() + update.size();
    update += "xref\n0 1\n0000000000 65535 f \n";
    // Ascending object numbers put the rewritten catalog ahead of the new objects. Each gets a
    // subsection of its own, and the padding keeps every entry at exactly 20 bytes.
    std::sort(offsets.begin(), offsets.end());
    for (const auto &[number, offset] : offsets)
        update += QByteArray::number(number) + " 1\n" +
                  QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // /Prev leads readers to the earlier table for the objects not redefined here.
    update += "trailer\n<<\n/Size " + QByteArray::number(nextNumber) + "\n/Root " +
              QByteArray::number(*root) + " 0 R\n/Info " + QByteArray::number(infoNumber) +
              " 0 R\n/Prev " + previous.captured(1).toLatin1() + "\n>>\nstartxref\n" +
              QByteArray::number(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}

} // namespace report
