/*
 * Turns a style name into a set of menu colours and flags, and that set into a Qt style sheet for
 * a menu bar. A theme starts as the system look and is then overwritten by a fixed palette or by
 * mixed colours. setStyle() stores the theme and whether styling is on; styleSheet() and
 * applyTheme() only read that state, so setStyle() has to come first, and applyTheme() again after
 * each change. The name can be kept in an INI file, apart from any object's state.
 */
#include "ui/MenuStyleClass.h"

#include "platform/rt/Ini.h"
#include "ui/WindowsColor.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace ui {

namespace {

// The result names a system colour instead of holding its red, green and blue. It needs 64 bits:
// 80000000h plus an index is too large for a signed 32-bit number, and must stay distinct from -1,
// which means no colour.
constexpr int64_t sys(int n)
{
    return WindowsColor::systemBase + n;
}

constexpr int64_t white = 16777215;
constexpr int64_t black = 0;

// X + p % of (Y - X) per channel; -1 on one side gives the other.
int64_t mix(int64_t x, int64_t y, int percent)
{
    // Both tests come before the conversion, since -1 is no colour to take channels from. With -1
    // on both sides the answer is -1 as well.
    if (x == -1)
        return y;
    if (y == -1)
        return x;
    const QColor a = WindowsColor::toQColor(x), b = WindowsColor::toQColor(y);
    // Above 100 the mix would overshoot the second colour; there is no lower limit, so callers
    // pass 0 or more.
    const int p = std::min(percent, 100);
    // Multiplying before dividing keeps small shares in whole numbers: from 217 to 0 at 5 % is 217
    // + (-1085 / 100) = 207, where dividing first would lose the change altogether.
    auto channel = [p](int from, int to) { return from + p * (to - from) / 100; };
    return WindowsColor::fromQColor(QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                                           channel(a.blue(), b.blue())));
}

// In a vertical gradient left is the top colour and right the bottom one.
struct Gradient
{
    int64_t left, right;
};

// Sets every field of the theme, so nothing of the system look shows through. The first three
// gradients are the bar item under the mouse, the opened bar item and the selected line of a menu,
// in that order; swapping them compiles without complaint.
void setLuna(MenuTheme &t, Gradient over, Gradient opened, Gradient bar, int64_t border,
             Gradient image, int64_t textSelected, bool flat, bool imageBar, int lineMode)
{
    t.menuBarNormalColorLeft = white;
    t.menuBarNormalColorRight = 16115425;
    t.itemNormalBkgndColor = 15790320;
    t.textNormalColor = black;
    t.selectionBarVerticalGradient = true;
    t.embossed = true;
    t.menuBarOverColorLeft = over.left;
    t.menuBarOverColorRight = over.right;
    t.menuBarSelectedColorLeft = opened.left;
    t.menuBarSelectedColorRight = opened.right;
    t.selectionBarColorLeft = bar.left;
    t.selectionBarColorRight = bar.right;
    t.selectionBorderColor = border;
    t.imageBkgndColorLeft = image.left;
    t.imageBkgndColorRight = image.right;
    t.textSelectedColor = t.textOverColor = textSelected;
    t.flat = flat;
    t.showImageBar = imageBar;
    t.lineMode = lineMode;
}

// One accent serves the bar items and the selected line alike, and equal left and right colours
// make each gradient a plain fill. With red in the low byte, accent 8388608 (800000h) is the dark
// blue #000080.
void setClassic(MenuTheme &t, int64_t accent, int64_t background)
{
    t.menuBarNormalColorLeft = t.menuBarNormalColorRight = 15790320;
    t.menuBarOverColorLeft = t.menuBarOverColorRight = accent;
    t.menuBarSelectedColorLeft = t.menuBarSelectedColorRight = accent;
    t.selectionBarColorLeft = t.selectionBarColorRight = accent;
    // No border colour: styleSheet() writes "transparent" for it, so the border still takes its
    // pixel.
    t.selectionBorderColor = -1;
    t.imageBkgndColorLeft = t.imageBkgndColorRight = t.itemNormalBkgndColor = background;
    t.textNormalColor = black;
    t.textSelectedColor = t.textOverColor = white;
    t.selectionBarVerticalGradient = true;
    t.flat = false;
    t.showImageBar = false;
    t.embossed = true;
    t.lineMode = 6;
}

