/*
 * Checks which name each data file ends up with. The fixture registers the files with a manager,
 * tells it the data folder and applies the path, in that order; the tests then read the names from
 * the file objects. Registered files must lie in the data folder, some under a name that differs
 * from their label. Files with a literal name must keep it and stay out of the registrations.
 */
#include "data/FileRegistry.h"
#include "data/DataPathManager.h"
#include "data/DeclaredFiles.h"
#include "data/files/XMLCAD.h"

#include "TempFolderTest.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using data::FileRegistry;

class FileRegistryTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        FileRegistry::registerAll(manager);
        manager.SetPathToData(QDir::toNativeSeparators(folder()));
        ASSERT_TRUE(manager.ApplyPath());
    }

    // Names are compared as strings, so the expected one is spelled with the same native
    // separators as the path handed to the manager.
    QString inData(const QString &name) const
    {
        return QDir::toNativeSeparators(folder()) + QDir::separator() + name;
    }

    data::DataPathManager manager;
};

TEST_F(FileRegistryTest, NamesInTheDataFolder)
{
    // Label and name can differ: AuditRec is stored as AudRec, and MesControls as the table
    // MesContr inside mensagens.db3.
    struct Case
    {
        const char *label, *name;
    } cases[] = {
        {"PRODUTO", "PRODUTO"},
        {"CLIENTES", "CLIENTES"},
        {"AuditRec", "AudRec"},
        {"AuditNew", "auditnew.dat"},
        {"RunTimeF", "RunTimeF"},
        {"DynaLbls", "DynaLbls"},
        {"Audit", "Audit"},
        {"TAB_IMPO", "TAB_IMPO"},
        {"EPI", "EPI"},
        // The message log in a database of its own beside the data's.
        {"MesControls", "mensagens.db3\\!MesContr"},
        {"Messages", "mensagens.db3\\!Messages"},
    };
    for (const auto &c : cases) {
        auto *file = files::DataFile::byLabel(QString::fromLatin1(c.label));
        ASSERT_TRUE(file) << c.label;
        EXPECT_EQ(file->name(), inData(QString::fromLatin1(c.name))) << c.label;
    }
}

TEST_F(FileRegistryTest, RegistersInTheStartUpOrder)
{
    // The start-up's order, of the files this program declares.
    const QStringList order = {
        "CLIENTES", "TAB_IMPO", "FORNECE",  "USUARIO",  "PRODUTO",  "HISTORIC", "LASTLANC",
        "ACERTBAL", "ALIQUOTA", "COMPRAS",  "CONTPAG",  "EMPRESAS", "CONTREC",  "FABRICAN",
        "FILIAIS",  "GRUPO",    "FERIADOS", "MOVENTRA", "MOVVENDA", "NATSERV",  "PAGAMEN",
        "RECEBER",  "VENDAS",   "POSESTOK", "NOTASEQ",  "REPRESEN", "DynaLbls", "MesControls",
        "Messages", "CANCELA1", "Audit",    "AuditRec", "RunTimeF", "AuditNew", "AuditBck",
        "EPI",      "CONVLOG",  "CONVPROG", "ABERTURA"};
    QStringList registered;
    for (const auto &r : FileRegistry::registrations()) {
        registered << r.file->label();
        // The labelText is a text apart from the label: MesControls has 11 characters as a label,
        // while its labelText may have at most 8.
        EXPECT_LE(qstrlen(r.labelText), 8u) << r.labelText;
    }
    // Compares the whole list, so a file that is missing, extra or moved fails the test. The
    // manager must then hold the same 39 files.
    EXPECT_EQ(registered, order);
    EXPECT_EQ(manager.fileCount(), order.size());
}

TEST_F(FileRegistryTest, LiteralNamesStayInTheCurrentFolder)
{
    // SetUp has already applied the data path when these names are read, so finding them unchanged
    // shows that ApplyPath left them alone.
    struct Case
    {
        const char *label, *name;
    } cases[] = {
        {"XMLCAD", "XMLCAD"}, {"Paths", "PATHS"},       {"WORK_3", "WORK_3"},
        {"WORK_6", "WORK_6"}, {"QBECRIT_", "QBECRIT_"}, {"QBESET_", "QBESET_"},
    };
    for (const auto &c : cases) {
        auto *file = files::DataFile::byLabel(QString::fromLatin1(c.label));
        ASSERT_TRUE(file) << c.label;
        EXPECT_EQ(file->nameKind(), files::NameKind::Literal) << c.label;
        EXPECT_EQ(file->name(), QString::fromLatin1(c.name)) << c.label;
        // Compares the file objects themselves, not their labels: none of the registrations may
        // point at a literal file.
        for (const auto &r : FileRegistry::registrations())
            EXPECT_NE(r.file, file) << c.label;
    }
}

} // namespace
