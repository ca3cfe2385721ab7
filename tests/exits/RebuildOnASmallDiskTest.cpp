#include "Patience.h"
#include "PrivateTemp.h"
#include "StockThroughWindows.h"
#include "TinyDisk.h"

#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/Audit.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"
#include "platform/files/CreateRoots.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "shell/run/IndexWindow.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <iostream>

namespace {

// Every position of room 1 and every product's stock and average, as one digest.
QByteArray roomDigest()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    data::POSESTOK.open();
    auto &pose = data::POSESTOK.rec();
    pose.clear();
    data::POSESTOK.set(pose.CHAVEPRODUTO);
    while (data::POSESTOK.next())
        hash.addData(data::POSESTOK.record().image());
    data::POSESTOK.close();
    data::PRODUTO.open();
    auto &pro = data::PRODUTO.rec();
    pro.clear();
    data::PRODUTO.set(pro.CHAVE_01);
    while (data::PRODUTO.next())
        hash.addData((pro.CODIGOPRODUTO.clipped() + u' ' + pro.ESTOQUEATUAL.value().toString() +
                      u' ' + pro.PRECOCUSTOMEDIO.value().toString())
                         .toUtf8());
    data::PRODUTO.close();
    return hash.result().toHex();
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

} // namespace

using RebuildOnASmallDiskTest = StockThroughWindowsTest;

// A check by hand, not of the suite: a real-sized room (a folder the rebuild benchmark
// wrote, in TREV_REBUILD_ROOM_FOLDER) rebuilt through the window with the temporary folder
// on a tmpfs that holds the gathered work file but not its index. The run stops with its
// message and the room's positions, stocks and averages are those before it.
TEST_F(RebuildOnASmallDiskTest, ARealRoomStopsWithItsMessageAndKeepsItsFigures)
{
    const QString room = qEnvironmentVariable("TREV_REBUILD_ROOM_FOLDER");
    if (room.isEmpty())
        GTEST_SKIP() << "a check by hand: give TREV_REBUILD_ROOM_FOLDER";
    for (files::DataFile *file : std::initializer_list<files::DataFile *>{
             &data::PRODUTO, &data::POSESTOK, &data::LASTLANC, &data::COMPRAS, &data::MOVENTRA,
             &data::VENDAS, &data::MOVVENDA, &data::ACERTBAL, &data::EPI, &data::Audit,
             &data::ABERTURA})
        file->setName(QDir(room).filePath(file->label()));
    const files::CreateRoot dataFolder(room); // the run lock's file goes beside the positions
    const int32_t first = 80000;
    const int32_t last = first + 364;

    // A first run settles the room and measures the gathered work file.
    qint64 gathered = 0;
    shell::run::indexBuildFault = [&gathered](const QString &) {
        QDir temp(privateTempIn(QDir::tempPath()));
        for (const QString &name :
             temp.entryList({QStringLiteral("trev-reconst-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            gathered = std::max(gathered, folderBytes(temp.filePath(name)));
        return false;
    };
    rebuildThroughWindow(first, last);
    shell::run::indexBuildFault = {};
    for (const QString &text : messageTexts())
        std::cout << "first run: " << qPrintable(text) << std::endl;
    ASSERT_GT(gathered, 0);
    const QByteArray before = roomDigest();
    const QStringList listBefore = positions(1, QStringLiteral("P00001"));
    std::cout << "gathered work file: " << gathered / 1024 << " KiB" << std::endl;

    TinyDisk disk(int(gathered / 1024 + 2048)); // the work file and a little more
    ASSERT_TRUE(disk.mounted()) << "needs root to mount a small tmpfs";
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", disk.path().toLocal8Bit());
    win::setMessageHook(nullptr); // the messages as the clerk sees them
    recorder.messages.clear();

    rt::Context &context = harness.start(stock::ReconstituiSaldos);
    ASSERT_TRUE(harness.find(QStringLiteral("ReconstituiSaldos")));
    ASSERT_NO_FATAL_FAILURE(typeEntries({{QStringLiteral("?Numero1"), QStringLiteral("1")},
                                         {QStringLiteral("?Data1"), shown(first)},
                                         {QStringLiteral("?Data2"), shown(last)}}));
    ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
    QStringList texts;
    for (const char *shot : {"rebuild-index-message.png", "rebuild-interrupted.png"}) {
        win::MessageBox *box = harness.messageBox(testing_patience::limit);
        ASSERT_TRUE(box);
        texts << box->message().text;
        harness.settle(200);
        saveShot(box, QString::fromLatin1(shot));
        ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
        ASSERT_TRUE(harness.waitFor([&] { return harness.messageBox(0) != box; }));
    }
    ASSERT_TRUE(harness.ended(context));
    qputenv("TMPDIR", savedTemp);
    for (const QString &text : texts)
        std::cout << "message: " << qPrintable(text) << std::endl;
    EXPECT_EQ(texts[0],
              QStringLiteral("Não foi possível classificar o arquivo WORK_3: Disco ou pasta "
                             "temporária cheio.|O processo foi interrompido: é preciso "
                             "processá-lo novamente."));
    EXPECT_EQ(texts[1], QStringLiteral("Reconstituição interrompida: processe-a novamente."));
    EXPECT_EQ(roomDigest(), before);
    EXPECT_EQ(positions(1, QStringLiteral("P00001")), listBefore);
    productListShot(QStringLiteral("rebuild-small-disk-products.png"));
}
