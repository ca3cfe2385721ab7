#pragma once

#include <QString>
#include <vector>

namespace files {
class DataFile;
class View;
} // namespace files

namespace labels {

// What each of the six label reports declares to the runner: its file, order and
// filter, the files it opens, whether the printer's typeface applies and its PDF.
struct LabelReport
{
    int number = 1; // PrintDynaLabels_<number>, the layout of labelLayout()
    QString name;   // procedure, print job and PDF subject
    files::DataFile *primary = nullptr;
    const char *key = nullptr; // nullptr: file order
    QString filter;
    // Not null: the name field the range Cliente1..Cliente2 is over, in the order of `key`.
    const char *nameField = nullptr;
    std::vector<files::DataFile *> files;
    bool typeface = true;
    bool sender = false; // its own right, the profile GLO:Copias times, bytes progress
    QString pdfFile;
    QString labelsOf; // "produtos": what the labels are of, in the width warning

    // The view's order and filter (the names bound by the run), a name range as its
    // bounds came (typed, or picked in the lookup).
    void setUp(files::View &view) const;
};

const LabelReport &labelReport(int number); // 1 to 6

} // namespace labels
