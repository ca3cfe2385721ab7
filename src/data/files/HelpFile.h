#pragma once

#include "platform/files/Files.h"

namespace data {

// Popup help texts, one per application, procedure and control; a table of the
// popup-help file that its owner names.
struct HelpFileRecord : files::Record<HelpFileRecord>
{
    files::LongField IDNUMBER{this, "IDNUMBER"};
    files::CStringField APPLICATIONNAME{this, "APPLICATIONNAME", 100};
    files::CStringField PROCEDURENAME{this, "PROCEDURENAME", 100};
    files::CStringField CONTROLNAME{this, "CONTROLNAME", 100};
    files::ShortField QUICKHELP{this, "QUICKHELP"};
    files::MemoField HELPTEXT{this, "HELPTEXT", 5000};
    files::Key KEYIDNUMBER{this, "KEYIDNUMBER", {IDNUMBER}, files::NoCase | files::Opt};
    files::Key KEYHELP{this,
                       "KEYHELP",
                       {APPLICATIONNAME, PROCEDURENAME, CONTROLNAME},
                       files::Primary | files::NoCase | files::Opt};
};

extern files::File<HelpFileRecord> HelpFile;

} // namespace data
