#pragma once

#include "platform/rt/Context.h"

#include <QStringList>

// The records of a data file in the order of a key of its record (`key`), each as `row`
// shows its record, read on a context of its own.
template <class File, class Key, class Row> QStringList storedRows(File &file, Key key, Row row)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    if (!file.open())
        return {QStringLiteral("<not open>")};
    file.setKeyOrder(key(file.rec()));
    while (file.next())
        rows << row(file.rec());
    file.close();
    return rows;
}
