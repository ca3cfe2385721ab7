#pragma once

#include "platform/files/FileHooks.h"

#include <typeinfo>

namespace data {

// The trigger of a data file: one object per context and file, called by the engine
// around that context's writes and after its reads. The base lets every operation go on
// but what the file's write guard refuses; the audited master files add their audit
// entries.
class FileTrigger : public files::FileHooks
{
public:
    FileTrigger() = default;
    // A plain file's trigger: it takes part in writes only while the file has a guard.
    explicit FileTrigger(const files::DataFile &file) : m_file(&file) {}

    bool beforeUpdate(files::DataFile &file, const files::RecordBase &stored,
                      files::RecordBase &record) override;
    bool beforeDelete(files::DataFile &file, const files::RecordBase &stored) override;

    bool takesPartInWrites() const override;

private:
    const files::DataFile *m_file = nullptr;
};

} // namespace data
