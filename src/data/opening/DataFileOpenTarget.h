#pragma once

#include "data/opening/OpenTarget.h"

namespace files {
class DataFile;
}

namespace data {

// The checked opening of a declared data file on the current context.
class DataFileOpenTarget : public OpenTarget
{
public:
    explicit DataFileOpenTarget(files::DataFile &file) : m_file(file) {}

    int open(int mode) override;
    void recover() override;
    int create() override;
    int buildKeys() override;
    QCoro::Task<bool> convert(int mode) override;
    QString name() const override;
    FileErrorState error() const override;

private:
    files::DataFile &m_file;
};

} // namespace data
