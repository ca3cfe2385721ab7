/*
 * Checks the listing of a folder of XML files into XMLCAD, and the INI entry that remembers the
 * folder. Each test calls listFolder() with a made-up day number, then compares the whole list as
 * text, so that an entry's day tells which call added it. The list, the data path and the current
 * folder are process-wide state: set-up redirects them to the test's folder and tear-down undoes
 * that.
 */
#include "purchases/NfeFolderListing.h"

#include "CurrentFolder.h"
#include "TempFolderTest.h"

#include "data/DataPathManager.h"
#include "data/files/XMLCAD.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"

#include <QFile>
#include <QStringList>
#include <memory>

using data::XMLCAD;
using purchases::NfeFolderListing;
using purchases::NfeListingResult;

// The list in the current folder, the data folder's "XMLPASTA.INI", and a folder of NF-e
// files with what must be left out: an empty file, a subfolder named like a file, others.
class NfeFolderListingTest : public TempFolderTest
{
protected:
    // XMLCAD is given no path here, so the current folder must be switched before create() for the
    // list to land in the test's folder.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        QDir(folder()).mkpath(QStringLiteral("dados"));
        // One call makes both the "notas" folder, which writeNote() needs, and the subfolder whose
        // name ends like an invoice.
        QDir(folder()).mkpath(QStringLiteral("notas/D.XML"));
        m_current = std::make_unique<CurrentFolder>(folder());
        // The path manager is a single shared instance; without the saved value, later tests would
        // go on using this test's folder.
        m_savedData = data::DataPathManager::instance().GetPathToData();
        data::DataPathManager::instance().SetPathToData(pathOf(QStringLiteral("dados")));
        m_scope = std::make_unique<rt::ContextScope>(m_context);
        ASSERT_TRUE(XMLCAD.create());
        ASSERT_TRUE(XMLCAD.open());
        // Three spellings of the extension, all of which must be listed: the match ignores case.
        for (const char *name : {"A.XML", "b.xml", "Nota Fiscal 3.Xml"})
            writeNote(QString::fromLatin1(name), "<nfeProc/>");
        writeNote(QStringLiteral("C.XML"), "");
        writeNote(QStringLiteral("leia.txt"), "x");
    }
    // The list is closed while the context it was opened on is still current; only then are the
    // scope and the saved paths given back.
    void TearDown() override
    {
        XMLCAD.close();
        m_scope.reset();
        data::DataPathManager::instance().SetPathToData(m_savedData);
        m_current.reset();
    }
    void writeNote(const QString &name, const QByteArray &bytes)
    {
        QFile file(pathOf(QStringLiteral("notas/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Every entry as "name/marked/chosen/listed day", in name order.
    static QStringList entries()
    {
        // Walks by name through the shared record buffer, so a record the caller had loaded in
        // XMLCAD is no longer there afterwards.
        QStringList rows;
        auto &xml = XMLCAD.rec();
        XMLCAD.setKeyOrder(xml.CHAVE_01);
        while (XMLCAD.next())
            rows << QStringLiteral("%1/%2/%3/%4")
                        .arg(xml.DESCRICAO.clipped())
                        .arg(int(xml.MARCA))
                        .arg(int(xml.ENVIADO))
                        .arg(int(xml.DATA_IMPORTA));
        return rows;
    }
    QString stored() const
    {
        return rt::getIni(QStringLiteral("CamiminhoXML"), QStringLiteral("Pasta"),
                          QStringLiteral("<none>"), pathOf(QStringLiteral("dados/XMLPASTA.INI")));
    }

    rt::Context m_context;
    std::unique_ptr<rt::ContextScope> m_scope;
    std::unique_ptr<CurrentFolder> m_current;
    QString m_savedData;
};

TEST_F(NfeFolderListingTest, ListsTheFilesOnceAndKeepsTheMarksOfListedOnes)
{
    const files::Layout &layout = data::XmlcadRecord::recordLayout();
    // Pins the record size and the number of keys, so a change to the stored layout shows up here.
    EXPECT_EQ(layout.recordSize, 309);
    EXPECT_EQ(layout.keys.size(), 5u);

    const QString notes = pathOf(QStringLiteral("notas"));
    NfeListingResult result = NfeFolderListing::listFolder(notes, 80000);
    EXPECT_EQ(result.outcome, NfeListingResult::Listed);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("A.XML/0/0/80000"), QStringLiteral("b.xml/0/0/80000"),
                           QStringLiteral("Nota Fiscal 3.Xml/0/0/80000")}));
    EXPECT_EQ(stored(), notes);
    EXPECT_EQ(NfeFolderListing::storedFolder(), notes);

    // The user chose A.XML and it was imported; a new file arrives.
    auto &xml = XMLCAD.rec();
    // The key ignores case: "a.xml" finds the entry listed as "A.XML", and the entry keeps its own
    // spelling when it is put back.
    xml.DESCRICAO = QStringLiteral("a.xml");
    ASSERT_TRUE(XMLCAD.get(xml.CHAVE_01));
    xml.ENVIADO = 1;
    xml.MARCA = 1;
    ASSERT_TRUE(XMLCAD.put());
    writeNote(QStringLiteral("E.XML"), "<nfeProc/>");
    // The second call passes day 80001, so only E.XML may carry it; the three older entries must
    // still show 80000, and A.XML its two marks.
    result = NfeFolderListing::listFolder(notes + QStringLiteral("   "), 80001);
    EXPECT_EQ(result.added, 1);
    // E.XML stands between b.xml and the "Nota" file, as the name order ignores case too.
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("A.XML/1/1/80000"), QStringLiteral("b.xml/0/0/80000"),
                           QStringLiteral("E.XML/0/0/80001"),
                           QStringLiteral("Nota Fiscal 3.Xml/0/0/80000")}));
    EXPECT_EQ(stored(), notes); // without the trailing blanks
}

TEST_F(NfeFolderListingTest, ABlankOrMissingFolderListsNothingAndKeepsTheIni)
{
    // A good listing comes first, so that there are three entries and a stored folder for the
    // failing calls to leave alone.
    ASSERT_EQ(NfeFolderListing::listFolder(pathOf(QStringLiteral("notas")), 80000).outcome,
              NfeListingResult::Listed);
    // Blanks alone ask for a folder; a path that does not exist is named in the message with the
    // platform's own separators.
    const struct MissingFolderCase
    {
        QString folder;
        QString message;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("Informe a pasta dos arquivos XML.")},
        {pathOf(QStringLiteral("sumiu")),
         QStringLiteral("A pasta %1 não foi encontrada.")
             .arg(QDir::toNativeSeparators(pathOf(QStringLiteral("sumiu"))))},
    };
    for (const MissingFolderCase &c : cases) {
        const NfeListingResult result = NfeFolderListing::listFolder(c.folder, 80001);
        EXPECT_EQ(result.outcome, NfeListingResult::NoFolder);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.added, 0);
        // Checked after each case, so a failed call neither empties the list nor overwrites the
        // remembered folder.
        EXPECT_EQ(entries().size(), 3);
        EXPECT_EQ(stored(), pathOf(QStringLiteral("notas")));
    }
}
