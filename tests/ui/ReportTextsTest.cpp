/*
 * Checks how the report texts are put together from built-in defaults, the caller's arguments and
 * an INI file. Tests that need overrides write them with rt::putIni first, since a load picks up
 * what the file holds at that moment, and then compare fields of the returned ReportTexts.
 * Expected texts with accented letters go through QString::fromUtf8, and a bar character separates
 * the button labels within one string.
 */
#include "ui/ReportTexts.h"
#include "IniFolderTest.h"

#include <QFile>

using namespace ui;

class ReportTextsTest : public IniFolderTest
{
protected:
    // Loads with the standard question and title and an empty user text, so a test names a file
    // only when the file itself is the subject.
    ReportTexts load(const QString &file = reportTextsIni)
    {
        return LoadReportTexts(reportPreviewQuestion, reportPreviewTitle, QString(), file);
    }
};

TEST_F(ReportTextsTest, WithoutTheFileEveryTextHasItsDefault)
{
    const ReportTexts t = load();
    EXPECT_EQ(t.askPrvwDialogText, QString::fromUtf8("Deseja uma PREVISÃO deste relatório ?"));
    EXPECT_EQ(t.askPrvwDialogTitle, QString::fromUtf8("Previsão"));
    // Splitting checks the number and order of the labels as well as their wording: three parts
    // for three buttons.
    EXPECT_EQ(t.buttonYesNoCancel.split('|'),
              QStringList({"&Sim", QString::fromUtf8("&Não"), "&Cancela"}));
    EXPECT_EQ(t.progWinTitlePrvw, QString::fromUtf8("Gerando Relatório"));
    EXPECT_EQ(t.progWinTitlePrnt, QString::fromUtf8("Imprimindo Relatório"));
    EXPECT_EQ(t.progWinPctText, "% Completados");
    // Empty because load() passes QString() as the default for this text.
    EXPECT_EQ(t.progWinUsrText, "");
    EXPECT_EQ(t.cancelAreYouSureTitle, QString::fromUtf8("Questão"));
    EXPECT_EQ(t.cancelAreYouSureText,
              QString::fromUtf8("Tem Certeza que deseja CANCELAR este Relatório ?"));
    EXPECT_EQ(
        t.cancelPrvwPartialText,
        QString::fromUtf8(
            "Cancelamento do Relatório Solicitado !||Deseja a Previsão do Relatório até aqui ?"));
    EXPECT_EQ(t.nothingToPrvwTitle, "NOTA...");
    EXPECT_EQ(t.nothingToPrvwText, QString::fromUtf8("Sem Previsão."));
    EXPECT_EQ(t.nothingToPrntText, "Nada a Imprimir.");
    EXPECT_EQ(t.buttonYesNo, QString::fromUtf8("&Sim|&Não"));
    EXPECT_EQ(t.buttonYesNoIgnore, QString::fromUtf8("&Sim|&Não|&Ignora"));
    EXPECT_EQ(t.buttonOk, "&Ok");
    EXPECT_EQ(t.asciiOutMasks, "Texto|*.TXT|Todos|*.*");
    EXPECT_EQ(t.dynLblErrText2, QString::fromUtf8("||Não suporta tipo de papel:"));
    // The long printer warning is kept up to its capacity.
    EXPECT_EQ(t.noDfltPrtrText.size(), 254);
    // Only the opening words are compared here; the size check above covers the length.
    EXPECT_TRUE(t.noDfltPrtrText.startsWith(
        QString::fromUtf8("Alerta:  Nenhum driver PADRÃO de impressora")));
    // Loading must leave the disk as it was: falling back to defaults does not create the file.
    EXPECT_FALSE(QFile::exists(rt::IniLocations::resolve(reportTextsIni))); // nothing written
}

TEST_F(ReportTextsTest, TheFileOverridesEachTextCutToItsCapacity)
{
    const QString section = QStringLiteral("DISPLAY STRINGS 2.0");
    rt::putIni(section, "ButtonYesNoCancel", QStringLiteral("&Yes|&No|&Cancel"), reportTextsIni);
    // Both long values exceed their field, and each field has its own limit: 80 characters are cut
    // to 63 here, and 150 to 127 in the next entry.
    rt::putIni(section, "ProgWinTitlePrvw", QString(80, 'x'), reportTextsIni);
    rt::putIni(section, "CancelPrvwPartialText", QString(150, 'y'), reportTextsIni);
    rt::putIni(section, "AskPrvwDialogText", QStringLiteral("Preview?"), reportTextsIni);
    const ReportTexts t = load();
    EXPECT_EQ(t.buttonYesNoCancel, "&Yes|&No|&Cancel");
    EXPECT_EQ(t.progWinTitlePrvw, QString(63, 'x'));
    EXPECT_EQ(t.cancelPrvwPartialText, QString(127, 'y'));
    EXPECT_EQ(t.askPrvwDialogText, "Preview?");
    EXPECT_EQ(t.askPrvwDialogTitle,
              QString::fromUtf8("Previsão")); // keys not in the file keep their default
}

TEST_F(ReportTextsTest, ArgumentsAreTheDefaultsOfTheirThreeTexts)
{
    // All three arguments differ from what load() passes, and this test puts nothing in the file,
    // so the values can come only from the call.
    const ReportTexts t = LoadReportTexts("Pergunta", QString::fromUtf8("Título"),
                                          QString::fromUtf8("Usuário"), reportTextsIni);
    EXPECT_EQ(t.askPrvwDialogText, "Pergunta");
    EXPECT_EQ(t.askPrvwDialogTitle, QString::fromUtf8("Título"));
    EXPECT_EQ(t.progWinUsrText, QString::fromUtf8("Usuário"));
}

TEST_F(ReportTextsTest, BlankFileNameReadsWinIni)
{
    // The override goes into WIN.INI alone, so the blank name must find it while the named file
    // still yields the default label.
    rt::putIni("DISPLAY STRINGS 2.0", "ButtonOk", QStringLiteral("&Fechar"), "WIN.INI");
    EXPECT_EQ(load("   ").buttonOk, "&Fechar");
    EXPECT_EQ(load("PRTTEXTS.INI   ").buttonOk, "&Ok"); // trailing blanks dropped
}

TEST_F(ReportTextsTest, EachRunGetsItsOwnTexts)
{
    ReportTexts first = load();
    // Changes only the local result; the second load must still give the default, so no edit
    // carries over between runs.
    first.buttonOk = "changed";
    EXPECT_EQ(load().buttonOk, "&Ok");
}
