/*
 * Writes a list header's column order and widths as one ini text and puts them back. The text
 * holds logical:width pairs in visual order, so "2:80,0:40" shows column 2 first. Widths are
 * divided by the header's designed scale when stored and multiplied by it when applied, which
 * keeps the text independent of the font in use. A stored text is applied only while the design
 * recorded beside it equals the present one.
 */
#include "platform/win/browse/ListFormat.h"

#include "platform/rt/Ini.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/browse/ListColumns.h"

#include <QHeaderView>
#include <cmath>
#include <utility>
#include <vector>

namespace win {

namespace {

const QString formatIniFile = QStringLiteral("GALVERO.INI");
const QString formatIniSection = QStringLiteral("Preferences");

} // namespace

// The declaration is held by reference and the header by plain pointer, so both must outlive this
// object.
ListFormat::ListFormat(const BrowseDeclaration &declaration, QHeaderView *header)
    : m_declaration(declaration), m_header(header)
{}

QString ListFormat::key() const
{
    return QStringLiteral("ktBrowseFormat%1_%2_%3")
        .arg(m_declaration.iniNumber)
        .arg(m_declaration.procedure, m_declaration.listName);
}

QString ListFormat::designed() const
{
    // Pairs stand in declaration order: columns 40 and 60 wide give "0:40,1:60".
    QStringList parts;
    for (size_t i = 0; i < m_declaration.columns.size(); ++i)
        parts << QStringLiteral("%1:%2").arg(i).arg(m_declaration.columns[i].width);
    return parts.join(u',');
}

QString ListFormat::current() const
{
    QStringList parts;
    const int stretched = stretchedColumn(m_header);
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        // A stretched column is as wide as the list leaves it: its own width is the
        // designed one.
        if (logical == stretched && size_t(logical) < m_declaration.columns.size()) {
            parts << QStringLiteral("%1:%2").arg(logical).arg(
                m_declaration.columns[size_t(logical)].width);
            continue;
        }
        // In the designed font: a chosen font grows them again at the next opening.
        parts << QStringLiteral("%1:%2").arg(logical).arg(
            std::lround(m_header->sectionSize(logical) / designedScale(m_header)));
    }
    return parts.join(u',');
}

void ListFormat::restore()
{
    const QString stored = rt::getIni(formatIniSection, key(), QString(), formatIniFile);
    const QString design = designed();
    if (!stored.isEmpty() && rt::getIni(formatIniSection, key() + QStringLiteral("_Default"),
                                        QString(), formatIniFile) == design)
        apply(stored);
    else
        rt::putIni(formatIniSection, key() + QStringLiteral("_Default"), design, formatIniFile);
}

void ListFormat::store() const
{
    rt::putIni(formatIniSection, key(), current(), formatIniFile);
}

void ListFormat::apply(const QString &format)
{
    const QStringList parts = format.split(u',', Qt::SkipEmptyParts);
    std::vector<std::pair<int, int>> widths;
    for (int visual = 0; visual < parts.size(); ++visual) {
        bool okLogical = false, okWidth = false;
        const int logical = parts[visual].section(u':', 0, 0).toInt(&okLogical);
        const int width = parts[visual].section(u':', 1, 1).toInt(&okWidth);
        // A malformed pair, or a column the header does not have, is skipped and the rest still
        // applies.
        if (!okLogical || !okWidth || logical < 0 || logical >= m_header->count())
            continue;
        // Places are filled from the left, so a later move does not disturb columns already
        // placed.
        m_header->moveSection(m_header->visualIndex(logical), visual);
        widths.emplace_back(logical, width);
    }
    // The stretched column keeps the width the list gives it: a stretch stored by an
    // earlier version would otherwise open it past the list's edge.
    const int stretched = stretchedColumn(m_header);
    // Widths wait for this second pass because the moves decide which column is last and so
    // stretches. A stored 40 at scale 1.5 becomes 60, and a result under 8 pixels is raised to 8
    // so the column can still be seen.
    for (const auto &[logical, width] : widths)
        if (logical != stretched && !m_header->isSectionHidden(logical))
            m_header->resizeSection(logical,
                                    std::max(int(std::lround(width * designedScale(m_header))), 8));
}

} // namespace win
