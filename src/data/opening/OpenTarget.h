#pragma once

#include "data/opening/FileErrorState.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace data {

// What the checked opening does to one data file. Each step returns the error code
// it ended with (0 on success); error() is the state after the last step.
class OpenTarget
{
public:
    virtual ~OpenTarget() = default;

    virtual int open(int mode) = 0;
    virtual void recover() = 0; // a file left locked by a program that ended uncleanly
    virtual int create() = 0;
    virtual int buildKeys() = 0;
    // The layout conversion: true when the file was NOT converted and opened.
    virtual QCoro::Task<bool> convert(int mode) = 0;

    virtual QString name() const = 0; // for the warnings
    virtual FileErrorState error() const = 0;
};

} // namespace data
