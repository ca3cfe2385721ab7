#pragma once

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QString>
#include <functional>

class QWidget;

namespace files {
class DataFile;
}

namespace win {

// What browses and forms need from the layers above the window framework: the
// numbered file warnings, the checked opening of their files, the transactional
// writes of the data layer, the user's rights and the help tips. The program
// installs the real ones at start-up; the defaults are plain (tests of the
// framework alone).
struct BrowseServices
{
    // Numbered file warning (14, 16, 18, 23, 24, 32, 33, 35, 36): answers a button code.
    std::function<QCoro::Task<int>(int number, QString text1, QString text2)> warning;
    // Takes a file for a procedure (opens it when this context's count is 0). False:
    // it could not be opened (already said); the procedure ends.
    std::function<QCoro::Task<bool>(files::DataFile &file)> take;
    std::function<void(files::DataFile &file)> release;
    // A change of the buffer's record: 0 stored, 1 not stored (warned), 2 changed by
    // another station (warned; the buffer holds that version).
    std::function<QCoro::Task<int>(files::DataFile &file)> update;
    // Delete of the buffer's record with its children: 0 deleted, 1 not.
    std::function<QCoro::Task<int>(files::DataFile &file)> erase;
    // Remembers the buffer's link keys before a form changes the record.
    std::function<void(files::DataFile &file)> saveLinkKeys;
    // The user's rights word for an access name (bit 0: may open).
    std::function<unsigned(const QString &accessName)> rights;
    // Shows the help tip of a control ("BUTTON", "LIST" … as kind) of a procedure.
    std::function<void(QWidget *control, const QString &kind, const QString &name,
                       const QString &procedure)>
        help;
    // The picture of a button from the program's icon folder (null when missing).
    std::function<QIcon(const QString &file)> icon;

    static BrowseServices &instance();
    static void restoreDefaults();
};

} // namespace win
