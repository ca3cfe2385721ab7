/*
 * Checks how a sectioned style file becomes a window's style sheet. The fixture writes Azul.sty
 * and sets folder, file and colour class through static calls on StyleKit, so each test starts
 * from the same settings. The tests then apply a section by name and style a widget with the
 * result.
 */
#include "platform/style/StyleKit.h"
#include "platform/rt/Ini.h"

#include "TempFolderTest.h"

#include <QFile>
#include <QPushButton>

namespace {

using style::StyleKit;

class StyleKitTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        QDir(folder()).mkpath(u"programa"_qs);
        QDir(folder()).mkpath(u"ESTILOS"_qs);
        rt::IniLocations::setWorkingFolder(pathOf(u"programa"_qs));
        QFile file(pathOf(u"ESTILOS/Azul.sty"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("QPushButton { color: navy; }\n[Basic1]\nQWidget { background: white; }\n"
                   "[Basic3]\nQWidget { background: #dde; }\n");
        file.close();
        // The path starts from the working folder programa, so it climbs one level and reaches its
        // sibling ESTILOS.
        StyleKit::setStyleFolder(u"..\\ESTILOS"_qs);
        StyleKit::setStyleFile(u"Azul.sty"_qs);
        StyleKit::setColourClass(3);
    }
    void TearDown() override { StyleKit::setStyleFile(u"*.sty"_qs); }
};

TEST_F(StyleKitTest, LoadsTheCommonPartAndThePartOfItsClass)
{
    ASSERT_TRUE(StyleKit::apply(u"Basic3"_qs));
    // The lines before the first section header come first, then those of Basic3; the white
    // background of Basic1 stays out.
    EXPECT_EQ(StyleKit::styleSheet(),
              u"QPushButton { color: navy; }\nQWidget { background: #dde; }"_qs);
    QWidget window;
    StyleKit::styleWindow(&window);
    EXPECT_EQ(window.styleSheet(), StyleKit::styleSheet());
}

TEST_F(StyleKitTest, NothingIsStyledWithoutAFileOrWithClassZero)
{
    const struct
    {
        const char *file;
        int colourClass;
    } cases[] = {{"*.sty", 3}, {"Falta.sty", 3}, {"Azul.sty", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        StyleKit::setStyleFile(QString::fromLatin1(c.file));
        StyleKit::setColourClass(c.colourClass);
        StyleKit::apply(QStringLiteral("Basic%1").arg(c.colourClass));
        QWidget window;
        // Starting from a red sheet shows that styleWindow clears what was there, not merely that
        // it adds nothing.
        window.setStyleSheet(u"QWidget { color: red; }"_qs);
        StyleKit::styleWindow(&window);
        EXPECT_TRUE(window.styleSheet().isEmpty());
    }
}

} // namespace
