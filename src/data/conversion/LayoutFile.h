#pragma once

#include "platform/files/DataFile.h"

namespace data {

// A data file declared at run time from a layout: the older layouts of a file, and
// the copy of its current layout that the conversion writes. Fields are reached by
// their place in the layout.
class LayoutFile : public files::DataFile
{
public:
    LayoutFile(const QString &label, const QString &prefix, files::Layout layout);

    const files::Layout &layout() const override { return m_layout; }

protected:
    std::unique_ptr<files::RecordBase> newRecord() const override;

private:
    files::Layout m_layout;
};

} // namespace data
