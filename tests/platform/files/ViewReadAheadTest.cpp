#include "FilesFixture.h"

#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

#include "platform/files/FileName.h"
#include "platform/files/NoCaseCollation.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {

// Rows a view reads ahead against writes made while it reads: its own, served at
// once; another station's, served once the event loop has turned.
class ViewReadAheadTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        for (int codigo : {1, 2, 3, 5, 6})
            ASSERT_TRUE(addItem(codigo, QStringLiteral("ITEM %1").arg(codigo)));
        table = std::make_unique<files::DataFileViewTable>(ITEM);
        view = std::make_unique<files::View>(*table);
        view->setOrder(0);
        ASSERT_TRUE(view->open());
    }

    // In a context of its own, with its own connection: another station.
    static void otherStation(const std::function<void()> &write)
    {
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(ITEM.open());
        write();
        ITEM.close();
    }

    static void rename(int codigo, const QString &nome)
    {
        auto &r = ITEM.rec();
        r.CODIGO = codigo;
        ASSERT_TRUE(ITEM.get(r.CHAVE_01));
        r.NOME = nome;
        ASSERT_TRUE(ITEM.put());
    }

    QString nextName()
    {
        EXPECT_TRUE(view->next()) << view->errorText().toStdString();
        return QString::number(ITEM.rec().CODIGO) + u' ' + ITEM.rec().NOME.clipped();
    }

    std::unique_ptr<files::DataFileViewTable> table;
    std::unique_ptr<files::View> view;
};

TEST_F(ViewReadAheadTest, AnotherStationsCommitShowsAfterTheEventLoopTurns)
{
    EXPECT_EQ(nextName(), u"1 ITEM 1");
    otherStation([] {
        rename(2, QStringLiteral("OUTRO NOME"));
        ASSERT_TRUE(addItem(4, QStringLiteral("NOVO")));
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(nextName(), u"2 OUTRO NOME");
    EXPECT_EQ(nextName(), u"3 ITEM 3");
    EXPECT_EQ(nextName(), u"4 NOVO");
    EXPECT_EQ(nextName(), u"5 ITEM 5");
    EXPECT_EQ(nextName(), u"6 ITEM 6");
    EXPECT_FALSE(view->next());

    // At the end too: a record added meanwhile is read next.
    otherStation([] { ASSERT_TRUE(addItem(7, QStringLiteral("FIM"))); });
    QCoreApplication::processEvents();
    EXPECT_EQ(nextName(), u"7 FIM");
}

TEST_F(ViewReadAheadTest, OwnWritesShowAtOnceAndTheRecordCanBePut)
{
    EXPECT_EQ(nextName(), u"1 ITEM 1");
    rename(3, QStringLiteral("MEU NOME"));
    EXPECT_EQ(nextName(), u"2 ITEM 2");
    EXPECT_EQ(nextName(), u"3 MEU NOME");

    // Each record read ahead is the buffer's current record: a put writes that one.
    ITEM.rec().NOME = u"PELA VIEW";
    ASSERT_TRUE(ITEM.put());
    EXPECT_EQ(nextName(), u"5 ITEM 5");
    auto &r = ITEM.rec();
    r.CODIGO = 3;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    EXPECT_EQ(r.NOME.clipped(), u"PELA VIEW");
}

// Writes to another file keep the rows read ahead; a write to this file by another
// context of the process shows at once, as the view's own do.
TEST_F(ViewReadAheadTest, OtherFilesWritesKeepTheRowsAndThisFilesShow)
{
    ASSERT_TRUE(LOG.create());
    ASSERT_TRUE(LOG.open());
    auto logged = [](int codigo) {
        LOG.rec().clear();
        LOG.rec().CODIGO = codigo;
        return LOG.add();
    };
    EXPECT_EQ(nextName(), u"1 ITEM 1");
    ASSERT_TRUE(logged(1));
    EXPECT_EQ(nextName(), u"2 ITEM 2");
    ASSERT_TRUE(logged(2));
    {
        rt::Context other; // same process, connection of its own
        rt::ContextScope scope(other);
        ASSERT_TRUE(ITEM.open());
        rename(5, QStringLiteral("OUTRO NOME"));
        ITEM.close();
    }
    EXPECT_EQ(nextName(), u"3 ITEM 3");
    ASSERT_TRUE(logged(3));
    EXPECT_EQ(nextName(), u"5 OUTRO NOME");
    EXPECT_EQ(nextName(), u"6 ITEM 6");
    EXPECT_FALSE(view->next());
    EXPECT_EQ(LOG.records(), 3);
}

// An order no index gives is sorted at every fetch, and the fetches grow while the view
// reads on: every record comes once, in order, across batches of every size, both ways.
TEST_F(ViewReadAheadTest, SortedOrderReadsEveryRecordOnceAcrossGrowingBatches)
{
    {
        files::Transaction tx({&ITEM}, 1);
        for (int codigo = 7; codigo <= 400; ++codigo)
            ASSERT_TRUE(addItem(codigo, QStringLiteral("ITEM %1").arg(codigo),
                                QStringLiteral("G%1").arg(codigo % 3)));
        ASSERT_TRUE(tx.commit());
    }
    std::vector<std::pair<QString, int>> expected;
    for (int codigo : {1, 2, 3, 5, 6})
        expected.emplace_back(u"G"_s, codigo);
    for (int codigo = 7; codigo <= 400; ++codigo)
        expected.emplace_back(QStringLiteral("G%1").arg(codigo % 3), codigo);
    std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    files::View sorted(*table);
    ASSERT_TRUE(sorted.setOrder(u"+ITE:GRUPO,-ITE:CODIGO"_s));
    sorted.setBatchSize(3);
    ASSERT_TRUE(sorted.open());
    std::vector<int> read;
    while (sorted.next())
        read.push_back(ITEM.rec().CODIGO);
    std::vector<int> codes;
    for (const auto &e : expected)
        codes.push_back(e.second);
    EXPECT_EQ(read, codes);

    // Back from the end, then forward again from the middle.
    std::vector<int> back;
    for (int i = 0; i < 50 && sorted.previous(); ++i)
        back.push_back(ITEM.rec().CODIGO);
    ASSERT_EQ(back.size(), 50u);
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i], codes[codes.size() - 2 - i]);
    ASSERT_TRUE(sorted.next());
    EXPECT_EQ(int(ITEM.rec().CODIGO), codes[codes.size() - 50]);
}

