#pragma once

#include "platform/files/Files.h"

namespace data {

// Stored layout of each popup help text, one row per control; a table of the
// popup-help file that its owner names.
struct QuickHelpFileRecord : files::Record<QuickHelpFileRecord>
{
    files::LongField IDNUMBER{this, "IDNUMBER"};
    files::CStringField FONTNAME{this, "FONTNAME", 20};
    files::LongField FONTCOLOR{this, "FONTCOLOR"};
    files::LongField FONTSTYLE{this, "FONTSTYLE"};
    files::ShortField FONTSIZE{this, "FONTSIZE"};
    files::ShortField XPOS{this, "XPOS"};
    files::ShortField YPOS{this, "YPOS"};
    files::ShortField WIDTH{this, "WIDTH"};
    files::ShortField HEIGHT{this, "HEIGHT"};
    files::ShortField CREATETYPE{this, "CREATETYPE"};
    files::LongField COLOR{this, "COLOR"};
    files::LongField FILL{this, "FILL"};
    files::ByteField CENTER{this, "CENTER"};
    files::CStringField HELPTEXT{this, "HELPTEXT", 200};
    files::Key KEYIDNUMBER{
        this, "KEYIDNUMBER", {IDNUMBER}, files::Dup | files::NoCase | files::Opt};
};

extern files::File<QuickHelpFileRecord> QuickHelpFile;

} // namespace data
