/*
 * Runs getIni and putIni against real files in a temporary tree and checks both the values
 * returned and the exact bytes left on disk. The fixture points IniLocations at a user folder and
 * a working folder inside that tree, and the form of the name passed decides which of the two a
 * call reaches. A typical test seeds a file with raw bytes, reads or changes it through the two
 * functions, then reads the raw bytes back. Comparing bytes rather than values pins line ends,
 * encoding, order and untouched lines as well.
 */
#include "platform/rt/Ini.h"

#include "TempFolderTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// Bare names go to <tmp>/user; the program works in <tmp>/work/prog.
class IniTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The base goes first because user() and work() build their paths from its pathOf.
        TempFolderTest::SetUp();
        QDir().mkpath(user());
        QDir().mkpath(work());
        IniLocations::setUserFolder(user());
        IniLocations::setWorkingFolder(work());
    }
    void TearDown() override
    {
        // The locations are set through static calls and would outlive this fixture object, so
        // they are cleared to keep a later test from resolving names into this test's folder.
        IniLocations::setUserFolder(QString());
        IniLocations::setWorkingFolder(QString());
    }

    QString user() const { return pathOf(QStringLiteral("user")); }
    QString work() const { return pathOf(QStringLiteral("work/prog")); }

    // A file that cannot be opened gives a marker text, so a comparison tells a missing file from
    // an empty one.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Missing parent folders are made first. The file is opened without text translation, so the
    // CR and LF bytes land exactly as given. ASSERT_TRUE needs a void function, and its failure
    // leaves only this helper: the calling test goes on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Hidden entries are listed too, so a leftover work file beside the INI file would show up.
    // Sorting by name keeps the comparison stable.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    const QString galvero = QStringLiteral("GALVERO.INI");
};

TEST_F(IniTest, MissingFileSectionOrKeyGivesTheDefault)
{
    // A default that the file never holds, so getting it back proves that nothing was found.
    const QString marker = QStringLiteral("-2147483648");
    EXPECT_EQ(getIni("Main", "XPos", marker, galvero), marker);
    EXPECT_FALSE(QFile::exists(user() + "/GALVERO.INI")); // reading creates nothing

    write(user() + "/GALVERO.INI", "[Main]\r\nXPos=10\r\n");
    EXPECT_EQ(getIni("Main", "XPos", marker, galvero), QStringLiteral("10"));
    EXPECT_EQ(getIni("Main", "YPos", marker, galvero), marker);
    EXPECT_EQ(getIni("Other", "XPos", marker, galvero), marker);
}

TEST_F(IniTest, OmittedValueDeletesKeyWhileEmptyTextWritesIt)
{
    ASSERT_TRUE(putIni("Main", "Width", QStringLiteral("640"), galvero));
    // A null QString still counts as a value and writes "Height=". Only std::nullopt, used further
    // down, deletes the key.
    ASSERT_TRUE(putIni("Main", "Height", QString(), galvero));
    EXPECT_EQ(bytesOf(user() + "/GALVERO.INI"), QByteArray("[Main]\r\nWidth=640\r\nHeight=\r\n"));
    // Null and empty QStrings compare equal, so this checks that the key was found with empty text
    // and the default was not used.
    EXPECT_EQ(getIni("Main", "Height", "default", galvero), QString());

    ASSERT_TRUE(putIni("Main", "Width", std::nullopt, galvero));
    EXPECT_EQ(bytesOf(user() + "/GALVERO.INI"), QByteArray("[Main]\r\nHeight=\r\n"));
    EXPECT_EQ(getIni("Main", "Width", "default", galvero), QStringLiteral("default"));

    // Deleting from a file that does not exist succeeds and creates nothing.
    EXPECT_TRUE(putIni("Main", "Width", std::nullopt, "NOVO.INI"));
    EXPECT_FALSE(QFile::exists(user() + "/NOVO.INI"));
}

TEST_F(IniTest, SectionsAndKeysIgnoreCaseIncludingAccentedNames)
{
    write(user() + "/GALVERO.INI", "[Main]\r\nXPos=10\r\n");
    EXPECT_EQ(getIni("MAIN", "xpos", "", galvero), QStringLiteral("10"));
    // The existing line is replaced, not doubled, and takes the caller's spelling of the key: XPos
    // becomes XPOS, while the header stays [Main].
    ASSERT_TRUE(putIni("main", "XPOS", QStringLiteral("20"), galvero));
    EXPECT_EQ(bytesOf(user() + "/GALVERO.INI"), QByteArray("[Main]\r\nXPOS=20\r\n"));

    ASSERT_TRUE(putIni(QStringLiteral("Diretório Cópia"), QStringLiteral("DiretórioPath"),
                       QStringLiteral("C:\\Dados Ação"), "VASTRELO.INI"));
    // Section, key and file name all differ in case from what was written, and Ó must match ó,
    // which folding ASCII letters alone would miss.
    EXPECT_EQ(getIni(QStringLiteral("DIRETÓRIO CÓPIA"), QStringLiteral("diretóriopath"), "",
                     "vastrelo.ini"),
              QStringLiteral("C:\\Dados Ação"));
    // One byte a character on disk.
    EXPECT_EQ(bytesOf(user() + "/VASTRELO.INI"),
              QByteArray("[Diret\xF3rio C\xF3pia]\r\nDiret\xF3rioPath=C:\\Dados A\xE7\xE3o\r\n"));
}

