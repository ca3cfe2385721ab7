/*
 * Runs the style, font and wallpaper settings windows and checks the INI files, shared globals and
 * widget looks that each click leaves. The common fixture starts a window's procedure with open(),
 * and hooks answer in place of the file and font dialogs, often recording what they were asked.
 * Values are then read back from the INI files, where "(none)" marks a key that is not there.
 * Fonts, styles, hooks and the shared numbers are static state that outlives a window, so the
 * fixture and the tests reset what they depend on before using it.
 */
#include "ShellFixture.h"

#include "data/FileUse.h"
#include "data/files/HelpFile.h"
#include "platform/rt/Ini.h"
#include "platform/style/StyleKit.h"
#include "platform/win/MessageBox.h"
#include "shell/FileChooser.h"
#include "shell/FontChooser.h"
#include "shell/Fontes.h"
#include "shell/MeuPapelParede.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "shell/Temas.h"
#include "ui/WindowFontSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using shell::ShellGlobals;

// The program's folder is "prog" in the test's folder, so "..\ESTILOS" is the test's
// "ESTILOS"; bare INI names are kept in the test's folder.
class SettingsWindowsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without these folders.
        ASSERT_TRUE(QDir(folder()).mkpath(u"prog"_qs));
        ASSERT_TRUE(QDir(folder()).mkpath(u"ESTILOS"_qs));
        program = pathOf(u"prog"_qs);
        rt::IniLocations::setWorkingFolder(program);
        enterFolder(program);
        // A font chosen in an earlier test would otherwise still count as the program's, and the
        // font tests expect to begin like a first run.
        ui::WindowFontSettings::forgetProgramWide();
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        // The hooks hold references to local variables of the test that set them, so they must not
        // outlive it.
        shell::FileChooser::setHook(nullptr);
        shell::FontChooser::setHook(nullptr);
        ui::WindowFontSettings::forgetProgramWide();
        // The style tests switch styling on and off for the whole process; this starts the kit
        // afresh for the next test.
        style::StyleKit::initialise();
    }
    // Starts a window procedure and waits for its window.
    QWidget *open(QCoro::Task<> (*procedure)(), const QString &windowName)
    {
        // Cleared here, so tests can open one window after another without doing it themselves.
        // The flag is shared: with several windows open, whichever procedure returns first sets
        // it.
        ended = false;
        m_procedure = procedure;
        // The lambda holds just this and takes the procedure from m_procedure, so it must have
        // begun before another open() replaces that member.
        h.start([this]() -> QCoro::Task<> {
            co_await m_procedure();
            ended = true;
        });
        QWidget *window = h.find(windowName);
        // The variable is a prefix put straight before the window's name, not a folder: "/tmp/a-"
        // gives "/tmp/a-P20$WINDOW.png", and a folder needs its closing slash.
        if (const QByteArray shot = qgetenv("SETTINGS_SCREENSHOT"); window && !shot.isEmpty()) {
            h.settle(100);
            window->grab().save(QString::fromLocal8Bit(shot) + windowName + u".png"_qs);
        }
        return window;
    }
    QString ini(const QString &file, const QString &section, const QString &key)
    {
        // The default tells a missing key from one stored with an empty value, a difference the
        // wallpaper cases rely on.
        return rt::getIni(section, key, u"(none)"_qs, file);
    }
    // Reads the settings kept beside the styles, by full path. switchIni() reads the program's own
    // on/off value from a different file, and the style tests check that the two agree.
    QString styleIni(const QString &key)
    {
        return ini(QDir(folder()).filePath(u"ESTILOS/ESTILOS.INI"_qs), u"trevolandime"_qs, key);
    }
    QString switchIni() { return ini(u"Trevolandime.INI"_qs, u"Temas"_qs, u"Estilo"_qs); }
    QString answerMessage(int answer)
    {
        win::MessageBox *box = h.messageBox();
        if (!box)
            return u"(no message)"_qs;
        // The text is taken before the answer, as the box may be gone afterwards. A message
        // without a caption therefore comes back beginning with " / ".
        const QString text = box->message().caption + u" / "_qs + box->message().text;
        h.answer(answer);
        return text;
    }

    QString program;
    bool ended = false;

