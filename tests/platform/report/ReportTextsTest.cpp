/*
 * Checks where the report texts come from: built-in defaults, the caller's own arguments and the
 * values of an INI file in the user folder. The loaded texts are shared state reached through
 * reportTexts(), so each test loads them before it reads them.
 */
#include "TempFolderTest.h"

#include "platform/report/ReportTexts.h"
#include "platform/rt/Ini.h"

using namespace report;

namespace {
class ReportTextsTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The old folder has to be read before it is replaced, because TearDown puts this value
        // back for the tests that follow.
        saved = rt::IniLocations::userFolder();
        rt::IniLocations::setUserFolder(folder());
    }
    void TearDown() override { rt::IniLocations::setUserFolder(saved); }
    QString saved;
};

void load()
{
    loadReportTexts(u"Deseja uma PREVISÃO deste relatório ?"_qs, u"Previsão"_qs, QString(),
                    u"PRTTEXTS.INI"_qs);
}
} // namespace

TEST_F(ReportTextsTest, DefaultsWithoutTheFile)
{
    load();
    const ReportTexts &t = reportTexts();
    EXPECT_EQ(t.askPrvwDialogText, u"Deseja uma PREVISÃO deste relatório ?"_qs);
    EXPECT_EQ(t.askPrvwDialogTitle, u"Previsão"_qs);
    EXPECT_EQ(t.buttonYesNoCancel, u"&Sim|&Não|&Cancela"_qs);
    EXPECT_EQ(t.progWinPctText, u"% Completados"_qs);
    EXPECT_EQ(t.nothingToPrvwText, u"Sem Previsão."_qs);
    EXPECT_EQ(
        t.cancelPrvwPartialText,
        u"Cancelamento do Relatório Solicitado !||Deseja a Previsão do Relatório até aqui ?"_qs);
    EXPECT_EQ(t.noDfltPrtrText.size(), 254);
    EXPECT_TRUE(t.noDfltPrtrText.startsWith(u"Alerta:  Nenhum driver PADRÃO"_qs));
    EXPECT_FALSE(QFile::exists(pathOf(u"PRTTEXTS.INI"_qs))); // nothing written
}

TEST_F(ReportTextsTest, ValuesFromTheFileCutToTheirCapacity)
{
    ASSERT_TRUE(rt::putIni(u"DISPLAY STRINGS 2.0"_qs, u"NothingToPrvwText"_qs,
                           u"Nada para mostrar."_qs, u"PRTTEXTS.INI"_qs));
    // A hundred characters go in and 63 come out: a value too long for its field is cut, not
    // rejected.
    ASSERT_TRUE(rt::putIni(u"DISPLAY STRINGS 2.0"_qs, u"ProgWinTitlePrvw"_qs, QString(100, u'x'),
                           u"PRTTEXTS.INI"_qs));
    load();
    EXPECT_EQ(reportTexts().nothingToPrvwText, u"Nada para mostrar."_qs);
    EXPECT_EQ(reportTexts().progWinTitlePrvw, QString(63, u'x'));
    // A key missing from the file keeps its default, even when its neighbours are set.
    EXPECT_EQ(reportTexts().buttonOk, u"&Ok"_qs);
}

TEST_F(ReportTextsTest, BlankNameReadsWinIni)
{
    ASSERT_TRUE(rt::putIni(u"DISPLAY STRINGS 2.0"_qs, u"ButtonOk"_qs, u"&Certo"_qs, u"WIN.INI"_qs));
    // A name made only of blanks counts as no name, so the button text comes from WIN.INI.
    loadReportTexts(u"?"_qs, u"T"_qs, u"usuário"_qs, u"   "_qs);
    EXPECT_EQ(reportTexts().buttonOk, u"&Certo"_qs);
    EXPECT_EQ(reportTexts().progWinUsrText, u"usuário"_qs);
    load(); // back to the defaults for the other tests
}
