/*
 * Checks the declared older layouts against record sizes, offsets and keys written down here,
 * without opening a file. Layouts are numbered from 1 under their file's label, and current() must
 * have the signature of the file that the program itself declares. The last test covers the names
 * derived for temporary and backup tables.
 */
#include "data/conversion/ConvertibleFile.h"
#include "data/conversion/DerivedFileName.h"

#include <QSet>
#include <gtest/gtest.h>

using data::ConvertibleFile;

TEST(ConversionLayoutsTest, EveryLayoutHasTheRecordSizeOfItsTime)
{
    // Element n - 1 is the record size of layout n. Equal sizes, such as 508 twice for VENDAS,
    // belong to layouts that the signatures must still tell apart.
    const std::map<QString, std::vector<int>> sizes = {
        {"EPI", {26, 31, 31, 48}},
        {"VENDAS", {508, 508}},
        {"MOVVENDA", {111, 111, 115}},
        {"MOVENTRA", {225, 229, 229, 233}},
        {"COMPRAS", {263, 263}},
        {"HISTORIC", {130, 145, 149, 213}},
        {"PRODUTO", {434, 442, 442, 442, 455}},
        {"FORNECE", {470, 470}},
        {"POSESTOK", {39, 77}},
        {"ABERTURA", {39, 48}},
    };
    // The loop visits just the labels of this map, so a convertible file missing from it is
    // noticed here.
    ASSERT_EQ(ConvertibleFile::labels().size(), qsizetype(sizes.size()));
    for (const auto &[label, expected] : sizes) {
        SCOPED_TRACE(label.toStdString());
        // Asked in lower case to show that the lookup ignores case.
        auto *file = ConvertibleFile::byLabel(label.toLower());
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->layoutCount(), int(expected.size()));
        QSet<QString> signatures;
        for (int n = 1; n <= file->layoutCount(); ++n) {
            EXPECT_EQ(file->layout(n).layout().recordSize, expected[n - 1]) << n;
            EXPECT_EQ(file->layout(n).label(), label + QStringLiteral("VER") + QString::number(n));
            signatures.insert(file->layout(n).layout().signature());
        }
        // Layouts that differ only in keys are told apart all the same.
        EXPECT_EQ(signatures.size(), file->layoutCount());
        EXPECT_EQ(file->current().layout().signature(),
                  files::DataFile::byLabel(label)->layout().signature());
    }
    EXPECT_EQ(ConvertibleFile::byLabel(u"CLIENTES"), nullptr);
}

TEST(ConversionLayoutsTest, OlderProductLayoutPacksTheFieldsAfterTheRemovedOnes)
{
    const auto &v1 = ConvertibleFile::byLabel(u"PRODUTO")->layout(1).layout();
    EXPECT_EQ(v1.fieldIndex(u"CA"), -1);
    EXPECT_EQ(v1.fieldIndex(u"VALIDADE"), -1);
    // The offsets are those of a record without the two missing fields. If a gap were left for
    // them, the fields behind it would be read from the wrong place.
    EXPECT_EQ(v1.fields[v1.fieldIndex(u"SITUACAO")].offset, 362);
    EXPECT_EQ(v1.fields[v1.fieldIndex(u"IMAGEMDIR")].offset, 370);
    EXPECT_EQ(v1.keyIndex(u"CHAVE_08"), -1);

    const auto &v3 = ConvertibleFile::byLabel(u"PRODUTO")->layout(3).layout();
    EXPECT_TRUE(v3.keys[v3.keyIndex(u"CHAVE_08")].unique());
    const auto &v4 = ConvertibleFile::byLabel(u"PRODUTO")->layout(4).layout();
    EXPECT_FALSE(v4.keys[v4.keyIndex(u"CHAVE_08")].unique());

    const auto &m2 = ConvertibleFile::byLabel(u"MOVENTRA")->layout(2).layout();
    // A key component gives its field as an index into the layout's fields, not as a name.
    const auto &index = m2.keys[m2.keyIndex(u"INDICE_01")];
    ASSERT_EQ(index.components.size(), 3u);
    EXPECT_EQ(m2.fields[index.components[2].field].name, QStringLiteral("CODIGOPRODUTO"));
}

// The mark goes in front of the extension, and a dot in a folder name does not begin one:
// "/d/x.y/PRODUTO" gets its mark at the very end.
TEST(ConversionLayoutsTest, DerivedNamesKeepFolderAndExtension)
{
    EXPECT_EQ(data::derivedFileName("DADOS/PRODUTO.DAT", "tmp"), "DADOS/PRODUTO$tmp.DAT");
    EXPECT_EQ(data::derivedFileName("/d/x.y/PRODUTO", "001"), "/d/x.y/PRODUTO$001");
    EXPECT_EQ(data::derivedFileName("C:\\DADOS\\VENDAS.dat", "002"), "C:\\DADOS\\VENDAS$002.dat");
}
