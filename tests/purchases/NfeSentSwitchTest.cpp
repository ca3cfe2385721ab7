/*
 * Checks what purchases::switchSent leaves in the XMLCAD file. The tests add entries through
 * addEntry, hand the position it returns to switchAt, and read the row back by position, so they
 * judge the file and not a leftover record buffer. A result of 0 from the switch is what both
 * tests require.
 */
#include "NfeBatchFixture.h"

#include "purchases/NfeSentSwitch.h"

#include "data/files/XMLCAD.h"
#include "platform/rt/Context.h"

#include <QCoro/QCoroTask>

using data::XMLCAD;

class NfeSentSwitchTest : public NfeBatchFixture
{
protected:
    qint64 addEntry(const char *name, int marked)
    {
        XMLCAD.rec().clear();
        XMLCAD.rec().DESCRICAO = name;
        XMLCAD.rec().MARCA = marked;
        EXPECT_TRUE(XMLCAD.add());
        return XMLCAD.pointer();
    }
    // ENVIADO and MARCA as stored, read afresh.
    std::pair<int, int> stored(qint64 position)
    {
        EXPECT_TRUE(XMLCAD.getPosition(position));
        return {int(XMLCAD.rec().ENVIADO), int(XMLCAD.rec().MARCA)};
    }
    // The list window holds the file open while its boxes are clicked.
    int switchAt(qint64 position)
    {
        // The count is raised for the length of the call and put back after it, so repeated
        // switches in one test start alike.
        ++XMLCAD.useCount();
        const int result = QCoro::waitFor(purchases::switchSent(position));
        --XMLCAD.useCount();
        return result;
    }
};

TEST_F(NfeSentSwitchTest, TwoClicksStoreOneThenZeroAndLeaveTheMarkAlone)
{
    // This entry is not switched; it would show a switch that reached the wrong row.
    const qint64 other = addEntry("a.xml", 0);
    const qint64 position = addEntry("b.xml", 1);
    ASSERT_EQ(switchAt(position), 0);
    EXPECT_EQ(stored(position), std::make_pair(1, 1));
    ASSERT_EQ(switchAt(position), 0);
    EXPECT_EQ(stored(position), std::make_pair(0, 1));
    EXPECT_EQ(stored(other), std::make_pair(0, 0));
}

TEST_F(NfeSentSwitchTest, TheRowIsReadAgainSoAnotherChangeSinceTheListingIsKept)
{
    const qint64 position = addEntry("b.xml", 0);
    ASSERT_TRUE(XMLCAD.getPosition(position)); // the list drew the row
    {
        // Another station renames the entry meanwhile.
        rt::Context other;
        // The block ends this context before the switch, which then starts from a buffer read
        // before the change; storing that buffer would lose "Outro".
        rt::ContextScope there(other);
        ASSERT_TRUE(XMLCAD.open());
        ASSERT_TRUE(XMLCAD.getPosition(position));
        XMLCAD.rec().CLIENTE = "Outro";
        ASSERT_TRUE(XMLCAD.put());
        XMLCAD.close();
    }
    ASSERT_EQ(switchAt(position), 0);
    ASSERT_TRUE(XMLCAD.getPosition(position));
    EXPECT_EQ(XMLCAD.rec().CLIENTE.clipped(), QStringLiteral("Outro"));
    EXPECT_EQ(int(XMLCAD.rec().ENVIADO), 1);
}