TEST_F(IniTest, EmptySectionNameIsASectionOfItsOwn)
{
    write(user() + "/GALVERO.INI", "Orphan=1\r\n[Main]\r\nFontName=Courier\r\n");
    // A key above the first header belongs to no section, so asking for the empty section name
    // does not reach it.
    EXPECT_EQ(getIni("", "Orphan", "none", galvero), QStringLiteral("none"));

    // The first call adds a "[]" header at the end of the file; the second must find that header
    // again and add its key below it, not open another.
    ASSERT_TRUE(putIni("", "FontName", QStringLiteral("Arial"), galvero));
    ASSERT_TRUE(putIni("", "FontSize", QStringLiteral("10"), galvero));
    EXPECT_EQ(getIni("", "FontName", "", galvero), QStringLiteral("Arial"));
    EXPECT_EQ(getIni("Main", "FontName", "", galvero), QStringLiteral("Courier"));
    EXPECT_EQ(bytesOf(user() + "/GALVERO.INI"),
              QByteArray("Orphan=1\r\n[Main]\r\nFontName=Courier\r\n"
                         "[]\r\nFontName=Arial\r\nFontSize=10\r\n"));
}

TEST_F(IniTest, RewritingKeepsCommentsBlankLinesAndOrder)
{
    const QString path = work() + "/TREVOLANDIME.INI";
    write(path, "; configura\xE7\xE3o da esta\xE7\xE3o\r\n"
                "[Preserved]\r\n"
                "; pasta de dados\r\n"
                "GLO:DefaultPath=C:\\DADOS\r\n"
                "GLO:SetDefaultPath=0\r\n"
                "\r\n"
                "; outra se\xE7\xE3o\r\n"
                "[Temas]\r\n"
                "Estilo=1\n"); // a bare LF end is read too
    const QString name = QStringLiteral(".\\TREVOLANDIME.INI");
    // Three kinds of edit on one file: a value replaced in place, a new key put after the
    // section's last key and before the blank line, and a section's only key removed with its
    // header left standing.
    ASSERT_TRUE(putIni("Preserved", "GLO:SetDefaultPath", QStringLiteral("1"), name));
    ASSERT_TRUE(putIni("Preserved", "Novo", QStringLiteral("x"), name));
    ASSERT_TRUE(putIni("Temas", "Estilo", std::nullopt, name));
    EXPECT_EQ(bytesOf(path), QByteArray("; configura\xE7\xE3o da esta\xE7\xE3o\r\n"
                                        "[Preserved]\r\n"
                                        "; pasta de dados\r\n"
                                        "GLO:DefaultPath=C:\\DADOS\r\n"
                                        "GLO:SetDefaultPath=1\r\n"
                                        "Novo=x\r\n"
                                        "\r\n"
                                        "; outra se\xE7\xE3o\r\n"
                                        "[Temas]\r\n"));
    EXPECT_EQ(entries(work()), QStringList{"TREVOLANDIME.INI"}); // no temporary or lock left
}

