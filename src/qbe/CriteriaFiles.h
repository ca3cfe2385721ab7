#pragma once

#include "data/FileUseGuard.h"
#include "platform/files/expr/BoundNames.h"

namespace qbe {

// The two files of the saved criteria, taken through the context's use counters and
// known by name in a scope of bound names of their own, for as long as a save, load
// or delete lasts.
class CriteriaFiles
{
public:
    CriteriaFiles();
    ~CriteriaFiles();
    CriteriaFiles(const CriteriaFiles &) = delete;
    CriteriaFiles &operator=(const CriteriaFiles &) = delete;

    bool isOpen() const { return m_open; }
    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }

private:
    files::expr::BindScope m_names;
    data::FileUseGuard m_use;
    bool m_open = false;
    int m_errorCode = 0;
    QString m_errorText;
};

} // namespace qbe
