#pragma once

#include "data/opening/FileErrorState.h"

#include <QString>

namespace data {

// The error of a failed write inside a transaction, kept for the next numbered
// warning so that it shows the cause and not what the rollback left behind. Each
// context keeps its own: windows interleave, and one window's warning must never
// show another window's error.
struct SavedFileError
{
    int code = 0; // 0: nothing saved
    QString text;
    int fileCode = 0;
    QString fileText;

    bool isSet() const { return code != 0; }
    void save(const FileErrorState &error);
    void clear() { *this = SavedFileError(); }

    // The current context's saved error.
    static SavedFileError &ofCurrentContext();
};

} // namespace data
