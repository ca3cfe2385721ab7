/*
 * Reads rows by key and counts the records tried, so that weight() covers one next() call.
 */
#include "listings/KeyedRows.h"

namespace listings {

KeyedRows::KeyedRows(files::DataFile &file, const files::Key &key, std::function<void()> start,
                     std::function<bool()> taken, std::function<bool()> past)
{
    // Captures this, so the object must stay at its address while m_rows exists.
    auto counted = [this, taken = std::move(taken)] {
        ++m_read;
        return taken();
    };
    m_rows = std::make_unique<reports::KeyRows>(file, key, std::move(start), std::move(counted),
                                                std::move(past));
}

shell::run::RowSource::Read KeyedRows::next()
{
    // Two records refused and a third taken give a weight of 3.
    m_readBefore = m_read;
    return m_rows->next();
}

} // namespace listings