TEST_F(IniTest, NamesFindTheirFoldersAndMatchFilesIgnoringCase)
{
    write(user() + "/galvero.ini", "[Main]\r\nXPos=1\r\n");
    write(pathOf("work/estilos/Estilos.ini"), "[trevolandime]\r\nTheme=azul.sty\r\n");

    EXPECT_EQ(getIni("Main", "XPos", "", galvero), QStringLiteral("1"));
    // From work/prog the name climbs to work, then has to match estilos/Estilos.ini in both folder
    // and file name whatever the case. Backslashes and slashes lead to the same file.
    EXPECT_EQ(getIni("trevolandime", "Theme", "*.sty", "..\\ESTILOS\\ESTILOS.INI"),
              QStringLiteral("azul.sty"));
    EXPECT_EQ(getIni("trevolandime", "Theme", "*.sty", "../estilos/ESTILOS.INI"),
              QStringLiteral("azul.sty"));

    // Writing must reuse the file found under another case. On a case-sensitive file system a
    // second file would otherwise appear, which the entries checks would show.
    ASSERT_TRUE(putIni("Main", "YPos", QStringLiteral("2"), galvero));
    ASSERT_TRUE(putIni("trevolandime", "Enabled", QStringLiteral("0"), "..\\ESTILOS\\ESTILOS.INI"));
    EXPECT_EQ(entries(user()), QStringList{"galvero.ini"});
    EXPECT_EQ(bytesOf(user() + "/galvero.ini"), QByteArray("[Main]\r\nXPos=1\r\nYPos=2\r\n"));
    EXPECT_EQ(entries(pathOf("work/estilos")), QStringList{"Estilos.ini"});

    // Folder-relative names go to the working folder, bare names to the user folder,
    // absolute paths stand as they are.
    ASSERT_TRUE(putIni("0", "MessageHook", QStringLiteral("1"), ".\\preferences.ini"));
    ASSERT_TRUE(putIni("WallPaper", "TREVOLANDIME", QStringLiteral("f.jpg"), "WALLPAPER.INI"));
    const QString absolute = pathOf("elsewhere/PDF.INI");
    write(absolute, "[Gera]\r\nStatus=1\r\n");
    EXPECT_EQ(getIni("Gera", "Status", "", absolute), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(work() + "/preferences.ini"));
    EXPECT_TRUE(QFile::exists(user() + "/WALLPAPER.INI"));
    // The resolved path carries the spelling on disk, preferences.ini, not the one asked for.
    EXPECT_EQ(IniLocations::resolve(".\\PREFERENCES.INI"), work() + "/preferences.ini");
}

TEST_F(IniTest, BareNamesCreateTheUserFolderWhenMissing)
{
    // Neither of these two folder levels exists yet, so the write has to make both.
    const QString fresh = pathOf("novo/usuario");
    IniLocations::setUserFolder(fresh);
    ASSERT_TRUE(putIni("Temas", "Estilo", QStringLiteral("1"), "Trevolandime.INI"));
    EXPECT_EQ(getIni("TEMAS", "ESTILO", "0", "TREVOLANDIME.ini"), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(fresh + "/Trevolandime.INI"));
}

TEST_F(IniTest, Utf8FilesWithByteOrderMarkAreReadAndKeptUtf8)
{
    write(user() + "/MEUSITE.INI",
          "\xEF\xBB\xBF[Site]\r\nNome=Ind\xC3\xBAstria \xE2\x86\x92 A\r\n");
    EXPECT_EQ(getIni("site", "nome", "", "MEUSITE.INI"), QStringLiteral("Indústria → A"));
    // The mark stays at the front and the new value is added as UTF-8, with ã as the two bytes C3
    // A3.
    ASSERT_TRUE(putIni("Site", "Cidade", QStringLiteral("São Paulo"), "MEUSITE.INI"));
    EXPECT_EQ(bytesOf(user() + "/MEUSITE.INI"),
              QByteArray("\xEF\xBB\xBF[Site]\r\nNome=Ind\xC3\xBAstria \xE2\x86\x92 A\r\n"
                         "Cidade=S\xC3\xA3o Paulo\r\n"));
}