private:
    QCoro::Task<> (*m_procedure)() = nullptr;
};

class TemasTest : public SettingsWindowsTest
{
};

TEST_F(TemasTest, ChoosingAStyleKeepsItAndSwitchesStylingOnEvenWhenCancelled)
{
    struct ChooseCase
    {
        const char *chosen;
        const char *theme; // as ESTILOS.INI has it afterwards
    };
    // The empty name stands for a cancelled dialog. Its pass still expects Azul.sty because
    // ESTILOS.INI is left alone between the passes, so this case has to come second.
    const ChooseCase cases[] = {{"Azul.sty", "Azul.sty"}, {"", "Azul.sty"}};
    QStringList asked;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        // Starts from off, so that the 1 checked below can come from nothing but the click.
        ShellGlobals::styleSwitch = 0;
        shell::FileChooser::setHook([&](const QString &title, const QString &start,
                                        const QString &filter) {
            // Also notes the current folder at the moment the dialog is asked for. That is the
            // style folder, while after the click it must be the program's folder again.
            asked << title + u" | "_qs + QDir(start).dirName() + u" | "_qs + filter + u" | "_qs +
                         QDir(QDir::currentPath()).dirName();
            return c.chosen[0] ? QDir(start).filePath(QString::fromLatin1(c.chosen)) : QString();
        });
        QWidget *window = open(shell::runTemas, u"P164$WINDOW"_qs);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), u"Seleção de Estilos"_qs);
        EXPECT_EQ(h.find<QPushButton>(u"?OkButton"_qs)->text(), u"&Sim"_qs);
        ASSERT_TRUE(h.click(u"?Tema1"_qs));
        ASSERT_TRUE(h.waitFor([&] { return switchIni() == u"1"_qs; }));
        EXPECT_EQ(QFileInfo(styleIni(u"Theme"_qs)).fileName(), QString::fromLatin1(c.theme));
        EXPECT_EQ(ShellGlobals::styleSwitch, 1);
        EXPECT_EQ(QDir::currentPath(), program); // the program's folder again
        ASSERT_TRUE(h.click(u"?Cancel"_qs));
        ASSERT_TRUE(h.waitFor([&] { return ended; }));
        // Removes the value from both places it could be in. A "1" left by the first pass would
        // satisfy the wait in the second before the click had done anything.
        QFile::remove(u"Trevolandime.INI"_qs);
        QFile::remove(QDir(folder()).filePath(u"Trevolandime.INI"_qs));
    }
    // The dialog opened in the style folder with the style filter.
    EXPECT_EQ(asked.value(0),
              u"Selecione Arquivo de Estilo | ESTILOS | Arquivos de Estilos|*.Sty | ESTILOS"_qs);
}

TEST_F(TemasTest, SwitchingOffAndOnKeepsBothSettings)
{
    struct SwitchCase
    {
        const char *button;
        const char *enabled, *estilo;
        bool styled;
    };
    // Off, on and off again in the same window, so the last step shows that a style just switched
    // on can be switched off too.
    const SwitchCase cases[] = {
        {"?Tema2", "0", "0", false},
        {"?Tema3", "1", "1", true},
        {"?Tema2", "0", "0", false},
    };
    QWidget *window = open(shell::runTemas, u"P164$WINDOW"_qs);
    ASSERT_TRUE(window);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(h.click(QString::fromLatin1(c.button)));
        EXPECT_EQ(styleIni(u"Enabled"_qs), QString::fromLatin1(c.enabled));
        EXPECT_EQ(switchIni(), QString::fromLatin1(c.estilo));
        EXPECT_EQ(ShellGlobals::styleSwitch, c.styled ? 1 : 0);
        // A colour class above 0 is the sign that styling is in force, so the live state is
        // checked along with the stored one.
        EXPECT_EQ(style::StyleKit::colourClass() > 0, c.styled);
    }
}

