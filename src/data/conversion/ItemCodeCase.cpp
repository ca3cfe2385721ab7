/*
 * Rewrites the product code in five movement files to the spelling held by the product record,
 * which is looked up by a key that ignores case. step() goes through the files one after another,
 * a batch of records at a time, and stores its place and counts so that a later run can go on from
 * there. The caller must hold a transaction around step() and report how it ended through
 * batchEnded(): a rollback undoes the stored progress too, so the members have to be loaded again.
 */
#include "data/conversion/ItemCodeCase.h"

#include "data/files/ACERTBAL.h"
#include "data/files/CANCELA1.h"
#include "data/files/CONVPROG.h"
#include "data/files/EPI.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"
#include "platform/files/SqliteErrors.h"

#include <QStringList>

namespace data {

namespace {

// The lambdas ask for rec() at the moment of the call, so they read and write the record the file
// holds then, not the one it held when they were made.
template <class R> ItemCodeCase::ItemFile itemFile(files::File<R> &file)
{
    ItemCodeCase::ItemFile f;
    f.file = &file;
    f.room = [&file] { return quint32(file.rec().CODIGOFILIAL); };
    f.code = [&file] { return file.rec().CODIGOPRODUTO.clipped(); };
    f.setCode = [&file](const QString &code) { file.rec().CODIGOPRODUTO = code; };
    return f;
}

} // namespace

namespace {
// The running count: the records looked at, then each file's changes.
constexpr int processedCount = 0;
// Count 0 is the records looked at, counts 1 to 5 the changes in the order of m_items. The stored
// place also holds a position in m_items, so reordering that list would give a half-done run the
// wrong file and counts.
constexpr int firstChangedCount = 1;
} // namespace

ItemCodeCase::ItemCodeCase(int batchSize)
    : m_batchSize(batchSize), m_items{itemFile(MOVENTRA), itemFile(MOVVENDA), itemFile(EPI),
                                      itemFile(CANCELA1), itemFile(ACERTBAL)},
      m_progress(name(), firstChangedCount + int(m_items.size()))
{}

QString ItemCodeCase::name() const
{
    return QStringLiteral("Código dos itens igual ao do produto");
}

// PRODUTO is only read here, but it has to be listed so that the caller takes it along with the
// files that change.
std::vector<files::DataFile *> ItemCodeCase::files() const
{
    std::vector<files::DataFile *> list{&PRODUTO};
    for (const ItemFile &item : m_items)
        list.push_back(item.file);
    return list;
}

qint64 ItemCodeCase::total()
{
    qint64 sum = 0;
    for (const ItemFile &item : m_items)
        sum += item.file->records();
    return sum;
}

// Answers are kept by room and exact spelling, so "3|a1" and "3|A1" are two entries. An empty
// answer means no such product and is kept as well, which saves a second search for a code that
// has none.
QString ItemCodeCase::productCode(quint32 room, const QString &code)
{
    const QString key = QString::number(room) + u'|' + code;
    const auto known = m_products.constFind(key);
    if (known != m_products.constEnd())
        return *known;
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = static_cast<quint16>(room);
    pro.CODIGOPRODUTO = code;
    // The product's key ignores case.
    const QString found = PRODUTO.get(pro.CHAVE_05) ? pro.CODIGOPRODUTO.clipped() : QString();
    m_products.insert(key, found);
    return found;
}

// A place past the last file needs no positioning, and 0 for the record means the start of the
// file.
void ItemCodeCase::seek(const Place &place)
{
    if (place.file >= m_items.size())
        return;
    files::DataFile &file = *m_items[place.file].file;
    file.setRecordOrder(place.after);
    if (place.after != 0)
        file.next(); // the last record looked at: the next batch starts after it
}

// The place is "file:record position", the last record looked at.
bool ItemCodeCase::resume()
{
    if (!m_progress.load())
        return false;
    // "2:1500" means the third file, EPI, after the record at position 1500. Text without exactly
    // two parts starts at the first file. The fresh Place has started false, which makes step()
    // position the file again.
    const QStringList place = m_progress.place.split(u':');
    m_place = Place{};
    if (place.size() == 2) {
        m_place.file = place[0].toULongLong();
        m_place.after = place[1].toLongLong();
    }
    m_processed = m_progress.count(processedCount);
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i].changed = m_progress.count(firstChangedCount + int(i));
    return true;
}

bool ItemCodeCase::storeProgress()
{
    m_progress.place = QStringLiteral("%1:%2").arg(m_place.file).arg(m_place.after);
    m_progress.count(processedCount) = m_processed;
    for (size_t i = 0; i < m_items.size(); ++i)
        m_progress.count(firstChangedCount + int(i)) = m_items[i].changed;
    return m_progress.store();
}

OnceConversion::Progress ItemCodeCase::step()
{
    if (!m_resumed) {
        if (!resume()) {
            files::setErrorFile(CONVPROG.label());
            return Progress::Failed;
        }
        m_resumed = true;
    }
    // Later batches go on from where the file stands; only a first or reloaded place needs a seek.
    if (!m_place.started) {
        seek(m_place);
        m_place.started = true;
    }
    // Only records count towards the batch, so one batch may finish a file and begin the next.
    for (int n = 0; n < m_batchSize && m_place.file < m_items.size();) {
        ItemFile &item = m_items[m_place.file];
        if (!item.file->next()) {
            // next() also returns false at the end of the file; any other error code stops the
            // batch.
            if (files::errorCode() != files::RecordNotAvailable) {
                files::setErrorFile(item.file->label());
                return Progress::Failed;
            }
            m_place = Place{m_place.file + 1, 0, false};
            seek(m_place);
            m_place.started = true;
            continue;
        }
        ++n;
        ++m_processed;
        // Noted before the checks below, so that records left as they are also count as passed
        // when a run resumes.
        m_place.after = item.file->pointer();
        const QString code = item.code();
        if (code.isEmpty())
            continue;
        const QString own = productCode(item.room(), code);
        // An exact comparison: "a" of the product "A" is rewritten, while "A", or a code without a
        // product, stays as it is.
        if (own.isEmpty() || own == code)
            continue;
        item.setCode(own);
        if (!item.file->put()) {
            files::setErrorFile(item.file->label());
            return Progress::Failed;
        }
        ++item.changed;
    }
    // When the batch fills up on the very last record, the end has not been seen yet and one more,
    // empty batch reports Done. Progress is not stored on Done, as the caller then logs the
    // conversion and drops its running count.
    const bool done = m_place.file >= m_items.size();
    if (!done && !storeProgress()) {
        files::setErrorFile(CONVPROG.label());
        return Progress::Failed;
    }
    return done ? Progress::Done : Progress::More;
}

// resume() overwrites the place and the counts, so nothing counted in the lost batch remains.
void ItemCodeCase::batchEnded(bool committed)
{
    // Rolled back: the next step goes on from what the last commit stored.
    if (!committed)
        m_resumed = false;
}

qint64 ItemCodeCase::changed() const
{
    qint64 sum = 0;
    for (const ItemFile &item : m_items)
        sum += item.changed;
    return sum;
}

QString ItemCodeCase::summary() const
{
    QStringList parts;
    for (const ItemFile &item : m_items)
        parts << QStringLiteral("%1 %2").arg(item.file->label()).arg(item.changed);
    return parts.join(QStringLiteral(", "));
}

} // namespace data