// A file without a mark is UTF-8 when its bytes are valid UTF-8 (what printf in a shell
// and the editors here write), else Windows-1252; a change is written back in the
// encoding read, and a character Windows-1252 lacks turns the file into UTF-8.
TEST_F(IniTest, FilesWithoutAMarkAreReadAsTheirBytesSayAndWrittenBackAlike)
{
    // The literals are split before "es" because a hex escape takes every hex digit that follows:
    // \xB5es in one piece would swallow the e.
    const struct
    {
        const char *what;
        QByteArray before;
        QString value;
        QByteArray after;
    } cases[] = {
        {"UTF-8",
         "[P]\r\nDir=/srv/A\xC3\xA7\xC3\xB5"
         "es & Cia/dados\r\n",
         QStringLiteral("/srv/Ações & Cia/dados"),
         "[P]\r\nDir=/srv/A\xC3\xA7\xC3\xB5"
         "es & Cia/dados\r\nNovo=S\xC3\xA3o\r\n"},
        {"Windows-1252",
         "[P]\r\nDir=/srv/A\xE7\xF5"
         "es & Cia/dados\r\n",
         QStringLiteral("/srv/Ações & Cia/dados"),
         "[P]\r\nDir=/srv/A\xE7\xF5"
         "es & Cia/dados\r\nNovo=S\xE3o\r\n"},
        {"ASCII", "[P]\r\nDir=/srv/dados\r\n", QStringLiteral("/srv/dados"),
         "[P]\r\nDir=/srv/dados\r\nNovo=S\xE3o\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write(user() + "/GALVERO.INI", c.before);
        EXPECT_EQ(getIni("P", "Dir", "", galvero), c.value);
        // The added ã shows the encoding chosen for writing: C3 A3 in the UTF-8 file, the single
        // byte E3 in the other two. Plain ASCII is valid as either and is written as Windows-1252.
        ASSERT_TRUE(putIni("P", "Novo", QStringLiteral("São"), galvero));
        EXPECT_EQ(bytesOf(user() + "/GALVERO.INI"), c.after);
        // Reading the old value again catches a rewrite that mixes encodings, which would change
        // how the whole file is taken.
        EXPECT_EQ(getIni("P", "Dir", "", galvero), c.value);
    }

    // A path Windows-1252 cannot hold: the whole file goes to UTF-8 and reads back.
    write(user() + "/GALVERO.INI", "[P]\r\nDir=/srv/A\xE7\xF5"
                                   "es\r\n");
    // The old bytes E7 F5 must be converted to C3 A7 C3 B5 along with the new text. No mark is
    // added, so the reads below depend on the bytes being recognised as UTF-8.
    ASSERT_TRUE(putIni("P", "Outro", QStringLiteral("/srv/漢"), galvero));
    EXPECT_EQ(bytesOf(user() + "/GALVERO.INI"), QByteArray("[P]\r\nDir=/srv/A\xC3\xA7\xC3\xB5"
                                                           "es\r\nOutro=/srv/\xE6\xBC\xA2\r\n"));
    EXPECT_EQ(getIni("P", "Dir", "", galvero), QStringLiteral("/srv/Ações"));
    EXPECT_EQ(getIni("P", "Outro", "", galvero), QStringLiteral("/srv/漢"));
}

TEST_F(IniTest, ValuesKeepTheirBlanksAndQuotesThroughARoundTrip)
{
    write(user() + "/GALVERO.INI", "[A]\r\n  Quoted  =  \"x y\"  \r\n");
    // Blanks around the key and the value are dropped first, then the enclosing pair of quotes,
    // which leaves x y.
    EXPECT_EQ(getIni("a", "quoted", "", galvero), QStringLiteral("x y"));

    // Plain writing would lose some of these to the trimming and unquoting done on reading: outer
    // blanks and a matching pair of quotes must survive. A lone quote, a second = and a ; must
    // stay part of the value.
    const QString values[] = {QStringLiteral("  lead"),   QStringLiteral("trail  "),
                              QStringLiteral("\"both\""), QStringLiteral("'single'"),
                              QStringLiteral("\"half"),   QStringLiteral("a=b;c")};
    for (const QString &value : values) {
        ASSERT_TRUE(putIni("A", "V", value, galvero));
        EXPECT_EQ(getIni("A", "V", "", galvero), value);
    }
}

TEST_F(IniTest, UnwritableTextIsRefusedAndTheFileKept)
{
    const QByteArray before("[A]\r\nk=1\r\n");
    write(user() + "/GALVERO.INI", before);
    // Written as it stands, this value would end its line and open a section [B] holding x=1,
    // which the last check looks for.
    EXPECT_FALSE(putIni("A", "k", QStringLiteral("2\r\n[B]\r\nx=1"), galvero));
    EXPECT_FALSE(putIni("A", "k\nx", QStringLiteral("2"), galvero));
    // The ] would close the header early and leave a section named A.
    EXPECT_FALSE(putIni("A]x", "k", QStringLiteral("2"), galvero));
    // The line would read k=x=2, which is key k with the value x=2.
    EXPECT_FALSE(putIni("A", "k=x", QStringLiteral("2"), galvero));
    EXPECT_EQ(bytesOf(user() + "/GALVERO.INI"), before);
    EXPECT_EQ(getIni("B", "x", "none", galvero), QStringLiteral("none"));
}

TEST_F(IniTest, ChangesWrittenByAnotherProcessAreSeen)
{
    const QString path = user() + "/GALVERO.INI";
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // Sets the modification time back to one fixed moment after each write, so two versions cannot
    // be told apart by it. Opening for reading and writing does not truncate, so the bytes just
    // written stay.
    const auto writeAged = [&](const QByteArray &bytes) {
        write(path, bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    };
    writeAged("[A]\r\nk=1\r\n");
    EXPECT_EQ(getIni("A", "k", "", galvero), QStringLiteral("1"));
    // Reading twice with no change between gives a remembered copy, if there is one, the chance to
    // answer.
    EXPECT_EQ(getIni("A", "k", "", galvero), QStringLiteral("1"));
    QThread::msleep(20); // let the change time move on
    // Same size and modification time as the version read before.
    writeAged("[A]\r\nk=2\r\n");
    // Both versions are 10 bytes long with the same modification time, so a check of those two
    // alone would still give 1.
    EXPECT_EQ(getIni("A", "k", "", galvero), QStringLiteral("2"));
    // Once the file is gone the default must come back, not the last value read.
    QFile::remove(path);
    EXPECT_EQ(getIni("A", "k", "gone", galvero), QStringLiteral("gone"));
}

} // namespace
