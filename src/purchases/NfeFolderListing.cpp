/*
 * Records the XML files of a folder as unmarked XMLCAD entries and keeps the folder in an INI
 * file, from which storedFolder() gives it back to the batch import. The folder is written last,
 * so it changes only after a listing without a failed add.
 */
#include "purchases/NfeFolderListing.h"

#include "data/DataPathManager.h"
#include "data/files/XMLCAD.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Ini.h"
#include "platform/rt/Text.h"

#include <QDir>
#include <QFileInfo>

namespace purchases {

namespace {

// Reading and writing share these names; another spelling would leave a folder already stored
// unfound.
const QString folderSection = QStringLiteral("CamiminhoXML");
const QString folderKey = QStringLiteral("Pasta");

} // namespace

QString NfeFolderListing::iniFile()
{
    return QDir(data::DataPathManager::instance().GetPathToData())
        .filePath(QStringLiteral("XMLPASTA.INI"));
}

QString NfeFolderListing::storedFolder()
{
    // Empty when no folder has been stored yet.
    return rt::clip(rt::getIni(folderSection, folderKey, QString(), iniFile()));
}

NfeListingResult NfeFolderListing::listFolder(const QString &folder, int32_t today)
{
    NfeListingResult result;
    const QString path = rt::clip(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        // Listing the drive's root, or recording a folder no station can read, helps nobody.
        result.outcome = NfeListingResult::NoFolder;
        result.message = path.isEmpty() ? QStringLiteral("Informe a pasta dos arquivos XML.")
                                        : QStringLiteral("A pasta %1 não foi encontrada.")
                                              .arg(QDir::toNativeSeparators(path));
        return result;
    }
    // QDir matches name filters without regard to case by default, so "nota.xml" is found too.
    // Subfolders are not searched.
    const QFileInfoList files =
        QDir(path).entryInfoList({QStringLiteral("*.XML")}, QDir::Files | QDir::Hidden, QDir::Name);
    auto &xml = data::XMLCAD.rec();
    for (const QFileInfo &file : files) {
        if (file.size() == 0)
            continue;
        xml.clear();
        xml.DESCRICAO = file.fileName();
        if (data::XMLCAD.get(xml.CHAVE_01))
            continue; // listed before: its marks stay
        // Cleared again so that nothing from the failed lookup gets into the new entry.
        xml.clear();
        xml.DESCRICAO = file.fileName();
        xml.MARCA = 0;
        xml.ENVIADO = 0;
        xml.DATA_IMPORTA = today;
        if (!data::XMLCAD.add()) {
            result.outcome = NfeListingResult::AddFailed;
            result.message = QStringLiteral("Erro incluindo XML: ") + files::error();
            return result;
        }
        ++result.added;
    }
    // Reached even when no file was new, so choosing an already listed folder still makes it the
    // stored one.
    rt::putIni(folderSection, folderKey, path, iniFile());
    return result;
}

} // namespace purchases
