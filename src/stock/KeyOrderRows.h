#pragma once

#include "shell/run/RowSource.h"

namespace files {
class DataFile;
class Key;
} // namespace files

namespace stock {

// The records of a file in the order of one of its keys (a run-time index once built), read
// by the file itself: a run reads them where a view would page through the index anew.
class KeyOrderRows : public shell::run::RowSource
{
public:
    KeyOrderRows(files::DataFile &file, const files::Key &key);

    Read next() override;
    int errorCode() const override { return m_error; }
    QString errorText() const override { return m_errorText; }

private:
    files::DataFile &m_file;
    const files::Key &m_key;
    bool m_started = false;
    int m_error = 0;
    QString m_errorText;
};

} // namespace stock
