#pragma once

#include "platform/rt/Decimal.h"

#include <QString>

namespace exports {

// One value handed to the line: a number (integers, day numbers, DECIMAL with its
// declared places) or a text (STRING fields as stored, blank-padded, and memo texts).
struct ExportValue
{
    static ExportValue number(const rt::Decimal &value)
    {
        ExportValue v;
        v.isNumber = true;
        v.decimal = value;
        return v;
    }
    static ExportValue text(QString value)
    {
        ExportValue v;
        v.isNumber = false;
        v.string = std::move(value);
        return v;
    }

    bool isNumber = false;
    rt::Decimal decimal;
    QString string;
};

} // namespace exports