// Leaves itemNormalBkgndColor alone, so the theme must already hold the system look. The mixed
// colours are worked out here once and no longer refer to the caption colour; if that changes, the
// theme has to be built again.
void setAuto(MenuTheme &t, bool imageBar)
{
    const int64_t c = sys(2), w = white, k = black;
    t.embossed = true;
    t.flat = false;
    t.showImageBar = imageBar;
    if (imageBar) {
        // Two steps: 15 % of the way from white to the caption colour, then 5 % towards black. A
        // caption channel of 0 gives 255 - 38 = 217, then 217 - 10 = 207.
        t.imageBkgndColorLeft = mix(mix(w, c, 15), k, 5);
        t.imageBkgndColorRight = mix(w, c, 70);
        t.lineMode = 0;
    } else {
        t.imageBkgndColorLeft = t.imageBkgndColorRight = sys(4);
        t.lineMode = 1;
    }
    t.selectionBarVerticalGradient = true;
    t.menuBarNormalColorLeft = mix(w, c, 10);
    t.menuBarNormalColorRight = mix(w, c, 50);
    t.menuBarSelectedColorLeft = mix(w, c, 10);
    // Mixed from black, not white, so the lower end of an opened item is darker than the caption:
    // a channel of 200 becomes 160.
    t.menuBarSelectedColorRight = mix(k, c, 80);
    t.menuBarOverColorLeft = mix(w, c, 20);
    t.menuBarOverColorRight = mix(w, c, 70);
    t.selectionBorderColor = mix(w, c, 50);
    t.selectionBarColorLeft = mix(w, c, 10);
    t.selectionBarColorRight = mix(w, c, 50);
    t.textNormalColor = t.textSelectedColor = t.textOverColor = sys(7);
}

// A colour that is not valid becomes "transparent", so the sheet always gets a word Qt can parse.
QString css(int64_t color)
{
    const QColor c = WindowsColor::toQColor(color);
    return c.isValid() ? c.name() : QStringLiteral("transparent");
}

// The end point alone sets the direction: (0, 1) runs down, (1, 0) runs across. White to 16115425,
// not vertical, ends as "x2:1, y2:0, stop:0 #ffffff, stop:1 #e1e6f5".
QString gradient(int64_t left, int64_t right, bool vertical)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, stop:1 %4)")
        .arg(vertical ? 0 : 1)
        .arg(vertical ? 1 : 0)
        .arg(css(left), css(right));
}

} // namespace

// Fills in every field, which lets themeFor() return it as it is for a name it does not know and
// lets setAuto() leave a field out.
MenuTheme MenuStyleClass::systemLook()
{
    MenuTheme t;
    t.menuBarNormalColorLeft = t.menuBarNormalColorRight = sys(30);
    t.menuBarOverColorLeft = t.menuBarOverColorRight = sys(13);
    t.menuBarSelectedColorLeft = t.menuBarSelectedColorRight = sys(13);
    t.selectionBarColorLeft = t.selectionBarColorRight = sys(13);
    t.selectionBorderColor = sys(13);
    t.imageBkgndColorLeft = t.imageBkgndColorRight = t.itemNormalBkgndColor = sys(4);
    t.textNormalColor = sys(7);
    t.textSelectedColor = t.textOverColor = sys(14);
    t.selectionBarVerticalGradient = true;
    t.flat = false;
    t.showImageBar = false;
    t.embossed = true;
    t.lineMode = 6;
    return t;
}

