#pragma once

#include <QString>

namespace report {

// The texts of the report dialogs (preview question, progress window, cancel
// questions, the notes that there is nothing to show), read from the section
// "DISPLAY STRINGS 2.0" of an INI file with Portuguese defaults. Process-wide.
struct ReportTexts
{
    QString progWinTitlePrvw;
    QString progWinTitlePrnt;
    QString progWinPctText;
    QString progWinRecText;
    QString progWinUsrText;
    QString printerDlgTitle;
    QString askPrvwDialogTitle;
    QString askPrvwDialogText;
    QString cancelAreYouSureTitle;
    QString cancelAreYouSureText;
    QString cancelPrvwPartialTitle;
    QString cancelPrvwPartialText;
    QString noDfltPrtrTitle;
    QString noDfltPrtrText;
    QString nothingToPrvwTitle;
    QString nothingToPrvwText;
    QString nothingToPrntTitle;
    QString nothingToPrntText;
    QString asciiOutTitle;
    QString asciiOutMasks;
    QString dynLblErrTitle;
    QString dynLblErrText1;
    QString dynLblErrText2;
    QString buttonYesNoCancel;
    QString buttonYesNo;
    QString buttonYes;
    QString buttonYesNoIgnore;
    QString buttonOk;
};

// The texts as last loaded (the defaults before any load).
ReportTexts &reportTexts();

// Reads every text from `iniFile` (trailing blanks off, cut to 62 characters; a
// blank name reads "WIN.INI"); the three arguments are the defaults of the
// preview question, its title and the progress window's user line. Writes nothing.
void loadReportTexts(const QString &previewQuestion, const QString &previewTitle,
                     const QString &userText, const QString &iniFile);

} // namespace report