TEST_F(TemasTest, F12ShowsThePopupHelpOfTheLastField)
{
    QWidget *window = open(shell::runTemas, u"P164$WINDOW"_qs);
    ASSERT_TRUE(window);
    auto *tema1 = h.find<QPushButton>(u"?Tema1"_qs);
    // The help belongs to the field that last had the focus, so the button must really have it
    // before the key is sent.
    tema1->setFocus();
    ASSERT_TRUE(h.waitFor([&] { return tema1->hasFocus(); }));
    QTest::keyClick(tema1, Qt::Key_F12);
    QWidget *viewer = h.find(u"P9$POPUPHELPSHOW"_qs);
    ASSERT_TRUE(viewer);
    QStringList texts;
    // Collects every label in the viewer, so the comparison also fails if anything besides the one
    // message is shown.
    for (QLabel *label : viewer->findChildren<QLabel *>())
        texts << label->text().trimmed();
    EXPECT_EQ(texts, QStringList({u"Sem Ajuda para este item"_qs}));
    QTest::mouseClick(viewer, Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"P9$POPUPHELPSHOW"_qs, 0); }));
}

TEST_F(TemasTest, CtrlF12EditsThePopupHelpOfTheLastFieldCreatingItsEntry)
{
    QWidget *window = open(shell::runTemas, u"P164$WINDOW"_qs);
    ASSERT_TRUE(window);
    // A widget gets the keyboard focus only in an active window, so the window is activated before
    // setFocus and the wait on hasFocus.
    window->window()->activateWindow();
    ASSERT_TRUE(h.waitFor([&] { return window->isActiveWindow(); }));
    auto *tema2 = h.find<QPushButton>(u"?Tema2"_qs);
    tema2->setFocus();
    ASSERT_TRUE(h.waitFor([&] { return tema2->hasFocus(); }));
    QTest::keyClick(tema2, Qt::Key_F12, Qt::ControlModifier);
    QWidget *editor = h.find(u"P2$POPUPHELPEDIT"_qs);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"?L_HLP:CONTROLNAME"_qs)->text(), u"Tema2"_qs);
    // The entry is there before the editor closes.
    data::HelpFile.setName(u"Galvero.lhl\\!HelpFile"_qs);
    // Opens the file for the test's own count while the editor is still up. One record at this
    // point means that the entry is made when the editor opens, not when it is saved. The release
    // below pairs with this take.
    data::FileUse::take(data::HelpFile);
    EXPECT_EQ(data::HelpFile.records(), 1);
    data::FileUse::release(data::HelpFile);
    ASSERT_TRUE(h.click(u"?BUTTONCANCEL"_qs));
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"P2$POPUPHELPEDIT"_qs, 0); }));
}

TEST_F(TemasTest, TheShippedStyleStylesTheWindowAtOnce)
{
    const QString shipped = QStringLiteral(TREV_STYLE_FOLDER "/Trevolandime.sty");
    const QString copy = QDir(folder()).filePath(u"ESTILOS/Trevolandime.sty"_qs);
    // The window is given a copy inside the test's folder, so the shipped file is only read.
    ASSERT_TRUE(QFile::copy(shipped, copy));
    style::StyleKit::initialise();
    shell::FileChooser::setHook(
        [&](const QString &, const QString &, const QString &) { return copy; });
    QWidget *window = open(shell::runTemas, u"P164$WINDOW"_qs);
    ASSERT_TRUE(window);
    ASSERT_TRUE(h.click(u"?Tema1"_qs));
    ASSERT_TRUE(h.waitFor([&] { return !window->styleSheet().isEmpty(); }));
    // The lines for every depth and those of this depth's section, no other section.
    EXPECT_TRUE(window->styleSheet().contains(u"border-radius: 4px"_qs));
    // A section heading left in the sheet would mean that the file was passed on without picking
    // out the lines for this depth.
    EXPECT_FALSE(window->styleSheet().contains(u"[Basic"_qs));
    if (const QByteArray shot = qgetenv("SETTINGS_SCREENSHOT"); !shot.isEmpty())
        window->grab().save(QString::fromLocal8Bit(shot) + u"styled.png"_qs);
    // The window shows just the section for the depth the test runs at. Calling sheetFor directly
    // covers Basic1, Basic2 and Basic3 on any display.
    for (int depth = 1; depth <= 3; ++depth) {
        QFile file(shipped);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString sheet = style::StyleKit::sheetFor(QString::fromUtf8(file.readAll()),
                                                        QStringLiteral("Basic%1").arg(depth));
        EXPECT_TRUE(sheet.contains(u"QWidget { background-color"_qs)) << depth;
    }
    // The chosen style file is static, so this test's copy is not left set for the tests that
    // follow.
    style::StyleKit::setStyleFile(u"*.sty"_qs);
}

