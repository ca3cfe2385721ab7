#pragma once

#include <QString>

namespace audit {

// Windows colour values (0x00BBGGRR) of the field lists.
namespace InspectColour {
constexpr int red = 255;
constexpr int white = 16777215;
constexpr int navy = 8388608;
} // namespace InspectColour

// One row of a field list: a field (or memo) of an audited record, its value in the
// entry and, when it changed, its earlier value.
struct InspectRow
{
    static constexpr int labelSize = 40;
    static constexpr int valueSize = 120;

    QString nombre; // the label, at most 40 characters
    int nfore = InspectColour::navy;
    int nback = InspectColour::white;
    int sfore = InspectColour::white;
    int sback = InspectColour::navy;
    QString cont; // the entry's value, formatted
    QString o;    // the earlier value, only on a changed row
    QString m;    // the picture (field rows)
    bool isMemo = false;
    int memoNumber = 0; // numbered by the caller

    bool highlighted() const { return nfore == InspectColour::red; }
    void highlight(bool changed)
    {
        nfore = changed ? InspectColour::red : InspectColour::navy;
        nback = InspectColour::white;
        sfore = InspectColour::white;
        sback = changed ? InspectColour::red : InspectColour::navy;
    }
};

} // namespace audit