// A long read in key order takes ever larger batches within one turn of the event loop:
// every record once and in order, whether it passes a few over, writes the records it
// reads, or turns back part of the way.
TEST_F(ViewReadAheadTest, AKeyOrderReadOnAcrossGrowingBatchesDeliversEachRecordOnce)
{
    {
        files::Transaction tx({&ITEM}, 1);
        for (int codigo = 7; codigo <= 3000; ++codigo)
            ASSERT_TRUE(addItem(codigo, QStringLiteral("ITEM %1").arg(codigo)));
        ASSERT_TRUE(tx.commit());
    }
    std::vector<int> codes{1, 2, 3, 5, 6};
    for (int codigo = 7; codigo <= 3000; ++codigo)
        codes.push_back(codigo);

    files::View filtered(*table);
    filtered.setOrder(0);
    filtered.setBatchSize(3);
    filtered.setPredicate([] { return ITEM.rec().CODIGO % 7 != 0; });
    ASSERT_TRUE(filtered.open());
    std::vector<int> read;
    while (filtered.next()) {
        read.push_back(ITEM.rec().CODIGO);
        if (ITEM.rec().CODIGO % 500 == 0) { // written while read: the rest still comes
            ITEM.rec().NOME = QStringLiteral("LIDO %1").arg(ITEM.rec().CODIGO);
            ASSERT_TRUE(ITEM.put()) << files::error().toStdString();
        }
    }
    std::vector<int> passing;
    std::copy_if(codes.begin(), codes.end(), std::back_inserter(passing),
                 [](int c) { return c % 7 != 0; });
    EXPECT_EQ(read, passing);

    // Back from the last one delivered, past the ones the predicate passes over.
    std::vector<int> back;
    for (int i = 0; i < 20 && filtered.previous(); ++i)
        back.push_back(ITEM.rec().CODIGO);
    ASSERT_EQ(back.size(), 20u);
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i], passing[passing.size() - 2 - i]);
    ASSERT_TRUE(filtered.next());
    EXPECT_EQ(int(ITEM.rec().CODIGO), passing[passing.size() - 20]);
}

// A long read goes on with the query it began while nothing can have changed: a write
// of another context in the middle does not wait for it, another station writes as soon
// as the event loop has turned, and every record still comes once, in order, with what
// was written before it was reached.
TEST_F(ViewReadAheadTest, AReadOnLetsWritersInAndShowsTheirWrites)
{
    {
        files::Transaction tx({&ITEM}, 1);
        for (int codigo = 7; codigo <= 2000; ++codigo)
            ASSERT_TRUE(addItem(codigo, QStringLiteral("ITEM %1").arg(codigo)));
        ASSERT_TRUE(tx.commit());
    }
    sqlite3 *station = nullptr;
    const auto database = files::FileName::resolve(pathOf("ITEM")).database;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    files::registerNoCaseCollation(station);

    const auto stationWrites = [&](int codigo, const QString &nome) {
        const QByteArray sql = "UPDATE ITEM SET NOME='" + nome.toUtf8() +
                               "' WHERE CODIGO=" + QByteArray::number(codigo);
        return sqlite3_exec(station, sql.constData(), nullptr, nullptr, nullptr);
    };
    std::map<int, QString> names;
    for (int codigo = 7; codigo <= 2000; ++codigo)
        names[codigo] = u"ITEM %1"_s.arg(codigo);
    // Twice: the second view of the shape knows its queries from the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        files::View view(*table);
        view.setOrder(0);
        view.setBatchSize(3);
        ASSERT_TRUE(view.open());
        std::vector<int> read;
        while (view.next()) {
            const int codigo = ITEM.rec().CODIGO;
            read.push_back(codigo);
            if (names.count(codigo))
                EXPECT_EQ(ITEM.rec().NOME.clipped(), names[codigo]) << codigo;
            if (codigo == 600) { // another context: its write does not wait for the read
                names[900 + round] = u"CONTEXTO %1"_s.arg(round);
                otherStation([&] { rename(900 + round, names[900 + round]); });
            }
            if (codigo == 1000) {
                QCoreApplication::processEvents();
                names[1500 + round] = u"ESTACAO %1"_s.arg(round);
                ASSERT_EQ(stationWrites(1500 + round, names[1500 + round]), SQLITE_OK)
                    << sqlite3_errmsg(station);
            }
        }
        EXPECT_EQ(view.errorCode(), files::View::endOfFile);
        ASSERT_EQ(read.size(), 1999u);
        EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
        EXPECT_EQ(read.back(), 2000);
    }
    // Nothing stays locked when the loop turns with a read half done.
    files::View half(*table);
    half.setOrder(0);
    ASSERT_TRUE(half.open());
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(half.next());
    QCoreApplication::processEvents();
    EXPECT_EQ(stationWrites(1800, u"LIVRE"_s), SQLITE_OK) << sqlite3_errmsg(station);
    sqlite3_close(station);
}

} // namespace
