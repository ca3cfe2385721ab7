#pragma once

#include <QString>

namespace ui {

// The texts of the reports' own dialogs (preview question, progress window, cancel
// confirmation, partial preview, nothing-to-show notes), one per key of section
// "DISPLAY STRINGS 2.0".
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

// What every report passes.
inline const QString reportPreviewQuestion =
    QStringLiteral("Deseja uma PREVISÃO deste relatório ?");
inline const QString reportPreviewTitle = QStringLiteral("Previsão");
inline const QString reportTextsIni = QStringLiteral("PRTTEXTS.INI");

// Reads the texts for one report run; the first three arguments are the defaults of
// the preview question, its title and the progress window's user line. A blank file
// name reads "WIN.INI". Each value is cut to its text's capacity; nothing is written.
ReportTexts LoadReportTexts(const QString &previewQuestion, const QString &previewTitle,
                            const QString &userText, const QString &iniFile);

} // namespace ui
