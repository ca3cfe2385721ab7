/*
 * Lets a data file be declared from a layout value instead of a record type of its own.
 */
#include "LayoutFile.h"

namespace data {

namespace {

class LayoutRecord : public files::RecordBase
{
public:
    explicit LayoutRecord(const files::Layout &layout)
        : files::RecordBase(const_cast<files::Layout *>(&layout), false)
    {}
};

} // namespace

LayoutFile::LayoutFile(const QString &label, const QString &prefix, files::Layout layout)
    : files::DataFile(label.toLatin1().constData(), prefix.toLatin1().constData()),
      m_layout(std::move(layout))
{}

// The record gets the address of this file's layout, not a copy, so the file should outlive its
// records.
std::unique_ptr<files::RecordBase> LayoutFile::newRecord() const
{
    return std::make_unique<LayoutRecord>(m_layout);
}

} // namespace data
