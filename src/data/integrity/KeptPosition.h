#pragma once

#include <QByteArray>

namespace data {

// The position of the record that the update routine stores, kept per context for the
// read that follows a change by another station.
struct KeptPosition
{
    QByteArray position;

    static KeptPosition &ofCurrentContext();
};

} // namespace data
