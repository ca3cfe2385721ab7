#pragma once

#include "reports/KeyRows.h"

#include <functional>
#include <memory>

namespace listings {

// The records of a listing read by key from its start values, those `taken` accepts,
// until the first past the ranges; every record read counts for the progress, also
// those passed over.
class KeyedRows : public shell::run::RowSource
{
public:
    KeyedRows(files::DataFile &file, const files::Key &key, std::function<void()> start,
              std::function<bool()> taken, std::function<bool()> past);

    Read next() override;
    qint64 weight() override { return m_read - m_readBefore; }
    int errorCode() const override { return m_rows->errorCode(); }
    QString errorText() const override { return m_rows->errorText(); }

private:
    qint64 m_read = 0;
    qint64 m_readBefore = 0;
    std::unique_ptr<reports::KeyRows> m_rows;
};

} // namespace listings
