#include "AnotherStationsRebuild.h"
#include "DeleteRefusal.h"
#include "StockFixture.h"
#include "WindowHarness.h"

#include "inventory/CatalogueCopy.h"
#include "stock/RebuildLock.h"

#include "data/FileUse.h"
#include "data/files/FILIAIS.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "platform/rt/DayDate.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessDeclaration.h"

using namespace data;

namespace {

// Room 1 (the source) holds A, B, C; room 2 (the target) holds B and Z; room 3 holds A.
class CatalogueCopyTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        shell::bindProgramGlobals();
        shell::run::processTickInterval = 1;
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Numero2 = 2;
        for (quint16 room : {1, 2, 3}) {
            rt::Context other;
            rt::ContextScope there(other);
            FileUse::take(FILIAIS);
            FILIAIS.rec().clear();
            FILIAIS.rec().CODIGOFILIAL = room;
            FILIAIS.rec().NOMEFILIAL = QStringLiteral("Sala %1").arg(room);
            EXPECT_TRUE(FILIAIS.add()) << qPrintable(files::error());
            FileUse::release(FILIAIS);
        }
        addProduct(1, u"A"_qs, 1, "10", "2.5", "2.25");
        addProduct(1, u"B"_qs, 12, "3", "7", "6.5");
        addProduct(1, u"C"_qs, 1, "0", "0");
        addProduct(2, u"B"_qs, 1, "99", "1");
        addProduct(2, u"Z"_qs, 1, "5", "1");
        addProduct(3, u"A"_qs, 1, "4", "1");
        addPosition(2, u"Z"_qs, day5, "5", "1");
    }
    void TearDown() override
    {
        shell::run::processTickInterval = 50;
        stock::RebuildLock::setClock({});
        PRODUTO.setHooks<files::FileHooks>();
        StockFixture::TearDown();
    }

    // Each product of `room` as its whole record, the room code blanked.
    QStringList catalogue(quint32 room)
    {
        QStringList rows = dump(PRODUTO, [room] {
            auto &pro = PRODUTO.rec();
            if (pro.CODIGOFILIAL.value() != room)
                return QString();
            const auto kept = pro.CODIGOFILIAL.value();
            pro.CODIGOFILIAL = 0u;
            const QString row = pro.CODIGOPRODUTO.clipped() + u' ' +
                                QString::fromLatin1(PRODUTO.record().image().toHex());
            pro.CODIGOFILIAL = kept;
            return row;
        });
        rows.removeAll(QString());
        return rows;
    }
    QStringList codes(quint32 room)
    {
        QStringList out;
        for (const QString &row : catalogue(room))
            out += row.section(u' ', 0, 0);
        out.sort();
        return out;
    }

    bool runCopy(int leftAnswer = 0)
    {
        done = false;
        h.start([this, leftAnswer]() -> QCoro::Task<> {
            rt::Context::current().resposta = leftAnswer; // as a lookup leaves it
            co_await inventory::copyCatalogue();
            done = true;
        });
        return h.waitFor([this] { return done; });
    }

    WindowHarness h;
    bool done = false;
};

