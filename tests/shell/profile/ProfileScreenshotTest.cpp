/*
 * Saves pictures of the profile browse and of each of the three pages of its form. One filled
 * record is stored first, so that the windows show realistic texts, and the form is then opened
 * from the browse with Change. Without the folder variable the test skips itself before it stores
 * anything.
 */
#include "ProfileFixture.h"

#include "data/files/USUARIO.h"

#include <QDir>
#include <QTabWidget>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
using ProfileScreenshot = ProfileFixture;

TEST_F(ProfileScreenshot, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addProfile([](data::UsuarioRecord &u) {
        u.USUARIOEMPRESA = "Indústria de Trevos do Vale Verde Ltda";
        u.USUARIOENDERECO = "Avenida das Indústrias, 2000";
        u.USUARIOBAIRRO = "CIC";
        u.USUARIOCIDADE = "Curitiba";
        u.USUARIOESTADO = "PR";
        u.USUARIOCEP = "81450000";
        u.EMAIL = "almoxarifado@trevos.com.br";
        u.USUARIOEMPRRESU = "TREVOS";
        u.USUARIOCGC = "11.222.333/0001-81";
        u.USUARIOTELS = "(41) 3333-4444";
        u.EMITE_ZEBRAS = 1;
        u.PREVISAOORCAMENTO = 1;
    });
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    EXPECT_TRUE(browse->window()->grab().save(QDir(dir).filePath(u"ProfileBrowse.png"_qs)));
    ASSERT_TRUE(h.click(u"?Change"_qs));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    // The pages count from 0 but the pictures from 1, so page 0 becomes ProfileForm1.png.
    for (int tab = 0; tab < 3; ++tab) {
        form->sheet()->setCurrentIndex(tab);
        // Gives the newly chosen page time to be laid out and painted before it is grabbed.
        h.settle(200);
        EXPECT_TRUE(
            form->window()->grab().save(QDir(dir).filePath(u"ProfileForm%1.png"_qs.arg(tab + 1))));
    }
}
