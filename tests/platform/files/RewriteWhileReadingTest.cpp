#include "FilesFixture.h"

#include "platform/files/Transaction.h"

#include <QStringList>
#include <functional>

namespace {

// Reading on through a file while rewriting each record read: more records than one
// read-ahead batch, so that rows read ahead are served after the rewrites.
class RewriteWhileReadingTest : public FilesTest
{
protected:
    static constexpr int count = 300;

    void SetUp() override
    {
        FilesTest::SetUp();
        files::Transaction tx({&ITEM}, 1);
        for (int c = 1; c <= count; ++c)
            ASSERT_TRUE(addItem(c, QStringLiteral("N%1").arg(c, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(tx.commit());
    }

    // Reads ITEM forward on `key` from the start, calls `rewrite` on each record (it
    // changes the buffer, or not) and puts it; the names served, in order.
    static QStringList readRewriting(files::Key &key, const std::function<void(int)> &rewrite,
                                     const std::function<void(int)> &between = {})
    {
        auto &r = ITEM.rec();
        r.clear();
        ITEM.set(key);
        QStringList served;
        while (ITEM.next() && served.size() <= 2 * count) {
            const int codigo = r.CODIGO;
            served << r.NOME.clipped();
            rewrite(codigo);
            if (!ITEM.put())
                return {QStringLiteral("put failed: ") + files::error()};
            if (between)
                between(codigo);
        }
        return served;
    }
};

TEST_F(RewriteWhileReadingTest, EveryRecordIsServedOnceInOrderAndKeepsItsRewrite)
{
    auto &r = ITEM.rec();
    files::Transaction tx({&ITEM}, 1);
    const QStringList served =
        readRewriting(r.CHAVE_01, [&](int) { r.GRUPO = QStringLiteral("NOVO"); });
    ASSERT_TRUE(tx.commit());
    ASSERT_EQ(served.size(), count) << served.join(u' ').toStdString();
    for (int c = 1; c <= count; ++c)
        EXPECT_EQ(served[c - 1], QStringLiteral("N%1").arg(c, 3, 10, QLatin1Char('0')));
    r.CODIGO = count;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    EXPECT_EQ(r.GRUPO.clipped(), u"NOVO");
}

// The same table through a second file of the program (its own record buffer), in the
// reader's transaction.
inline files::File<ItemRecord> ALIAS{"ITEM", "ALI"};

// A rewrite of record 10 that, in its hooks, also renames record 20 ahead of it.
class RenamesAhead : public files::FileHooks
{
public:
    bool afterUpdate(files::DataFile &, const files::RecordBase &,
                     const files::RecordBase &record) override
    {
        if (static_cast<const ItemRecord &>(record).CODIGO != 10)
            return true;
        auto &o = ALIAS.rec();
        o.CODIGO = 20; // among the rows read ahead
        if (!ALIAS.get(o.CHAVE_01))
            return false;
        o.NOME = QStringLiteral("OUTRO");
        return ALIAS.put();
    }
};

TEST_F(RewriteWhileReadingTest, ARecordAheadRewrittenByTheRewritesHooksIsServedAsItNowStands)
{
    ITEM.setHooks<RenamesAhead>();
    rt::Context hooked; // its instance makes the hooks
    in(hooked, [&] {
        ALIAS.setName(ITEM.name());
        ASSERT_TRUE(ITEM.open());
        ASSERT_TRUE(ALIAS.open()) << files::error().toStdString();
        auto &r = ITEM.rec();
        files::Transaction tx({&ITEM, &ALIAS}, 1);
        const QStringList served =
            readRewriting(r.CHAVE_01, [&](int) { r.GRUPO = QStringLiteral("NOVO"); });
        ASSERT_TRUE(tx.commit());
        ASSERT_EQ(served.size(), count) << served.join(u' ').toStdString();
        EXPECT_EQ(served[19], u"OUTRO");
        r.CODIGO = 20;
        ASSERT_TRUE(ITEM.get(r.CHAVE_01));
        EXPECT_EQ(r.NOME.clipped(), u"OUTRO");
        ALIAS.close();
        ITEM.close();
    });
}

TEST_F(RewriteWhileReadingTest, ARecordMovedAheadInTheOrderIsMetAgainThere)
{
    auto &r = ITEM.rec();
    files::Transaction tx({&ITEM}, 1);
    const QStringList served = readRewriting(r.CHAVE_02, [&](int codigo) {
        if (codigo == 2)
            r.NOME = QStringLiteral("N010A"); // now between N010 and N011
    });
    ASSERT_TRUE(tx.commit());
    ASSERT_EQ(served.size(), count + 1) << served.join(u' ').toStdString();
    EXPECT_EQ(served[1], u"N002");
    EXPECT_EQ(served[2], u"N003");
    EXPECT_EQ(served[10], u"N010A");
    EXPECT_EQ(served[11], u"N011");
}

} // namespace
