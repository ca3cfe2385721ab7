#pragma once

#include "platform/rt/SystemRefusal.h"

#include <QString>
#include <optional>

namespace data {

// One of the five messages of the data-path manager, as data: what the box shows
// and which buttons it offers (codes 1 OK, 2 Yes, 4 No; the default by its code).
struct PathMessageBox
{
    int number = 0;
    QString text;
    QString caption;
    QString icon;
    int buttons = 0;
    int defaultButton = 0;

    static constexpr int ok = 1;
    static constexpr int yes = 2;
    static constexpr int no = 4;

    // Message 1 to 5; any other number has no message.
    static std::optional<PathMessageBox> byNumber(int number);
    // A data folder that is there but refused (itself or a folder above it): the folder
    // the system refused and its cause, with OK. It has no number.
    static PathMessageBox refusal(const QString &path, const rt::FolderCheck &check);

    // What the manager makes of the answer: message 1 is true when Yes was chosen,
    // every other message is false.
    bool outcome(int answer) const { return number == 1 && answer == yes; }

    // Message 2 ends the program.
    bool endsProgram() const { return number == 2; }
};

} // namespace data
