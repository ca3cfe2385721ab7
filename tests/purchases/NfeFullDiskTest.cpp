/*
 * Runs one import twice on the same open files, first with the disk full and then with room again.
 * Everything the import needs beforehand, that is the created files, the stock room and the
 * supplier, is stored while there is still space, so the first write to fail is the import's own.
 */
#include "NfeText.h"
#include "TinyDisk.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "purchases/NfeImport.h"

#include "platform/files/CreateRoots.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

qint64 records(files::DataFile &file)
{
    return file.records();
}

// The data folder's disk full: the import names that cause, says nothing was imported
// and leaves every file as it was; with room again the same file imports.
TEST(NfeFullDisk, SaysTheDiskIsFullAndImportsNothing)
{
    TinyDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    files::CreateRoot root(disk.path());
    // The invoice lies outside the small disk, so filling that disk cannot keep the invoice from
    // being written or read.
    QTemporaryDir elsewhere;
    const QString xml = QDir(elsewhere.path()).filePath(QStringLiteral("nota.xml"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(nfeText().toUtf8());
    }
    rt::Context context;
    rt::ContextScope scope(context);
    const auto dataFiles = purchases::NfeImport::dataFiles();
    for (files::DataFile *file : dataFiles) {
        file->setName(disk.pathOf(file->label()));
        ASSERT_TRUE(file->create()) << file->label().toStdString();
        ASSERT_TRUE(file->open()) << file->label().toStdString();
    }
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = 1;
    ASSERT_TRUE(data::FILIAIS.add());
    // The issuer is known: the purchase header is the first thing written.
    auto &forn = data::FORNECE.rec();
    forn.clear();
    forn.CODIGOFORNE = 1;
    // Must equal the issuer's tax number in nfeText(); otherwise the import would have a supplier
    // to add before the purchase, and the message below would name another file.
    forn.CPFCGC = QStringLiteral("11222333000181");
    ASSERT_TRUE(data::FORNECE.add());

    ASSERT_TRUE(disk.fill());
    const auto result = purchases::NfeImport::importFile(xml, 1);
    EXPECT_EQ(result.outcome, purchases::NfeImportResult::WriteFailed);
    // The error code must still hold the cause after the import has returned, whatever it did to
    // undo its work.
    EXPECT_EQ(files::errorCode(), files::DiskFull);
    // The operation and its cause apart.
    EXPECT_TRUE(result.message.contains(
        QStringLiteral("Erro incluindo Nfe em COMPRAS: Disco ou pasta temporária cheio")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith(QStringLiteral(" Nada foi importado.")))
        << result.message.toStdString();
    // FILIAIS and FORNECE are left out because the test itself put a record in each.
    for (files::DataFile *file : dataFiles)
        if (file != &data::FILIAIS && file != &data::FORNECE)
            EXPECT_EQ(records(*file), 0) << file->label().toStdString();

    // Deleting the filler frees the space. The second import uses the same context and open files,
    // so it also shows that the failed one left nothing pending.
    ASSERT_TRUE(QFile::remove(disk.pathOf(QStringLiteral("filler.bin"))));
    EXPECT_TRUE(purchases::NfeImport::importFile(xml, 1).imported());
    for (files::DataFile *file : dataFiles)
        file->close();
}

} // namespace
