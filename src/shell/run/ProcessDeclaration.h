#pragma once

#include "shell/run/RunEngine.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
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
        PutFailed,    // the same with "Put"
        WriteFailed,  // the row's own write failed: the slice rolls back, answer 2
        Hold,         // the row is not done: `resume` decides what follows
        // The row undid its own writes: the rows before it commit, the run ends at once
        // and `failureText` is shown as a plain message; answer 2.
        RowFailed
    };

    QString name; // also the colours' and warnings' owner
    QString title = QStringLiteral("Processando Registros");
    QString userText;  // field 2
    QString userText2; // field 3, empty unless a caller says more (what its Cancela does)
    std::vector<files::DataFile *> files;
    files::DataFile *primary = nullptr;
    files::DataFile *removeFirst = nullptr; // a work file emptied before the files open
    // Work files (WORK_6, WORK_3) live in a folder of the run's own, removed at its end,
    // unless the caller's run gave them one already.
    std::vector<files::DataFile *> workFiles;
    // Order, start values, filter and record check of the view.
    std::function<void(files::View &)> view;
    // Given the view's rows, what the run reads instead (a file read in a run-time index's
    // order, say). Empty: the view's rows.
    std::function<std::unique_ptr<RowSource>(RowSource &viewRows)> rows;
    // A run-time index built under "Aviso"; returns the error text, empty when built.
    std::function<QString()> buildIndex;
    QString indexText; // the index window's second line; empty: the ESC hint
    std::function<Step()> row;
    // After a held row, between slices: true runs the row again, false stops the run.
    std::function<QCoro::Task<bool>()> resume;
    // Once the progress window has closed: how the run ended.
    std::function<void(const RunEngine &)> ended;
    QString fileLabel; // named by warning 35
    // Each slice's writes in one short transaction over these files, so other stations
    // write between slices; empty: the rows write on their own.
    std::vector<files::DataFile *> sliceFiles;
    // A read error ends the run as a failure (slice rolled back, no "Processo
    // Completado", answer 2) instead of as at the end of the rows.
    bool readErrorFails = false;
    bool countBytes = false;
    // Each tick reads until this much of the total's measure is taken (the exports pace
    // by 1000 bytes, with `countBytes`); 0: 25 rows a tick.
    qint64 quota = 0;
    // With countBytes: what one row counts, in place of its record's size.
    std::function<qint64()> rowBytes;
    // What the per cent counts against, in place of the primary file's records or bytes.
    std::function<qint64()> total;
    // Milliseconds between slices; 0 takes processTickInterval.
    int tickInterval = 0;
    // A slice goes on taking batches (25 rows, or the quota) while it has lasted less than
    // this many milliseconds; 0: one batch a slice.
    int sliceMillis = 0;
    // The message of a RowFailed row (or of a refused slice); empty: the file error.
    std::function<QString()> failureText;
    // Before each slice, outside its transaction: false ends the run as a RowFailed row.
    std::function<bool()> beforeSlice;
    // Inside each slice's transaction, just before its commit: false rolls the slice back
    // and ends the run as a RowFailed row (a run that lost its room meanwhile).
    std::function<bool()> beforeCommit;
};

// The progress window of processes ticks this often (milliseconds).
inline int processTickInterval = 50;

} // namespace shell::run