MenuTheme MenuStyleClass::themeFor(const QString &styleName, bool systemThemes)
{
    QString name = styleName.trimmed().toUpper();
    MenuTheme t = systemLook();
    if (name == "AUTO" || name == "AUTONOBAR" || name == "AUTONOBARWHITE") {
        if (!systemThemes) {
            // Only the name changes here; the palette is set by the comparisons below, which is
            // why this branch does not return.
            name = QStringLiteral("WINDOWSCLASSIC");
        } else {
            // Of the three names only "AUTO" has the image bar. The white background has to follow
            // this call, which sets the image colours itself.
            setAuto(t, name == "AUTO");
            if (name == "AUTONOBARWHITE")
                t.imageBkgndColorLeft = t.imageBkgndColorRight = t.itemNormalBkgndColor = white;
            return t;
        }
    }
    if (name == "WINDOWSCLASSIC")
        setClassic(t, 8388608, 15790320);
    else if (name == "WINDOWSCLASSICLIGHT")
        setClassic(t, 16752190, 15790320);
    else if (name == "WINDOWSCLASSICLIGHTWHITE")
        setClassic(t, 16752190, white);
    else if (name == "WINDOWS2K") {
        t.menuBarNormalColorLeft = t.menuBarNormalColorRight = 15790320;
        t.menuBarOverColorLeft = t.menuBarOverColorRight = 12632256;
        t.menuBarSelectedColorLeft = t.menuBarSelectedColorRight = 12632256;
        t.selectionBarColorLeft = t.selectionBarColorRight = 12632256;
        t.imageBkgndColorLeft = t.imageBkgndColorRight = 12632256;
        t.itemNormalBkgndColor = sys(4);
        t.selectionBorderColor = 8421504;
        t.textNormalColor = t.textSelectedColor = t.textOverColor = black;
        t.selectionBarVerticalGradient = true;
        t.flat = true;
        t.showImageBar = true;
        t.embossed = false;
        t.lineMode = 0;
    } else if (name == "VISTABLACK") {
        t.menuBarNormalColorLeft = 13684944;
        t.menuBarNormalColorRight = 8421504;
        t.menuBarOverColorLeft = t.menuBarOverColorRight = 13684944;
        t.menuBarSelectedColorLeft = 12566463;
        t.menuBarSelectedColorRight = 14342874;
        t.selectionBarColorLeft = 13684944;
        t.selectionBarColorRight = 8421504;
        t.selectionBorderColor = 9868950;
        t.imageBkgndColorLeft = 13684944;
        t.imageBkgndColorRight = 8421504;
        t.itemNormalBkgndColor = 15790320;
        t.textNormalColor = t.textSelectedColor = t.textOverColor = black;
        t.selectionBarVerticalGradient = true;
        t.flat = false;
        t.showImageBar = false;
        t.embossed = true;
        t.lineMode = 5;
    } else if (name == "VISTAAEROWHITE" || name == "BABYBLUE" || name == "BABYBLUEWHITE") {
        // Three names share this branch: aero picks the accent colours, while the background below
        // is grey for "BABYBLUE" alone and white for the other two.
        const bool aero = name == "VISTAAEROWHITE";
        t.menuBarNormalColorLeft = aero ? white : 16250871;
        t.menuBarNormalColorRight = aero ? 16115425 : 15395562;
        const int64_t over = aero ? 16750899 : 16571582;
        t.menuBarOverColorLeft = t.menuBarOverColorRight = over;
        t.menuBarSelectedColorLeft = t.menuBarSelectedColorRight = over;
        t.selectionBarColorLeft = aero ? 16772571 : 16503470;
        t.selectionBarColorRight = aero ? 16768185 : 16503470;
        t.selectionBorderColor = aero ? 16760187 : 16758122;
        const int64_t background = name == "BABYBLUE" ? 15790320 : white;
        t.imageBkgndColorLeft = t.imageBkgndColorRight = t.itemNormalBkgndColor = background;
        t.textNormalColor = t.textSelectedColor = t.textOverColor = black;
        t.selectionBarVerticalGradient = true;
        t.flat = false;
        t.showImageBar = false;
        t.embossed = true;
        t.lineMode = 5;
    } else if (name == "VISTAAERO")
        setLuna(t, {16750899, 16750899}, {16750899, 16750899}, {16772571, 16768185}, 16760187,
                {15790320, 15790320}, black, false, false, 5);
    else if (name == "XPLUNABLUE")
        setLuna(t, {16706781, 14854529}, {16706781, 14854529}, {16706781, 14854529}, 8388608,
                {16706781, 14854529}, white, true, true, 4);
    else if (name == "XPLUNAGREEN")
        setLuna(t, {14612468, 9553591}, {14612468, 9553591}, {14612468, 9553591}, 6073238,
                {15858939, 14544618}, white, true, true, 4);
    else if (name == "XPLUNASILVER")
        setLuna(t, {15129563, 12560039}, {15129563, 12560039}, {15129563, 12560039}, sys(17),
                {15129563, 12560039}, white, false, true, 4);
    else if (name == "XPENERGYBLUE")
        setLuna(t, {16764861, 16764861}, {16760187, 16760187}, {14854529, 12615680}, 12615680,
                {12615680, 14854529}, white, false, true, 4);
    else if (name == "VISTAENERGYBLUE")
        setLuna(t, {14854529, 12615680}, {14854529, 12615680}, {14854529, 12615680}, 12615680,
                {15318174, 15507200}, white, false, true, 4);
    else if (name == "ENERGYBLUELIGHT")
        setLuna(t, {14854529, 14854529}, {14854529, 14854529}, {14854529, 14854529}, 12615680,
                {16250871, 15395562}, white, false, true, 4);
    else if (name == "XPLUNABLUELIGHT")
        setLuna(t, {16774638, 15783361}, {16774638, 15783361}, {16774638, 15783361}, 8388608,
                {16775668, 16313570}, black, false, true, 4);
    else if (name == "XPLUNAGREENLIGHT")
        setLuna(t, {14940663, 11589580}, {14940663, 11589580}, {14940663, 11589580}, 6073238,
                {15858939, 14544618}, black, false, true, 4);
    return t; // "DEFAULT", "OFF" and names not listed keep the system look
}

// Until setStyle() is called styling is off, so applyTheme() would only clear the bar's style
// sheet.
MenuStyleClass::MenuStyleClass(bool forceTheme, bool systemThemes)
    : m_forceTheme(forceTheme), m_systemThemes(systemThemes)
{}

