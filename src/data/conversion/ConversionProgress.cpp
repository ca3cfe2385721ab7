/*
 * Saves and restores a conversion's restart point as one CONVPROG record keyed by the conversion's
 * name. The counts are kept as numbers separated by blanks, the names as a tab-separated list that
 * ends in "…" once a name was left out. Each access goes through readRecord, which clears the
 * shared record buffer first, so fields are filled only after it.
 */
#include "data/conversion/ConversionProgress.h"

#include "data/files/CONVPROG.h"

#include "platform/files/FileErrors.h"

namespace data {

namespace {

// Names may hold blanks.
constexpr char16_t nameSeparator = u'\t';

bool readRecord(const QString &conversion)
{
    auto &prog = CONVPROG.rec();
    prog.clear();
    prog.NOME = conversion;
    return CONVPROG.get(prog.CHAVE_01);
}

} // namespace

ConversionProgress::ConversionProgress(QString conversion, int counters)
    : m_conversion(std::move(conversion)), m_counts(counters, 0)
{}

bool ConversionProgress::load()
{
    place.clear();
    m_counts.fill(0);
    m_names.clear();
    m_namesLength = 0;
    m_namesFull = false;
    if (!readRecord(m_conversion))
        return files::errorCode() == files::RecordNotFound;
    const auto &prog = CONVPROG.rec();
    place = prog.PONTO.clipped();
    const QStringList counts = prog.CONTAGENS.clipped().split(u' ', Qt::SkipEmptyParts);
    // Surplus stored counts are ignored, and counters without a stored value stay 0.
    for (qsizetype i = 0; i < counts.size() && i < m_counts.size(); ++i)
        m_counts[i] = counts[i].toLongLong();
    QString names = prog.NOMES.clipped();
    m_namesFull = names.endsWith(u'…');
    if (m_namesFull)
        names.chop(1);
    // The length is rebuilt by the rule addName uses, so a resumed run fills up at the same name
    // as an uninterrupted one.
    for (const QString &name : names.split(nameSeparator, Qt::SkipEmptyParts)) {
        m_names << name;
        m_namesLength += name.size() + 1;
    }
    return true;
}

// Each name costs its length plus a separator, and one place is kept for the mark: of 9-character
// names 19 fit (190), while the twentieth would need 200, over 199. Once full, shorter names are
// refused too.
void ConversionProgress::addName(const QString &name)
{
    if (m_namesFull)
        return;
    // A mark at the end says that names were left out.
    if (m_namesLength + name.size() + 1 > namesSize - 1) {
        m_namesFull = true;
        return;
    }
    m_names << name;
    m_namesLength += name.size() + 1;
}

bool ConversionProgress::store()
{
    // Read first to choose between put and add; an error other than a missing record stops here,
    // before anything is written.
    const bool stored = readRecord(m_conversion);
    if (!stored && files::errorCode() != files::RecordNotFound)
        return false;
    auto &prog = CONVPROG.rec();
    prog.NOME = m_conversion;
    prog.PONTO = place;
    QStringList counts;
    for (const qint64 count : m_counts)
        counts << QString::number(count);
    prog.CONTAGENS = counts.join(u' ');
    prog.NOMES = m_names.join(nameSeparator) + (m_namesFull ? QStringLiteral("…") : QString());
    return stored ? CONVPROG.put() : CONVPROG.add();
}

bool ConversionProgress::forget(const QString &conversion)
{
    if (readRecord(conversion))
        return CONVPROG.deleteRecord();
    return files::errorCode() == files::RecordNotFound;
}

} // namespace data
