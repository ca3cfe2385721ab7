/*
 * Keeps one process-wide set of dialog texts and fills it from an INI file. A builder makes a
 * complete set of defaults, and a table ties each INI key to the struct member it fills and to a
 * length limit. The shared set starts as those defaults, so it can be used before any load. A load
 * builds fresh defaults from its arguments, walks the table and overwrites the shared set in
 * place. A new text therefore needs a struct member, a default and a table row.
 */
#include "platform/report/ReportTexts.h"

#include "platform/rt/Ini.h"
#include "platform/rt/Text.h"

namespace report {

namespace {

// At 276 characters this is longer than the 254 its field holds, so both the initial set and a
// load store it shortened.
const QString noDefaultPrinterText = QStringLiteral(
    "Alerta:  Nenhum driver PADRÃO de impressora localizado !||A Impressão pode não ocorrer "
    "corretamente (ou nada a imprimir)|sem uma impressora padrão definida.||Use o PAINEL DE "
    "CONTROLE (IMPRESSORAS) para definir uma|impressora como Padrão.||Continua com o relaório "
    "mesmo assim ?");

// One row of the load table. The member pointer lets a single loop read the default from one
// ReportTexts and write the result to another.
struct Key
{
    const char *name;
    QString ReportTexts::*field;
    // Counted in QString's UTF-16 units, not bytes: an "ã" written as one character takes one
    // place.
    int capacity;
};

// Only the preview question, its title and the user line vary by caller. Nothing is cut here, so
// whoever stores the result applies the limits.
ReportTexts defaults(const QString &question, const QString &title, const QString &userText)
{
    ReportTexts t;
    t.progWinTitlePrvw = QStringLiteral("Gerando Relatório");
    t.progWinTitlePrnt = QStringLiteral("Imprimindo Relatório");
    t.progWinPctText = QStringLiteral("% Completados");
    t.progWinRecText = QStringLiteral("Registros Lidos");
    t.progWinUsrText = userText;
    t.printerDlgTitle = QStringLiteral("Destino do Relatório");
    t.askPrvwDialogTitle = title;
    t.askPrvwDialogText = question;
    t.cancelAreYouSureTitle = QStringLiteral("Questão");
    t.cancelAreYouSureText = QStringLiteral("Tem Certeza que deseja CANCELAR este Relatório ?");
    t.cancelPrvwPartialTitle = QStringLiteral("Questão");
    t.cancelPrvwPartialText = QStringLiteral(
        "Cancelamento do Relatório Solicitado !||Deseja a Previsão do Relatório até aqui ?");
    t.noDfltPrtrTitle = QStringLiteral("ALERTA!");
    t.noDfltPrtrText = noDefaultPrinterText;
    t.nothingToPrvwTitle = QStringLiteral("NOTA...");
    t.nothingToPrvwText = QStringLiteral("Sem Previsão.");
    t.nothingToPrntTitle = QStringLiteral("NOTA...");
    t.nothingToPrntText = QStringLiteral("Nada a Imprimir.");
    t.asciiOutTitle = QStringLiteral("Salva em qual arquivo ?");
    t.asciiOutMasks = QStringLiteral("Texto|*.TXT|Todos|*.*");
    t.dynLblErrTitle = QStringLiteral("Problema !");
    t.dynLblErrText1 = QStringLiteral("Desculpe !||");
    t.dynLblErrText2 = QStringLiteral("||Não suporta tipo de papel:");
    t.buttonYesNoCancel = QStringLiteral("&Sim|&Não|&Cancela");
    t.buttonYesNo = QStringLiteral("&Sim|&Não");
    t.buttonYes = QStringLiteral("&Sim");
    t.buttonYesNoIgnore = QStringLiteral("&Sim|&Não|&Ignora");
    t.buttonOk = QStringLiteral("&Ok");
    return t;
}

// In the order they are read, with the number of characters each holds.
const Key keys[] = {
    {"ProgWinTitlePrvw", &ReportTexts::progWinTitlePrvw, 63},
    {"ProgWinTitlePrnt", &ReportTexts::progWinTitlePrnt, 63},
    {"ProgWinPctText", &ReportTexts::progWinPctText, 63},
    {"ProgWinRecText", &ReportTexts::progWinRecText, 63},
    {"ProgWinUsrText", &ReportTexts::progWinUsrText, 63},
    {"PrinterDlgTitle", &ReportTexts::printerDlgTitle, 63},
    {"AskPrvwDialogTitle", &ReportTexts::askPrvwDialogTitle, 63},
    {"AskPrvwDialogText", &ReportTexts::askPrvwDialogText, 63},
    {"CancelAreYouSureTitle", &ReportTexts::cancelAreYouSureTitle, 63},
    {"CancelAreYouSureText", &ReportTexts::cancelAreYouSureText, 63},
    {"CancelPrvwPartialTitle", &ReportTexts::cancelPrvwPartialTitle, 63},
    {"CancelPrvwPartialText", &ReportTexts::cancelPrvwPartialText, 127},
    {"NoDfltPrtrTitle", &ReportTexts::noDfltPrtrTitle, 63},
    {"NoDfltPrtrText", &ReportTexts::noDfltPrtrText, 254},
    {"NothingToPrvwTitle", &ReportTexts::nothingToPrvwTitle, 63},
    {"NothingToPrvwText", &ReportTexts::nothingToPrvwText, 63},
    {"NothingToPrntTitle", &ReportTexts::nothingToPrntTitle, 63},
    {"NothingToPrntText", &ReportTexts::nothingToPrntText, 63},
    {"AsciiOutTitle", &ReportTexts::asciiOutTitle, 63},
    {"AsciiOutMasks", &ReportTexts::asciiOutMasks, 63},
    {"DynLblErrTitle", &ReportTexts::dynLblErrTitle, 63},
    {"DynLblErrText1", &ReportTexts::dynLblErrText1, 63},
    {"DynLblErrText2", &ReportTexts::dynLblErrText2, 63},
    {"ButtonYesNoCancel", &ReportTexts::buttonYesNoCancel, 63},
    {"ButtonYesNo", &ReportTexts::buttonYesNo, 63},
    {"ButtonYes", &ReportTexts::buttonYes, 63},
    {"ButtonYesNoIgnore", &ReportTexts::buttonYesNoIgnore, 63},
    {"ButtonOk", &ReportTexts::buttonOk, 63},
};

} // namespace

// Hands out the shared object itself, not a copy: a reference kept by a caller shows the new texts
// after a later load, and writing through it changes them for everyone.
ReportTexts &reportTexts()
{
    static ReportTexts texts = [] {
        ReportTexts t = defaults(QStringLiteral("Deseja uma PREVISÃO deste relatório ?"),
                                 QStringLiteral("Previsão"), QString());
        // The limit from the table, applied by hand because no load has run yet. The other
        // defaults used here already fit theirs.
        t.noDfltPrtrText.truncate(254);
        return t;
    }();
    return texts;
}

void loadReportTexts(const QString &previewQuestion, const QString &previewTitle,
                     const QString &userText, const QString &iniFile)
{
    // The cut comes before the blank test, so a name whose first 62 characters are blanks also
    // ends up as WIN.INI.
    QString file = rt::clip(iniFile).left(62);
    if (file.trimmed().isEmpty())
        file = QStringLiteral("WIN.INI");
    // Built from the arguments rather than from the current texts, so values from an earlier load
    // do not become the defaults of this one.
    const ReportTexts fallback = defaults(previewQuestion, previewTitle, userText);
    const QString section = QStringLiteral("DISPLAY STRINGS 2.0");
    ReportTexts &texts = reportTexts();
    for (const Key &key : keys) {
        QString value = rt::getIni(section, QLatin1String(key.name), fallback.*key.field, file);
        // The limit applies to defaults as well as to values from the file: a preview question of
        // 70 characters is stored as its first 63.
        texts.*key.field = value.left(key.capacity);
    }
}

} // namespace report