TEST_F(CatalogueCopyTest, TheTargetGetsAnExactCopyOfTheSourceCatalogue)
{
    QStringList source = catalogue(1);
    const QStringList other = catalogue(3);
    ASSERT_TRUE(runCopy());

    QStringList target = catalogue(2);
    source.sort();
    target.sort();
    EXPECT_EQ(target, source); // stock, costs and the rest unchanged; Z and the old B gone
    EXPECT_EQ(codes(1), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    EXPECT_EQ(catalogue(3), other);
    // Each copy with a stock opens the day's position with it, so a rebuild starts there;
    // the target's earlier positions stay.
    const QString today = QString::number(rt::today());
    EXPECT_EQ(positions(), (QStringList{u"2/A/"_qs + today + u" 10.0000 2.50 2.25"_qs,
                                        u"2/B/"_qs + today + u" 3.0000 7.00 6.50"_qs,
                                        u"2/Z/80005 5.0000 1.00 0.00"_qs}));
    for (const win::Message &m : recorder.messages)
        ADD_FAILURE() << qPrintable(m.text);
}

TEST_F(CatalogueCopyTest, AnAnswerLeftByALookupStillCopies)
{
    ASSERT_TRUE(runCopy(2));
    EXPECT_EQ(codes(2), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    EXPECT_TRUE(recorder.messages.empty());
}

// Cancelled while the target is being emptied: nothing is added to what is left of it.
TEST_F(CatalogueCopyTest, ACancelledDeletionStopsTheCopy)
{
    shell::run::processTickInterval = 60000; // no slice before the cancel
    done = false;
    h.start([this]() -> QCoro::Task<> {
        co_await inventory::copyCatalogue();
        done = true;
    });
    ASSERT_TRUE(h.click(h.find(u"?PROGRESS:CANCEL"_qs)));
    ASSERT_TRUE(h.waitFor([this] { return done; }));
    EXPECT_EQ(codes(2), (QStringList{u"B"_qs, u"Z"_qs}));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages.front().text,
              u"Cópia interrompida: os produtos do destino não foram todos excluídos."_qs);
}

TEST_F(CatalogueCopyTest, AnEmptySourceLeavesTheTargetEmpty)
{
    shell::SelectionRanges::Numero1 = 4; // a room without products
    ASSERT_TRUE(runCopy());
    EXPECT_TRUE(codes(2).isEmpty());
    EXPECT_EQ(codes(1), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
}

TEST_F(CatalogueCopyTest, AFailedDeleteStopsTheCopyAtTheFirstCodeTheTargetStillHolds)
{
    PRODUTO.setHooks<DeleteRefusal>();
    ASSERT_TRUE(runCopy());
    PRODUTO.setHooks<files::FileHooks>();

    // A went in before B collided; C never came.
    EXPECT_EQ(codes(2), (QStringList{u"A"_qs, u"B"_qs, u"Z"_qs}));
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_TRUE(recorder.messages.back().text.startsWith(u"Inclusão interrompida por erro: "_qs))
        << qPrintable(recorder.messages.back().text);
}

// Another station's rebuild turns live (its heartbeat arrives) once the target's products
// are deleted: after the choice was checked, before any copy is written.
bool heartbeatArrived = false;

struct RebuildStartsOnDelete : files::FileHooks
{
    bool beforeDelete(files::DataFile &, const files::RecordBase &) override
    {
        heartbeatArrived = true;
        return true;
    }
};

TEST_F(CatalogueCopyTest, ARebuildOfTheTargetBegunAfterTheChoiceStopsTheCopyBeforeItWrites)
{
    heartbeatArrived = true;
    stock::RebuildLock::setClock([] { return heartbeatArrived ? int64_t(5000) : int64_t(9000); });
    stock::RebuildLock lock;
    ASSERT_TRUE(lock.acquire(2, u"OUTRA-ESTACAO#1"_qs));
    heartbeatArrived = false; // stale when the choice is checked
    const QStringList positionsBefore = positions();
    PRODUTO.setHooks<RebuildStartsOnDelete>();
    ASSERT_TRUE(runCopy());
    PRODUTO.setHooks<files::FileHooks>();

    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.back().text, stock::RebuildLock::busyMessage());
    EXPECT_TRUE(codes(2).isEmpty()); // the target was emptied, nothing copied into it
    EXPECT_EQ(positions(), positionsBefore);
    EXPECT_EQ(codes(1), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));

    // Once the run has ended the copy goes through.
    lock.release();
    recorder.messages.clear();
    ASSERT_TRUE(runCopy());
    EXPECT_EQ(codes(2), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    EXPECT_EQ(positions().size(), positionsBefore.size() + 2);
    for (const win::Message &m : recorder.messages)
        ADD_FAILURE() << qPrintable(m.text);
}

// The same, with the products guarded as the program guards them: the target's first
// delete meets the live run and is refused, so the copy stops with the target whole.
TEST_F(CatalogueCopyTest, ARebuildOfTheTargetBegunAfterTheChoiceKeepsTheTargetsProducts)
{
    AnotherStationsRebuild run(2);
    ASSERT_TRUE(run.held());
    int reads = 0;
    // The choice's check reads a stale heartbeat, every later read a live one.
    AnotherStationsRebuild::setClock([&reads] {
        return ++reads == 1 ? AnotherStationsRebuild::heartbeat + 60
                            : AnotherStationsRebuild::heartbeat;
    });
    const QStringList target = catalogue(2);
    const QStringList positionsBefore = positions();
    ASSERT_TRUE(runCopy());

    QStringList texts;
    for (const win::Message &m : recorder.messages)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{stock::RebuildLock::busyMessage(),
                                  u"Cópia interrompida: os produtos do destino não foram "
                                  u"todos excluídos."_qs}));
    EXPECT_EQ(catalogue(2), target);
    EXPECT_EQ(positions(), positionsBefore);
    EXPECT_EQ(codes(1), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
}

struct CatalogueRefusalCase
{
    int32_t source, target;
    quint32 rebuilding; // 0: none
    const char *message;
};

TEST_F(CatalogueCopyTest, RefusedChoicesChangeNothing)
{
    const CatalogueRefusalCase cases[] = {
        {1, 1, 0, "O Trevolandime de destino deve ser diferente do de origem."},
        {0, 2, 0, "Informe o Trevolandime de origem e o de destino."},
        {1, 0, 0, "Informe o Trevolandime de origem e o de destino."},
        {1, 2, 2, nullptr},
        {1, 2, 1, nullptr},
    };
    const QStringList before = catalogue(1) + catalogue(2);
    for (const CatalogueRefusalCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << "->" << c.target << " " << c.rebuilding);
        recorder.messages.clear();
        shell::SelectionRanges::Numero1 = c.source;
        shell::SelectionRanges::Numero2 = c.target;
        stock::RebuildLock lock;
        if (c.rebuilding) {
            ASSERT_TRUE(lock.acquire(c.rebuilding, u"OUTRA-ESTACAO#1"_qs));
        }
        ASSERT_TRUE(runCopy());
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages.front().text,
                  c.message ? QString::fromUtf8(c.message) : stock::RebuildLock::busyMessage());
        EXPECT_EQ(catalogue(1) + catalogue(2), before);
    }
}

} // namespace
