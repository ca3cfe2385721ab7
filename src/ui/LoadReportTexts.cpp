/*
 * Builds the set of texts a report shows while it runs: progress window, dialogs, warnings and
 * button captions. The INI file name is settled first; each text is then looked up by its key in
 * one section of that file, with a default to fall back on, and cut to a fixed length. Nothing is
 * kept here between calls, so each load asks for every key again.
 */
#include "platform/rt/Ini.h"
#include "ui/ReportTexts.h"

namespace ui {

namespace {

const QString section = QStringLiteral("DISPLAY STRINGS 2.0");

const QString noDefaultPrinter = QStringLiteral(
    "Alerta:  Nenhum driver PADRÃO de impressora localizado !||A Impressão pode não ocorrer "
    "corretamente (ou nada a imprimir)|sem uma impressora padrão definida.||Use o PAINEL DE "
    "CONTROLE (IMPRESSORAS) para definir uma|impressora como Padrão.||Continua com o relaório "
    "mesmo assim ?");

// A name of 70 characters comes back as its first 62.
QString settledFileName(const QString &iniFile)
{
    QString name = iniFile;
    // On an empty name endsWith() answers false, so a name of spaces only ends the loop as an
    // empty one.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    name = name.left(62);
    // trimmed() serves only the test for a blank name: "  A.INI" keeps its two leading spaces.
    return name.trimmed().isEmpty() ? QStringLiteral("WIN.INI") : name;
}

} // namespace

ReportTexts LoadReportTexts(const QString &previewQuestion, const QString &previewTitle,
                            const QString &userText, const QString &iniFile)
{
    const QString file = settledFileName(iniFile);
    // The cut applies to whatever getIni() answers, so a default is shortened like a text from the
    // file: a user text of 80 characters ends as its first 63.
    auto read = [&file](const char *key, const QString &fallback, int capacity = 63) {
        return rt::getIni(section, QLatin1String(key), fallback, file).left(capacity);
    };
    ReportTexts t;
    t.progWinTitlePrvw = read("ProgWinTitlePrvw", QStringLiteral("Gerando Relatório"));
    t.progWinTitlePrnt = read("ProgWinTitlePrnt", QStringLiteral("Imprimindo Relatório"));
    t.progWinPctText = read("ProgWinPctText", QStringLiteral("% Completados"));
    t.progWinRecText = read("ProgWinRecText", QStringLiteral("Registros Lidos"));
    // This text and the two for the preview question take their defaults from the caller; the
    // other defaults are fixed here.
    t.progWinUsrText = read("ProgWinUsrText", userText);
    t.printerDlgTitle = read("PrinterDlgTitle", QStringLiteral("Destino do Relatório"));
    t.askPrvwDialogTitle = read("AskPrvwDialogTitle", previewTitle);
    t.askPrvwDialogText = read("AskPrvwDialogText", previewQuestion);
    t.cancelAreYouSureTitle = read("CancelAreYouSureTitle", QStringLiteral("Questão"));
    t.cancelAreYouSureText = read(
        "CancelAreYouSureText", QStringLiteral("Tem Certeza que deseja CANCELAR este Relatório ?"));
    t.cancelPrvwPartialTitle = read("CancelPrvwPartialTitle", QStringLiteral("Questão"));
    // The default is 81 characters long, and the usual limit of 63 would cut it within its
    // question.
    t.cancelPrvwPartialText =
        read("CancelPrvwPartialText",
             QStringLiteral("Cancelamento do Relatório Solicitado !||Deseja a Previsão do "
                            "Relatório até aqui ?"),
             127);
    t.noDfltPrtrTitle = read("NoDfltPrtrTitle", QStringLiteral("ALERTA!"));
    t.noDfltPrtrText = read("NoDfltPrtrText", noDefaultPrinter, 254);
    t.nothingToPrvwTitle = read("NothingToPrvwTitle", QStringLiteral("NOTA..."));
    t.nothingToPrvwText = read("NothingToPrvwText", QStringLiteral("Sem Previsão."));
    t.nothingToPrntTitle = read("NothingToPrntTitle", QStringLiteral("NOTA..."));
    t.nothingToPrntText = read("NothingToPrntText", QStringLiteral("Nada a Imprimir."));
    t.asciiOutTitle = read("AsciiOutTitle", QStringLiteral("Salva em qual arquivo ?"));
    t.asciiOutMasks = read("AsciiOutMasks", QStringLiteral("Texto|*.TXT|Todos|*.*"));
    t.dynLblErrTitle = read("DynLblErrTitle", QStringLiteral("Problema !"));
    t.dynLblErrText1 = read("DynLblErrText1", QStringLiteral("Desculpe !||"));
    t.dynLblErrText2 = read("DynLblErrText2", QStringLiteral("||Não suporta tipo de papel:"));
    t.buttonYesNoCancel = read("ButtonYesNoCancel", QStringLiteral("&Sim|&Não|&Cancela"));
    t.buttonYesNo = read("ButtonYesNo", QStringLiteral("&Sim|&Não"));
    t.buttonYes = read("ButtonYes", QStringLiteral("&Sim"));
    t.buttonYesNoIgnore = read("ButtonYesNoIgnore", QStringLiteral("&Sim|&Não|&Ignora"));
    t.buttonOk = read("ButtonOk", QStringLiteral("&Ok"));
    return t;
}

} // namespace ui
