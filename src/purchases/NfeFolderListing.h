#pragma once

#include <QString>
#include <cstdint>

namespace purchases {

// What listing a folder of NF-e files did.
struct NfeListingResult
{
    enum Outcome
    {
        Listed,   // every new file is in XMLCAD and "XMLPASTA.INI" holds the folder
        NoFolder, // blank or missing: nothing listed, the INI left as it was
        AddFailed // an entry could not be added: the ones before stay, no INI
    };
    Outcome outcome = Listed;
    int added = 0;
    QString message; // for the user, when not Listed
};

// The list of NF-e files of the batch import (XMLCAD, which the caller holds open) and the
// folder shared by every station in "XMLPASTA.INI" of the data folder.
class NfeFolderListing
{
public:
    // Adds every "*.XML" file of the folder (any case; folders and empty files left out)
    // not listed yet, with no marks and listed `today`; entries already listed keep their
    // marks. Then the folder goes to "XMLPASTA.INI".
    static NfeListingResult listFolder(const QString &folder, int32_t today);

    // "XMLPASTA.INI" of the data folder, section "CamiminhoXML", key "Pasta".
    static QString iniFile();
    static QString storedFolder();
};

} // namespace purchases
