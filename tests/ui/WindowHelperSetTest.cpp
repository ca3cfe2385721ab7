/*
 * Checks that WindowHelperSet creates the helpers its profile asks for and runs them in the right
 * order over a window's life. open() takes the window and the name of its ini section, restores
 * the placement, applies the program-wide font and decorates the controls; close() stores the
 * placement and takes the font's scaling back. A set that was never opened has nothing to store.
 * The gradient bitmap lies outside that pair of calls: it is created on request and removed when
 * the set is destroyed.
 */
#include "ui/WindowHelperSet.h"
#include "IniFolderTest.h"
#include "QtPrinters.h"
#include "ui/DecorationBacking.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ui;

namespace {

// A window with a known place and size and two controls, which is also the number the decorator is
// expected to report.
struct SimpleWindow
{
    QWidget window;
    QLineEdit *entry = new QLineEdit(&window);
    QPushButton *ok = new QPushButton("OK", &window);

    SimpleWindow()
    {
        window.setGeometry(30, 40, 320, 200);
        entry->setGeometry(10, 10, 200, 22);
        ok->setGeometry(10, 60, 80, 26);
    }
};

} // namespace

class WindowHelpers : public IniFolderTest
{
};

TEST_F(WindowHelpers, StandardWindowRestoresDecoratesAndSavesItsPlacement)
{
    // Maximize has to be present for the stored position to be used at all.
    putGalvero("ProgramSetup", "Maximize", "No");
    putGalvero("ProgramSetup", "XPos", "60");
    putGalvero("ProgramSetup", "YPos", "70");
    SimpleWindow w;
    {
        WindowHelperSet helpers(WindowHelperProfile::standard());
        helpers.open(&w.window, "ProgramSetup");
        EXPECT_EQ(w.window.pos(), QPoint(60, 70));
        EXPECT_EQ(helpers.decorator()->decoratedCount(), 2);
        // Moved while open, so the 90 found afterwards must come from close() and not from the 60
        // stored before. Width was never stored and is written from the window.
        w.window.move(90, 95);
        helpers.close();
    }
    EXPECT_EQ(galvero("ProgramSetup", "XPos"), "90");
    EXPECT_EQ(galvero("ProgramSetup", "Width"), "320");
    // The decorator adds backing widgets to the window; none may be left once the set is gone.
    EXPECT_TRUE(w.window.findChildren<DecorationBacking *>().isEmpty());
}

// The helpers exist or are null from construction on, before any window is opened, so callers have
// to check the pointer for the profile they use.
TEST_F(WindowHelpers, ProfilesChooseTheHelpers)
{
    EXPECT_EQ(WindowHelperSet(WindowHelperProfile::splash()).windowFont(), nullptr);
    EXPECT_EQ(WindowHelperSet(WindowHelperProfile::message()).decorator(), nullptr);
    WindowHelperSet audit(WindowHelperProfile::auditProcess());
    EXPECT_EQ(audit.decorator(), nullptr);
    EXPECT_EQ(audit.windowFont(), nullptr);
    EXPECT_NE(audit.focusHighlight(), nullptr);
    // The two placement flags are independent: this profile stores the placement without placing
    // the window on a monitor.
    EXPECT_FALSE(audit.profile().placeOnMonitor);
    EXPECT_TRUE(audit.profile().keepPlacement);
}

// standardFor picks the profile by procedure name. The first group opens as designed each time,
// the second returns to where the user left it.
TEST_F(WindowHelpers, SomeProceduresNeverKeepTheirPlacement)
{
    for (const char *name : {"SobreOSistema", "MostraRegistro", "MenuPrincipal", "Troca_senha",
                             "ReorganizaArquivosDC", "LimitaProdutosResumida"})
        EXPECT_FALSE(WindowHelperProfile::standardFor(name).keepPlacement) << name;
    for (const char *name : {"PesquisaUsuarios", "CadastraUsuarios", "Fontes"})
        EXPECT_TRUE(WindowHelperProfile::standardFor(name).keepPlacement) << name;
}

TEST_F(WindowHelpers, WindowsWithoutPlacementNeitherReadNorWriteIt)
{
    // A usable placement is stored on purpose: the window must ignore it when opening and leave it
    // unchanged when closing.
    putGalvero("MostraRegistro", "Maximize", "No");
    putGalvero("MostraRegistro", "XPos", "5");
    SimpleWindow w;
    WindowHelperSet helpers(WindowHelperProfile::standard().withoutPlacement());
    helpers.open(&w.window, "MostraRegistro");
    EXPECT_EQ(w.window.pos(), QPoint(30, 40));
    w.window.move(77, 77);
    helpers.close();
    EXPECT_EQ(galvero("MostraRegistro", "XPos"), "5");

    // The empty profile goes through open and close as well, yet leaves no entry behind. It can
    // use the same window because the first set is already closed.
    WindowHelperSet none(WindowHelperProfile::none());
    none.open(&w.window, "ImprimeProdutos");
    none.close();
    EXPECT_EQ(galvero("ImprimeProdutos", "Maximize"), "<missing>");
}

// Neither close() nor the destructor after it may write anything, as the set learns its window and
// section only in open().
TEST_F(WindowHelpers, ASetThatNeverOpenedSavesNothing)
{
    SimpleWindow w;
    {
        WindowHelperSet helpers;
        helpers.close();
    }
    EXPECT_EQ(galvero("ProgramSetup", "Maximize"), "<missing>");
}

TEST_F(WindowHelpers, ProgramWideFontIsPutOnTheWindowAndTakenBackAtClose)
{
    putGalvero("", "FontSize", "16");
    SimpleWindow w;
    WindowHelperSet helpers;
    helpers.open(&w.window, "ProgramSetup");
    EXPECT_EQ(w.entry->font().pointSize(), 16);
    EXPECT_GT(w.window.width(), 320);
    helpers.close();
    // The larger size is what was stored; the window itself got its designed size back.
    EXPECT_GT(galvero("ProgramSetup", "Width").toInt(), 320);
    EXPECT_LE(std::abs(w.window.width() - 320), 2);
}

// The splash's bitmap file is made only when asked for, and goes with its window: a run that
// ends without unwinding its windows leaves no empty bitmap in the temporary folder.
TEST_F(WindowHelpers, TheGradientBitmapIsMadeOnlyWhenAskedForAndGoesWithItsWindow)
{
    // A temporary folder of its own: other programs' files come and go in the shared one.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // Qt looks up the temporary folder in TMPDIR on Unix, so this has to be set before the set
    // makes its file.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto bitmaps = [&] { return QDir(temp.path()).entryList({u"Bcr*.bmp"_qs}, QDir::Files); };
    // Stays empty, since the folder is new and nothing has been made in it.
    const QStringList before;
    QString file;
    {
        WindowHelperProfile profile = WindowHelperProfile::standard();
        // The standard profile has no gradient helper; animation brings it in.
        profile.animated = true;
        WindowHelperSet helpers(profile);
        ASSERT_NE(helpers.gradientBackground(), nullptr);
        // The helper exists but has made no file yet. The first gradientFile() call makes it, and
        // a second call returns the same path.
        EXPECT_EQ(bitmaps(), before);
        file = helpers.gradientBackground()->gradientFile();
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(helpers.gradientBackground()->gradientFile(), file);
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(bitmaps(), before);
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again rather than set to an empty text.
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}
