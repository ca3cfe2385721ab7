#pragma once

#include "shell/run/RunEngine.h"

#include <QString>
#include <functional>
#include <vector>

namespace files {
class DataFile;
class View;
} // namespace files

namespace shell::run {

// What one process declares; the runner does the rest.
struct ProcessDeclaration
{
    // What a row's work asks for.
    enum class Step
    {
        Next,
        AddFailed,    // warning 14, the run ends at once
        DeleteFailed, // the cascade showed its warning; 31 "Delete", ends as completed
        PutFailed     // the same with "Put"
    };

    QString name;     // also the colours' and warnings' owner
    QString userText; // field 2
    std::vector<files::DataFile *> files;
    files::DataFile *primary = nullptr;
    files::DataFile *removeFirst = nullptr; // a work file emptied before the files open
    // Work files (WORK_6, WORK_3) live in a folder of the run's own, removed at its end,
    // unless the caller's run gave them one already.
    std::vector<files::DataFile *> workFiles;
    // Order, start values, filter and record check of the view.
    std::function<void(files::View &)> view;
    // A run-time index built under "Aviso"; returns the error text, empty when built.
    std::function<QString()> buildIndex;
    std::function<Step()> row;
    QString fileLabel; // named by warning 35
    bool countBytes = false;
    // Each tick reads until this much of the total's measure is taken (the exports pace
    // by 1000 bytes, with `countBytes`); 0: 25 rows a tick.
    qint64 quota = 0;
    int64_t barColor = 65280; // green on black, the write and update processes
    int64_t backColor = 0;
};

// The progress window of processes ticks this often (milliseconds).
inline int processTickInterval = 50;

} // namespace shell::run
