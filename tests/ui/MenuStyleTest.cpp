/*
 * Checks the themes that MenuStyleClass gives for a style name, and what becomes of a style once
 * it is chosen. A table of names and expected colours runs through themeFor, with the theme's
 * numbers turned into QColor before they are compared. Separate tests cover the system look, the
 * AUTO names, the style sheet put on a menu bar and the name kept in the INI file. That last test
 * builds on IniFolderTest, because it writes and reads a real file.
 */
#include "IniFolderTest.h"
#include "QtPrinters.h"
#include "ui/MenuStyleClass.h"
#include "ui/WindowsColor.h"

#include <QMenu>
#include <QMenuBar>

using namespace ui;

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

QColor decoded(int64_t value)
{
    return WindowsColor::toQColor(value);
}

} // namespace

// One row of the table: a style name and the part of its theme that is compared. Fields of
// MenuTheme that are not listed here go unchecked by the table.
struct StyleCase
{
    const char *name;
    QColor menuBarLeft, underMouseLeft, selectionBarRight, border, textSelected;
    bool flat;
    int lineMode;
};

// GoogleTest finds this overload by the argument's type and prints the style name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const StyleCase &c, std::ostream *os)
{
    *os << c.name;
}

class MenuStyles : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(MenuStyles, NameGivesItsDecodedColours)
{
    const StyleCase &c = GetParam();
    // The table holds upper-case names and the lookup gets them in lower case, so each row also
    // proves that case does not matter.
    const MenuTheme t = MenuStyleClass::themeFor(QString::fromLatin1(c.name).toLower());
    EXPECT_EQ(decoded(t.menuBarNormalColorLeft), c.menuBarLeft);
    EXPECT_EQ(decoded(t.menuBarOverColorLeft), c.underMouseLeft);
    EXPECT_EQ(decoded(t.selectionBarColorRight), c.selectionBarRight);
    EXPECT_EQ(decoded(t.selectionBorderColor), c.border);
    EXPECT_EQ(decoded(t.textSelectedColor), c.textSelected);
    EXPECT_EQ(t.flat, c.flat);
    EXPECT_EQ(t.lineMode, c.lineMode);
}

// A default-made QColor is invalid and compares unequal to black, so "none" in a row demands a
// border number that decodes to no colour at all.
const QColor white = rgb(255, 255, 255), black = rgb(0, 0, 0), none;
const QColor menuGrey = rgb(240, 240, 240);

// The style name doubles as the test name, so it may hold only letters, digits and underscores.
// The rows ending in WHITE expect the same values as their base style, for example BABYBLUE and
// BABYBLUEWHITE; whatever sets them apart lies outside these fields.
INSTANTIATE_TEST_SUITE_P(
    Styles, MenuStyles,
    ::testing::Values(StyleCase{"VISTAAERO", white, rgb(51, 153, 255), rgb(185, 220, 255),
                                rgb(123, 189, 255), black, false, 5},
                      StyleCase{"VISTAAEROWHITE", white, rgb(51, 153, 255), rgb(185, 220, 255),
                                rgb(123, 189, 255), black, false, 5},
                      StyleCase{"WINDOWSCLASSIC", menuGrey, rgb(0, 0, 128), rgb(0, 0, 128), none,
                                white, false, 6},
                      StyleCase{"WINDOWSCLASSICLIGHT", menuGrey, rgb(62, 158, 255),
                                rgb(62, 158, 255), none, white, false, 6},
                      StyleCase{"WINDOWSCLASSICLIGHTWHITE", menuGrey, rgb(62, 158, 255),
                                rgb(62, 158, 255), none, white, false, 6},
                      StyleCase{"WINDOWS2K", menuGrey, rgb(192, 192, 192), rgb(192, 192, 192),
                                rgb(128, 128, 128), black, true, 0},
                      StyleCase{"VISTABLACK", rgb(208, 208, 208), rgb(208, 208, 208),
                                rgb(128, 128, 128), rgb(150, 150, 150), black, false, 5},
                      StyleCase{"BABYBLUE", rgb(247, 247, 247), rgb(190, 220, 252),
                                rgb(174, 210, 251), rgb(106, 181, 255), black, false, 5},
                      StyleCase{"BABYBLUEWHITE", rgb(247, 247, 247), rgb(190, 220, 252),
                                rgb(174, 210, 251), rgb(106, 181, 255), black, false, 5},
                      StyleCase{"XPLUNABLUE", white, rgb(221, 236, 254), rgb(129, 169, 226),
                                rgb(0, 0, 128), white, true, 4},
                      StyleCase{"XPLUNAGREEN", white, rgb(244, 247, 222), rgb(183, 198, 145),
                                rgb(150, 171, 92), white, true, 4},
                      StyleCase{"XPENERGYBLUE", white, rgb(189, 207, 255), rgb(0, 128, 192),
                                rgb(0, 128, 192), white, false, 4},
                      StyleCase{"VISTAENERGYBLUE", white, rgb(129, 169, 226), rgb(0, 128, 192),
                                rgb(0, 128, 192), white, false, 4},
                      StyleCase{"ENERGYBLUELIGHT", white, rgb(129, 169, 226), rgb(129, 169, 226),
                                rgb(0, 128, 192), white, false, 4},
                      StyleCase{"XPLUNABLUELIGHT", white, rgb(238, 245, 255), rgb(193, 213, 240),
                                rgb(0, 0, 128), black, false, 4},
                      StyleCase{"XPLUNAGREENLIGHT", white, rgb(247, 249, 227), rgb(204, 215, 176),
                                rgb(150, 171, 92), black, false, 4}),
    [](const ::testing::TestParamInfo<StyleCase> &info) { return std::string(info.param.name); });