class FontesTest : public SettingsWindowsTest
{
protected:
    // The font settings sit in GALVERO.INI without a section name, so the section is passed empty
    // here and in the putIni of the switched-off test.
    QString fontKey(const char *key)
    {
        return ini(u"GALVERO.INI"_qs, QString(), QString::fromLatin1(key));
    }
};

TEST_F(FontesTest, TheToggleKeepsDisableAndSaysSo)
{
    QWidget *window = open(shell::runFontes, u"P97$WINDOW_FONTES"_qs);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), u"Seleção de Fontes da Telas do Sistema"_qs);
    auto *toggle = h.find<QPushButton>(u"?AtivaDesativaFonte"_qs);
    EXPECT_EQ(toggle->text(), u" Desativa Seleção de Fontes"_qs); // a first run counts as on
    struct ToggleCase
    {
        const char *disable, *text, *message;
    };
    // The caption names what the next click will do, so it is the opposite of the state: after "1"
    // is stored in Disable the button offers "Ativa". The messages have no caption, hence the
    // leading " / ".
    const ToggleCase cases[] = {
        {"1", " Ativa Seleção de Fontes", " / Seleção de Fontes Desativada !"},
        {"0", " Desativa Seleção de Fontes", " / Seleção de Fontes Ativada !"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(h.click(toggle));
        EXPECT_EQ(answerMessage(win::Button::Ok), QString::fromUtf8(c.message));
        EXPECT_EQ(fontKey("Disable"), QString::fromLatin1(c.disable));
        EXPECT_EQ(toggle->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(FontesTest, SwitchedOffTheChoiceAsksToSwitchOnFirst)
{
    // Written before the window opens, so that it starts in the switched-off state.
    rt::putIni(QString(), u"Disable"_qs, u"1"_qs, u"GALVERO.INI"_qs);
    // Set by the hook alone; if it is still false at the end, the font dialog was not reached.
    bool dialog = false;
    shell::FontChooser::setHook([&](const shell::FontChooser::Choice &) {
        dialog = true;
        return std::optional<shell::FontChooser::Choice>();
    });
    ASSERT_TRUE(open(shell::runFontes, u"P97$WINDOW_FONTES"_qs));
    ASSERT_TRUE(h.click(u"?SelecionaFonte"_qs));
    EXPECT_EQ(answerMessage(win::Button::Ok),
              u"Aviso / Clique no botão \"Ativa Seleção de Fontes\" primeiro e depois volte a "
              "clicar neste botão."_qs);
    ASSERT_TRUE(h.delivered());
    EXPECT_FALSE(dialog);
    EXPECT_EQ(fontKey("FontName"), u"(none)"_qs);
}

TEST_F(FontesTest, AChosenFontIsKeptAndTakenByWindowsOpenedAfterwards)
{
    // A window open before the choice keeps its font.
    QWidget *before = open(shell::runTemas, u"P164$WINDOW"_qs);
    ASSERT_TRUE(before);
    // A copy, because the widget's own font could change with the choice made below.
    const QFont beforeFont = before->font();
    // Stays empty unless the hook runs, so has_value() further down proves that the dialog was
    // opened at all.
    std::optional<shell::FontChooser::Choice> offered;
    shell::FontChooser::setHook([&](const shell::FontChooser::Choice &initial) {
        offered = initial;
        QFont font(u"Liberation Serif"_qs, 14);
        font.setWeight(QFont::Bold);
        // Pure red is stored as 255, so red is the lowest byte: 255 + 0 * 256 + 0 * 65536. Bold is
        // weight 700 in Qt 6, the number expected in FontStyle.
        return std::optional<shell::FontChooser::Choice>(
            shell::FontChooser::Choice{font, QColor(255, 0, 0)});
    });
    QWidget *fontes = open(shell::runFontes, u"P97$WINDOW_FONTES"_qs);
    ASSERT_TRUE(fontes);
    // Must be read before the choice, since this window takes the new font at once.
    const QString ownFamily = fontes->font().family();
    ASSERT_TRUE(h.click(u"?SelecionaFonte"_qs));
    EXPECT_TRUE(answerMessage(win::Button::Ok).startsWith(u"Aviso / A tela seguinte permite"_qs));
    // The key appearing in the INI file is the sign that the message, the dialog and the storing
    // are all done, so the checks after it need no waits.
    ASSERT_TRUE(h.waitFor([&] { return fontKey("FontName") != u"(none)"_qs; }));
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->font.family(), ownFamily); // "keep" filled from the window's own
    EXPECT_EQ(fontKey("FontName"), u"Liberation Serif"_qs);
    EXPECT_EQ(fontKey("FontSize"), u"14"_qs);
    EXPECT_EQ(fontKey("FontColor"), u"255"_qs);
    EXPECT_EQ(fontKey("FontStyle"), u"700"_qs);
    EXPECT_EQ(fontKey("FontCharset"), u"-1"_qs);                // kept as it was
    EXPECT_EQ(fontes->font().family(), u"Liberation Serif"_qs); // at once
    EXPECT_EQ(before->font(), beforeFont);
    // Looked up inside this window because the style window opened first is still there and has an
    // ?OkButton too.
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(fontes, u"?OkButton"_qs)));
    // A window opened afterwards takes the chosen font.
    QWidget *after = open(shell::runMeuPapelParede, u"P20$WINDOW"_qs);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->font().family(), u"Liberation Serif"_qs);
    EXPECT_EQ(after->font().pointSize(), 14);
}

