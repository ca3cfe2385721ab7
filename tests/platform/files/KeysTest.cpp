/*
 * Checks which records the keys of ITEM accept and in what order they give them back. The tests
 * fill the table through addItem(), then look at a refusal through its error code and key name, or
 * walk a whole key with namesInOrder(). Searches and reads share the record buffer ITEM.rec(), so
 * a value to look for goes into its fields just before the call.
 */
#include "FilesFixture.h"

#include <QStringList>

namespace {

using KeysTest = FilesTest;

QStringList namesInOrder(const files::Key &key, bool forward)
{
    QStringList out;
    // Setting the order again drops any earlier place in the file, so a forward walk starts at the
    // first record and a backward one at the last.
    ITEM.setKeyOrder(key);
    while (forward ? ITEM.next() : ITEM.previous())
        out << ITEM.rec().NOME.clipped();
    return out;
}

TEST_F(KeysTest, UniqueKeyRefusesDuplicateAndNamesIt)
{
    ASSERT_TRUE(addItem(1, u"PARAFUSO"_s));
    EXPECT_FALSE(addItem(1, u"PORCA"_s));
    EXPECT_EQ(files::errorCode(), files::DuplicateKey);
    EXPECT_EQ(files::errorKey(), u"ITE:CHAVE_01");
    EXPECT_TRUE(files::error().contains(u"ITE:CHAVE_01"));
    EXPECT_EQ(ITEM.records(), 1);

    // A PUT that would duplicate a key is refused the same way and changes nothing.
    ASSERT_TRUE(addItem(2, u"PORCA"_s));
    // Differs from record 1 in case alone, which is enough for CHAVE_02 to refuse it.
    ITEM.rec().NOME = u"parafuso";
    EXPECT_FALSE(ITEM.put());
    EXPECT_EQ(files::errorCode(), files::DuplicateKey);
    EXPECT_EQ(files::errorKey(), u"ITE:CHAVE_02");
    // The buffer still holds the refused name, so the record is read again by its code to see what
    // is stored.
    ITEM.rec().CODIGO = 2;
    ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
    EXPECT_EQ(ITEM.rec().NOME.clipped(), u"PORCA");
}

TEST_F(KeysTest, DupKeyAcceptsEqualValues)
{
    EXPECT_TRUE(addItem(1, u"A"_s, u"G1"_s, "5"));
    EXPECT_TRUE(addItem(2, u"B"_s, u"G1"_s, "5"));
    EXPECT_TRUE(addItem(3, u"C"_s, u"G1"_s, "5"));
    EXPECT_EQ(ITEM.records(), 3);
}

TEST_F(KeysTest, NoCaseKeyIgnoresCaseButKeepsAccents)
{
    ASSERT_TRUE(addItem(1, u"ÁGUA"_s));
    EXPECT_FALSE(addItem(2, u"água"_s));
    EXPECT_EQ(files::errorCode(), files::DuplicateKey);
    EXPECT_TRUE(addItem(3, u"AGUA"_s)); // another letter, not another case

    auto &r = ITEM.rec();
    // The search value is overwritten by the record found, so NOME comes back in its stored
    // capitals.
    r.NOME = u"água";
    ASSERT_TRUE(ITEM.get(r.CHAVE_02));
    EXPECT_EQ(int(r.CODIGO), 1);
    EXPECT_EQ(r.NOME.clipped(), u"ÁGUA");
}

TEST_F(KeysTest, NoCaseOrderInterleavesCases)
{
    // Compared byte by byte, the capitals would come first: Abacaxi, CAJU, acerola, banana.
    for (auto [codigo, nome] :
         {std::pair{1, u"banana"_s}, {2, u"Abacaxi"_s}, {3, u"CAJU"_s}, {4, u"acerola"_s}})
        ASSERT_TRUE(addItem(codigo, nome));
    EXPECT_EQ(namesInOrder(ITEM.rec().CHAVE_02, true),
              QStringList({u"Abacaxi"_s, u"acerola"_s, u"banana"_s, u"CAJU"_s}));
}

TEST_F(KeysTest, OptKeyLeavesBlankValuesOutOfUniquenessAndOrder)
{
    ASSERT_TRUE(addItem(1, u"A"_s, u"G"_s, "0", u"CA1"_s));
    ASSERT_TRUE(addItem(2, u"B"_s, u"G"_s, "0", {}));
    ASSERT_TRUE(addItem(3, u"C"_s, u"G"_s, "0", {}));
    ASSERT_TRUE(addItem(4, u"D"_s, u"G"_s, "0", u"CA0"_s));
    EXPECT_FALSE(addItem(5, u"E"_s, u"G"_s, "0", u"CA1"_s));
    EXPECT_EQ(files::errorKey(), u"ITE:CHAVE_04");

    EXPECT_EQ(namesInOrder(ITEM.rec().CHAVE_04, true), QStringList({u"D"_s, u"A"_s}));
    EXPECT_EQ(namesInOrder(ITEM.rec().CHAVE_04, false), QStringList({u"A"_s, u"D"_s}));
    // Records 2 and 3 do hold a blank CA, yet a search for it finds neither.
    ITEM.rec().CA = u"";
    EXPECT_FALSE(ITEM.get(ITEM.rec().CHAVE_04));
    EXPECT_EQ(files::errorCode(), files::RecordNotFound);
}

TEST_F(KeysTest, RunTimeIndexOrdersByTheComponentsGiven)
{
    ASSERT_TRUE(addItem(1, u"B"_s, u"G2"_s));
    ASSERT_TRUE(addItem(2, u"A"_s, u"G2"_s));
    ASSERT_TRUE(addItem(3, u"C"_s, u"G1"_s));
    auto &r = ITEM.rec();
    // GRUPO ascending puts C of G1 first; NOME descending then puts B before A within G2.
    ASSERT_TRUE(ITEM.buildIndex(r.INDICE_01, u"+ITE:GRUPO,-ITE:NOME"_s));
    EXPECT_EQ(namesInOrder(r.INDICE_01, true), QStringList({u"C"_s, u"B"_s, u"A"_s}));
}

} // namespace
