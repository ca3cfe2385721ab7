#pragma once

#include "shell/run/RowSource.h"

#include <functional>

namespace files {
class DataFile;
class Key;
} // namespace files

namespace reports {

// The records a report takes, read by key (the indexes carry the run on large files):
// from the start values `start` puts into the buffer, those `taken` accepts, until the
// first that `past` says lies beyond the ranges.
class KeyRows : public shell::run::RowSource
{
public:
    KeyRows(files::DataFile &file, const files::Key &key, std::function<void()> start,
            std::function<bool()> taken, std::function<bool()> past);

    Read next() override;
    int errorCode() const override { return m_error; }
    QString errorText() const override { return m_errorText; }

private:
    files::DataFile &m_file;
    const files::Key &m_key;
    std::function<void()> m_start;
    std::function<bool()> m_taken;
    std::function<bool()> m_past;
    bool m_started = false;
    int m_error = 0;
    QString m_errorText;
};

} // namespace reports