TEST_F(FontesTest, ACancelledDialogWritesNothing)
{
    shell::FontChooser::setHook([](const shell::FontChooser::Choice &) {
        return std::optional<shell::FontChooser::Choice>();
    });
    ASSERT_TRUE(open(shell::runFontes, u"P97$WINDOW_FONTES"_qs));
    ASSERT_TRUE(h.click(u"?SelecionaFonte"_qs));
    // The words do not matter here, but the message has to be answered before the dialog hook can
    // be reached.
    answerMessage(win::Button::Ok);
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(fontKey("FontName"), u"(none)"_qs);
    // Opening the choice fills in the font held in memory even when the dialog is cancelled; what
    // must stay untouched is the INI file.
    EXPECT_FALSE(ui::WindowFontSettings::programWide().name.isEmpty()); // filled, not kept
}

class MeuPapelParedeTest : public SettingsWindowsTest
{
};

// Each case opens the window on a given stored picture, optionally picks another and clicks the
// box, then closes it one of three ways. The INI value must come out the same way whether it was
// OK, Cancel or the close box, and the shared number must return to 0.
TEST_F(MeuPapelParedeTest, ThePictureIsWrittenHoweverTheWindowCloses)
{
    enum Close
    {
        Ok,
        Cancel,
        CloseBox,
    };
    struct WallpaperCase
    {
        const char *name;
        const char *stored; // before; nullptr: no key
        // An empty string differs from nullptr: the button is pressed, but the dialog is
        // cancelled, so the entry keeps its text.
        const char *picked; // by "..."; nullptr: not pressed
        bool previous;      // "Volta o Papel de Parede Anterior ?" clicked
        Close close;
        const char *written;
        // The default is neither 0 nor 1, which shows that the box is ticked by exactly 1 and that
        // any leftover is set back to 0 at the end.
        int numero1 = 7; // the shared number as another window left it
    };
    // A ticked box writes an empty picture, an unticked one writes the entry. In "back to the
    // style's" the number 7 shows unticked, the click makes it 1 and "" is stored. In "unticked
    // again" it starts at 1, the click makes it 0 and filho.png stays.
    const WallpaperCase cases[] = {
        {"pick and OK", nullptr, "/fotos/filho.png", false, Ok, "/fotos/filho.png"},
        {"back to the style's", "/fotos/filho.png", nullptr, true, Ok, ""},
        {"pick and cancel", "/fotos/antiga.jpg", "/fotos/clube.jpg", false, Cancel,
         "/fotos/clube.jpg"},
        {"nothing, close box", nullptr, nullptr, false, CloseBox, ""},
        {"dialog cancelled", "/fotos/antiga.jpg", "", false, Cancel, "/fotos/antiga.jpg"},
        // The box is the shared number: a 1 left by another window shows ticked.
        {"ticked by the shared number", "/fotos/filho.png", nullptr, false, Ok, "", 1},
        {"unticked again", "/fotos/filho.png", nullptr, true, Ok, "/fotos/filho.png", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the window opens, because the box shows the number as it finds it.
        shell::SelectionRanges::Numero1 = c.numero1;
        // Without this the key stored by the previous case would still be there in the cases that
        // start with none.
        QFile::remove(QDir(folder()).filePath(u"WALLPAPER.INI"_qs));
        if (c.stored)
            rt::putIni(u"WallPaper"_qs, u"TREVOLANDIME"_qs, QString::fromLatin1(c.stored),
                       u"WALLPAPER.INI"_qs);
        QStringList asked;
        shell::FileChooser::setHook(
            [&](const QString &title, const QString &start, const QString &filter) {
                asked << title + u" | "_qs + start + u" | "_qs + filter;
                return QString::fromLatin1(c.picked);
            });
        QWidget *window = open(shell::runMeuPapelParede, u"P20$WINDOW"_qs);
        ASSERT_TRUE(window);
        auto *entry = h.find<QLineEdit>(u"?GLO:MeuPapelParede"_qs);
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.stored ? c.stored : ""));
        if (c.picked) {
            ASSERT_TRUE(h.click(u"?LookupFile"_qs));
            ASSERT_TRUE(h.waitFor([&] { return !asked.isEmpty(); }));
            // The dialog must start from the picture already in the entry, which is empty when no
            // key was stored.
            EXPECT_EQ(asked.front(), u"Escolha uma Imagem | "_qs +
                                         QString::fromLatin1(c.stored ? c.stored : "") +
                                         u" | Todos|*.PNG;*.JPG;*.GIF;*.PCX;*.BMP;*.TIF"_qs);
            // A cancelled dialog changes nothing, so there is no new text to wait for. A picked
            // file reaches the entry after the hook has returned, hence the wait.
            if (c.picked[0]) {
                ASSERT_TRUE(
                    h.waitFor([&] { return entry->text() == QString::fromLatin1(c.picked); }));
            }
        }
        auto *previous = h.find<QCheckBox>(u"?Numero1"_qs);
        EXPECT_EQ(previous->isChecked(), c.numero1 == 1);
        if (c.previous) {
            ASSERT_TRUE(h.click(u"?Numero1"_qs));
            // A click turns 1 into 0 and any other start value into 1, so 7 becomes 1.
            EXPECT_EQ(shell::SelectionRanges::Numero1, c.numero1 == 1 ? 0 : 1);
        }
        // OK alone brings up the message about restarting, and it must be answered before the
        // procedure can end.
        if (c.close == Ok) {
            ASSERT_TRUE(h.click(u"?OkButton"_qs));
            EXPECT_EQ(answerMessage(win::Button::Ok),
                      u"Aviso / Para que a seleção tenha efeito deve sair do sistema e entrar "
                      "outra vez"_qs);
        } else if (c.close == Cancel) {
            ASSERT_TRUE(h.click(u"?Cancel"_qs));
        } else {
            window->close();
        }
        ASSERT_TRUE(h.waitFor([&] { return ended; }));
        // An empty expected value is not the same as a missing key, which would read "(none)".
        // Even the case that touches nothing must write the key.
        EXPECT_EQ(ini(u"WALLPAPER.INI"_qs, u"WallPaper"_qs, u"TREVOLANDIME"_qs),
                  QString::fromLatin1(c.written));
        EXPECT_EQ(shell::SelectionRanges::Numero1, 0); // set back however it closes
    }
}

} // namespace

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(MeuPapelParedeTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    // Makes the picture show the box ticked.
    shell::SelectionRanges::Numero1 = 1;
    QWidget *window = open(shell::runMeuPapelParede, u"P20$WINDOW"_qs);
    ASSERT_TRUE(window);
    h.settle(500);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(u"MeuPapelParede.png"_qs)));
    // The window is closed properly after the picture so that the shared number is back at 0 and
    // cannot tick the box in a later test.
    ASSERT_TRUE(h.click(u"?Cancel"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(shell::SelectionRanges::Numero1, 0);
}
