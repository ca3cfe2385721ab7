#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// What the start-up checks before it trusts the folders it was given, each said in one box.
namespace shell {

// A data file that is there with no byte in it is no first install: taking it for one would
// make a new, empty database in its place. Named, with the way to start anew on purpose;
// one that holds something other than a database (a text in its place) is named with that
// cause, once; so is a journal of another account's unfinished write, which only its owner
// can undo. False when one was found (the program then ends).
QCoro::Task<bool> dataFilesUsable(const QString &dataFolder);

// The program's folder keeps the station's settings and search criteria: one this account
// may not write loses them without a word. Said once, naming the folder and the cause.
QCoro::Task<> tellUnwritableProgramFolder(const QString &programFolder);

} // namespace shell