TEST(MenuStyle, SystemLookForDefaultUnknownAndOffWithForcedTheme)
{
    const MenuTheme system = MenuStyleClass::systemLook();
    // The stored numbers are compared here, not the colours they decode to.
    EXPECT_EQ(system.menuBarNormalColorLeft, 0x8000001E);
    EXPECT_EQ(system.selectionBarColorLeft, 0x8000000D);
    EXPECT_EQ(system.textSelectedColor, 0x8000000E);
    EXPECT_EQ(MenuStyleClass::themeFor("DEFAULT"), system);
    // A name that is no style falls back to the system look, just as DEFAULT does.
    EXPECT_EQ(MenuStyleClass::themeFor("Listras"), system);
    EXPECT_EQ(MenuStyleClass::themeFor("XPLUNASILVER").selectionBorderColor, 0x80000011);

    // Without the constructor flag, "off" makes setStyle return false and leaves the style sheet
    // empty. With the flag, the same name succeeds and gives a sheet for the system look.
    MenuStyleClass off;
    EXPECT_FALSE(off.setStyle("off"));
    EXPECT_TRUE(off.styleSheet().isEmpty());
    MenuStyleClass forced(true);
    EXPECT_TRUE(forced.setStyle("OFF"));
    EXPECT_EQ(forced.theme(), system);
    EXPECT_FALSE(forced.styleSheet().isEmpty());
}

TEST(MenuStyle, AutoWithoutSystemThemesIsTheClassicLook)
{
    const MenuTheme classic = MenuStyleClass::themeFor("WINDOWSCLASSIC");
    // The second argument says whether system themes are available; without them the three AUTO
    // names, in any case, share one result.
    for (const char *name : {"AUTO", "autonobar", "AutoNoBarWhite"})
        EXPECT_EQ(MenuStyleClass::themeFor(name, false), classic) << name;
}

TEST(MenuStyle, AutoMixesTheActiveCaptionColour)
{
    // The active caption is navy (0, 0, 128) here.
    const MenuTheme t = MenuStyleClass::themeFor("AUTO", true);
    // Starting from white, red drops by 25.5 cut to 25, giving 230, and blue drops by 12.7 cut to
    // 12, giving 243.
    EXPECT_EQ(decoded(t.menuBarNormalColorLeft), rgb(230, 230, 243));  // 10 % towards navy
    EXPECT_EQ(decoded(t.menuBarNormalColorRight), rgb(128, 128, 192)); // 50 %
    // Starting from black, blue rises to 128 * 0.8 = 102.4, cut to 102, while red and green stay
    // 0.
    EXPECT_EQ(decoded(t.menuBarSelectedColorRight), rgb(0, 0, 102));   // black, 80 %
    EXPECT_TRUE(t.showImageBar);
    EXPECT_EQ(t.lineMode, 0);
    const MenuTheme white = MenuStyleClass::themeFor("AUTONOBARWHITE", true);
    EXPECT_EQ(white.itemNormalBkgndColor, 16777215);
    EXPECT_FALSE(white.showImageBar);
    EXPECT_EQ(white.lineMode, 1);
}

TEST(MenuStyle, StyleSheetPaintsTheMenuBar)
{
    MenuStyleClass style;
    ASSERT_TRUE(style.setStyle("VistaAero"));
    // #3399ff is rgb(51, 153, 255), the colour the table expects under the mouse for VISTAAERO.
    EXPECT_TRUE(style.styleSheet().contains("#3399ff"));

    QMenuBar bar;
    bar.addMenu("&Arquivo")->addAction("Sair");
    bar.resize(300, 24);
    style.setStyle("WINDOWSCLASSIC");
    style.applyTheme(&bar);
    EXPECT_EQ(bar.styleSheet(), style.styleSheet());
    const QImage image = bar.grab().toImage();
    // The bar is 300 pixels wide and holds one short menu, so x = 280 at half its height hits
    // empty bar background and not text.
    EXPECT_EQ(image.pixelColor(280, 12), menuGrey);
}

class MenuStyleFile : public IniFolderTest
{
};

TEST_F(MenuStyleFile, ChosenStyleIsKeptInMenuThemeIni)
{
    // Nothing has been saved in the fresh folder yet, and the answer is then "OFF".
    EXPECT_EQ(MenuStyleClass::savedStyleName(), "OFF");
    MenuStyleClass::saveStyleName("XPLUNABLUE");
    MenuStyleClass::saveStyleName("VISTAAERO");
    EXPECT_EQ(MenuStyleClass::savedStyleName(), "VISTAAERO");
    // Reading the file itself shows that the second save replaced the first name; savedStyleName
    // alone could not tell a replaced entry from an added one.
    QFile file(rt::IniLocations::resolve(MenuStyleClass::themeIni));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromLatin1(file.readAll()).contains("XPLUNABLUE"));
}
