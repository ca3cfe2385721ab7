#include "qbe/CriteriaFiles.h"

#include "data/files/QBECRIT_.h"
#include "data/files/QBESET_.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/DataFileBinding.h"

namespace qbe {

CriteriaFiles::CriteriaFiles() : m_use{&data::QBECRIT_, &data::QBESET_}
{
    // The use guard opened them (or found them open); what failed is still the error.
    m_open = data::QBECRIT_.isOpen() && data::QBESET_.isOpen();
    if (!m_open) {
        m_errorCode = files::errorCode();
        m_errorText = files::error();
        return;
    }
    files::DataFileBinding::bind(data::QBECRIT_);
    files::DataFileBinding::bind(data::QBESET_);
}

CriteriaFiles::~CriteriaFiles()
{
    if (m_open) {
        files::DataFileBinding::unbind(data::QBESET_);
        files::DataFileBinding::unbind(data::QBECRIT_);
    }
}

} // namespace qbe
