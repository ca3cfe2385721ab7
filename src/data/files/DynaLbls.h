/*
 * Lays out one label definition and two keys over it. The members are in upper case but most
 * quoted names are mixed, as in LABELNAME and "LabelName", so a search for one spelling can miss
 * the other. Neither key is primary and both carry files::Dup, so a label name need not be unique.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Label definitions: printer, paper, label size, margins and print shift.
struct DynaLblsRecord : files::Record<DynaLblsRecord>
{
    files::StringField LABELNAME{this, "LabelName", 33};
    files::ByteField LABELTYPE{this, "LabelType"};
    files::StringField PAPERNAME{this, "PaperName", 20};
    files::DecimalField PAPERWIDTH{this, "PaperWidth", 5, 3};
    files::DecimalField PAPERHEIGHT{this, "PaperHeight", 5, 3};
    files::DecimalField LABELWIDTH{this, "LabelWidth", 5, 3};
    files::DecimalField LABELHEIGHT{this, "LabelHeight", 5, 3};
    files::DecimalField TOPMARGIN{this, "TopMargin", 5, 3};
    files::DecimalField LEFTMARGIN{this, "LeftMargin", 5, 3};
    files::StringField PRINTERNAME{this, "PrinterName", 30};
    files::DecimalField XPRINTADJ{this, "XPrintAdj", 5, 3};
    files::DecimalField YPRINTADJ{this, "YPrintAdj", 5, 3};
    files::Key LABELNAMEKEY{this, "LABELNAMEKEY", {LABELNAME}, files::Dup | files::NoCase};
    // Sorts by LABELTYPE before PAPERNAME: one paper name used under types 1 and 2 appears in two
    // separate runs.
    files::Key LABELTYPENAMEKEY{
        this, "LABELTYPENAMEKEY", {LABELTYPE, PAPERNAME}, files::Dup | files::NoCase};
};

extern files::File<DynaLblsRecord> DynaLbls;

} // namespace data