// The theme is stored even for "OFF", so theme() then gives the system look although isStyled()
// may be false. An empty or unknown name is not "OFF" and turns styling on.
bool MenuStyleClass::setStyle(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    m_theme = themeFor(upper, m_systemThemes);
    m_styled = upper != QLatin1String("OFF") || m_forceTheme;
    return m_styled;
}

QString MenuStyleClass::styleSheet() const
{
    if (!m_styled)
        return QString();
    const MenuTheme &t = m_theme;
    // Without an image bar both ends take the menu's own background, so the strip vanishes into
    // it. With one, the strip fills the first 12 % of the menu's width, 24 pixels of 200, and the
    // stop at 0.1201 right after it gives a sharp edge.
    const int64_t imageLeft = t.showImageBar ? t.imageBkgndColorLeft : t.itemNormalBkgndColor;
    const int64_t imageRight = t.showImageBar ? t.imageBkgndColorRight : t.itemNormalBkgndColor;
    QString sheet;
    sheet += QStringLiteral("QMenuBar { background: %1; color: %2; }\n")
                 .arg(gradient(t.menuBarNormalColorLeft, t.menuBarNormalColorRight, false),
                      css(t.textNormalColor));
    sheet += QStringLiteral("QMenuBar::item { background: transparent; padding: 3px 8px; }\n");
    sheet += QStringLiteral("QMenuBar::item:selected { background: %1; color: %2; }\n")
                 .arg(gradient(t.menuBarOverColorLeft, t.menuBarOverColorRight, true),
                      css(t.textOverColor));
    // An opened item can be selected and pressed at once. Both rules weigh the same and Qt takes
    // the later one, so this must stay below the rule for selected items.
    sheet += QStringLiteral("QMenuBar::item:pressed { background: %1; color: %2; }\n")
                 .arg(gradient(t.menuBarSelectedColorLeft, t.menuBarSelectedColorRight, true),
                      css(t.textSelectedColor));
    // The image bar runs down the left of the drop-down menus.
    sheet += QStringLiteral("QMenu { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                            "stop:0 %1, stop:0.12 %2, stop:0.1201 %3, stop:1 %3); color: %4; "
                            "border: 1px solid %5; }\n")
                 .arg(css(imageLeft), css(imageRight), css(t.itemNormalBkgndColor),
                      css(t.textNormalColor), css(sys(16)));
    // The transparent border holds the place of the one a selected item gets; without it the text
    // would shift by a pixel as the selection moves.
    sheet += QStringLiteral("QMenu::item { padding: 4px 24px 4px 28px; border: 1px solid "
                            "transparent; }\n");
    sheet += QStringLiteral("QMenu::item:selected { background: %1; color: %2; border: 1px "
                            "solid %3; }\n")
                 .arg(gradient(t.selectionBarColorLeft, t.selectionBarColorRight,
                               t.selectionBarVerticalGradient),
                      css(t.textSelectedColor),
                      t.selectionBorderColor == -1 ? QStringLiteral("transparent")
                                                   : css(t.selectionBorderColor));
    // Themes that are not embossed draw the line in the selection border's colour, so such a theme
    // needs a real one: with -1 there is no colour to draw.
    sheet += QStringLiteral("QMenu::separator { height: 1px; background: %1; margin: 3px 4px "
                            "3px 28px; }\n")
                 .arg(css(t.embossed ? sys(16) : t.selectionBorderColor));
    return sheet;
}

// With styling off the sheet is empty, and setting it removes a style applied earlier. The bar
// keeps the sheet it was given, so a later setStyle() shows only after another call.
void MenuStyleClass::applyTheme(QMenuBar *menuBar) const
{
    if (!menuBar)
        return;
    // Menus opened from the bar are its children and take its style sheet.
    menuBar->setStyleSheet(styleSheet());
}

QString MenuStyleClass::savedStyleName()
{
    const QString name =
        rt::getIni(QStringLiteral("MenuTheme"), QStringLiteral("Theme"), QString(), themeIni)
            .trimmed();
    // A name of blanks only counts as none. The answer is not checked against the known styles,
    // and can go straight to setStyle().
    return name.isEmpty() ? QStringLiteral("OFF") : name;
}

// Stores the name as given and touches no MenuStyleClass object; the running menus change only
// through setStyle() and applyTheme().
void MenuStyleClass::saveStyleName(const QString &name)
{
    // The file holds nothing else: it is written anew each time.
    QFile::remove(rt::IniLocations::resolve(themeIni));
    rt::putIni(QStringLiteral("MenuTheme"), QStringLiteral("Theme"), name, themeIni);
}

} // namespace ui
