#pragma once

#include "platform/files/Files.h"

namespace data {

// The dates on which something was posted; the greatest is the last posting date.
struct LastlancRecord : files::Record<LastlancRecord>
{
    files::LongField ULTIMAATUALIZACAO{this, "ULTIMAATUALIZACAO"};
    files::ByteField EMITIUREDUCAOZ{this, "EMITIUREDUCAOZ"};
    files::Key CHAVEULTIMAATUALIZACAO{this,
                                      "CHAVEULTIMAATUALIZACAO",
                                      {ULTIMAATUALIZACAO},
                                      files::Dup | files::Opt | files::NoCase};
};

extern files::File<LastlancRecord> LASTLANC;

} // namespace data
