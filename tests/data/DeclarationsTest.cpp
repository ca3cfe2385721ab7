/*
 * Checks the declared data files twice, first as layouts in memory and then on disk. The layout
 * tests find a file by its label and compare record size, field offsets, memo order and keys with
 * tables of stated numbers, so a field that is added, widened or moved in a declaration shows up
 * as a mismatch. The disk tests point a file at a temporary folder, create and open it, add a
 * record and read it back under a context of their own. They then put the old name back, because
 * the file objects outlive the test.
 */
#include "data/DeclaredFiles.h"
#include "data/files/Audit.h"

#include "TempFolderTest.h"

#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Going through the label lets the tables name files as plain strings. The label must be a
// declared one, since the layout is reached through the file that the lookup finds.
const files::Layout &layoutOf(const char *label)
{
    auto *file = files::DataFile::byLabel(QString::fromLatin1(label));
    EXPECT_TRUE(file) << label;
    return file->layout();
}

// Record sizes, field counts (GROUPs included), memos and keys as the files' owners
// state them; -1 where nothing is stated.
TEST(Declarations, RecordImagesHaveTheStatedSizes)
{
    // Read a row across: {"LASTLANC", 5, 2, 0, 1} is a record of 5 bytes with 2 fields, no memo
    // and 1 key. Changing a declaration means changing its row here as well.
    struct Case
    {
        const char *label;
        int size, fields, memos, keys;
    } cases[] = {
        {"PRODUTO", 455, 60, 0, 11},  {"FORNECE", 470, 27, 3, 3},
        {"EMPRESAS", 32, 4, 0, 1},    {"CLIENTES", 1113, 50, 1, 2},
        {"HISTORIC", 213, 12, 0, 6},  {"REPRESEN", 488, 23, 1, 2},
        {"GRUPO", 44, 2, 0, 2},       {"FABRICAN", 486, 25, 1, 2},
        {"POSESTOK", 77, 11, 0, 2},   {"ABERTURA", 48, 9, 0, 1},
        {"LASTLANC", 5, 2, 0, 1},     {"ACERTBAL", 61, 11, 1, 3},
        {"CANCELA1", 35, 6, 0, 4},    {"WORK_3", 61, 12, 0, 1},
        {"COMPRAS", 263, 44, 1, 10},  {"MOVENTRA", 233, 47, 0, 4},
        {"XMLCAD", 309, 7, 0, 5},     {"VENDAS", 508, 81, 1, 17},
        {"MOVVENDA", 115, 24, 0, 4},  {"EPI", 48, 13, 0, 2},
        {"WORK_6", 148, 10, 0, 1},    {"DynaLbls", 108, 12, 0, 2},
        {"USUARIO", 1353, 62, 0, 0},  {"Audit", 190, 18, 10, 8},
        {"AuditBck", 190, 18, 10, 8}, {"AuditNew", 190, 18, 10, 8},
        {"AuditRec", -1, 7, 0, 2},    {"Paths", 383, 2, 0, 1},
        {"Messages", 205, 3, 0, 2},   {"MesControls", 17, 5, 0, 2},
        {"HelpFile", 306, 5, 1, 2},   {"QuickHelpFile", 253, 14, 0, 1},
        {"RECEBER", 51, 17, 1, 10},   {"PAGAMEN", 49, 17, 1, 9},
        {"CONTREC", 153, 27, 1, 17},  {"CONTPAG", 154, 27, 1, 13},
        {"QBECRIT_", 285, 6, 0, 1},   {"QBESET_", 316, 6, 1, 2},
        {"RunTimeF", -1, 3, 0, 2},    {"FERIADOS", -1, 1, 0, 1},
        {"ALIQUOTA", -1, 2, 0, 1},
    };
    for (const auto &c : cases) {
        const files::Layout &layout = layoutOf(c.label);
        // A size of -1, as for AuditRec or ALIQUOTA, skips this comparison alone; the three counts
        // below are still checked.
        if (c.size >= 0) {
            EXPECT_EQ(layout.recordSize, c.size) << c.label;
        }
        // Cast to int to match the table's columns, so that signed and unsigned values are not
        // compared with each other.
        EXPECT_EQ(int(layout.fields.size()), c.fields) << c.label;
        EXPECT_EQ(int(layout.memos.size()), c.memos) << c.label;
        EXPECT_EQ(int(layout.keys.size()), c.keys) << c.label;
    }
}

// Offsets that the owners of the layouts give, a few per file, the last field of each
// among them.
TEST(Declarations, FieldsLieAtTheStatedOffsets)
{
    // Offsets count bytes from the start of the record, beginning at 0. The offset of a last field
    // depends on the sizes of what lies before it, so it catches a wrong size further up. In
    // RECEBER the record has 51 bytes and CADASTRO lies at 50, which leaves one byte for it.
    struct Case
    {
        const char *label, *field;
        int offset;
    } cases[] = {
        {"PRODUTO", "CODIGOPRODUTO", 4},
        {"PRODUTO", "ULTIMAATUALIZA", 189},
        {"PRODUTO", "SITUACAO", 362},
        {"PRODUTO", "CA", 370},
        {"PRODUTO", "IMAGEMDIR", 378},
        {"PRODUTO", "CODIGO_BARRAS", 442},
        {"FABRICAN", "CODIGOREPRESENTANTE", 402},
        {"FABRICAN", "HTTP", 446},

        {"COMPRAS", "VALORTOTALNF", 125},
        {"COMPRAS", "ENCARGOSFINANCEIROS", 257},
        {"MOVENTRA", "DESCONTOITEM", 213},
        {"MOVENTRA", "DATAEMISSAO", 229},
        {"VENDAS", "CODIGOVENDED", 114},
        {"VENDAS", "VALORTOTALNF", 368},
        {"VENDAS", "STATUSTRANSFER", 507},
        {"MOVVENDA", "ESTOQUEATUAL", 74},
        {"MOVVENDA", "DATAEMISSAO", 111},
        {"EPI", "CANCELADA", 30},
        {"DynaLbls", "YPrintAdj", 105},
        {"USUARIO", "FILIALATUAL", 1067},
        {"USUARIO", "MENSAGEM_4", 1279},
        {"USUARIO", "EMITE_ZEBRAS", 1352},
        {"Audit", "FileName", 5},
        {"Audit", "Date", 124},
        {"Audit", "SearchKey", 170},
        {"Messages", "MESSAGE", 5},
        {"MesControls", "MYANSWER", 13},
        {"Paths", "Comments", 255},
        {"QBECRIT_", "LIMIT", 185},
        {"QBESET_", "DESCRIPTION", 66},
        {"RECEBER", "CADASTRO", 50},
        {"PAGAMEN", "CADASTRO", 48},
        {"CONTREC", "CUPOMEMITIDO", 152},
        {"CONTPAG", "CANCELADA", 153},
    };
    for (const auto &c : cases) {
        const files::Layout &layout = layoutOf(c.label);
        const int index = layout.fieldIndex(QString::fromLatin1(c.field));
        // Has to be an assertion: it ends the test before a negative index can reach fields[] on
        // the next line.
        ASSERT_GE(index, 0) << c.label << ":" << c.field;
        EXPECT_EQ(layout.fields[index].offset, c.offset) << c.label << ":" << c.field;
    }
}

// A label that is already in the set when its file comes up has been declared twice. The test
// walks the list itself and not a table, so it also reaches files that have no row above.
TEST(Declarations, EveryFileIsDeclaredOnceWithItsKeys)
{
    QSet<QString> labels;
    for (files::DataFile *file : data::declaredFiles()) {
        EXPECT_FALSE(labels.contains(file->label())) << file->label().toStdString();
        labels.insert(file->label());
        for (const files::KeyInfo &key : file->layout().keys) {
            // Keys flagged Index may have an empty component list; a key without that flag must
            // name at least one component.
            if (!(key.flags & files::Index)) {
                EXPECT_FALSE(key.components.empty()) << key.name.toStdString();
            }
        }
    }
    // Catches a file dropped from the list or added to it. A new declaration means raising this
    // number, even if the file gets no row in the tables.
    EXPECT_EQ(labels.size(), 47);
}

// Memos are addressed by position here. Swapping two of them in a declaration leaves their number
// unchanged, so the count in the size test would not notice it; the names at fixed positions do.
TEST(Declarations, AuditedFilesKeepTheirMemoOrder)
{
    const files::Layout &fornece = layoutOf("FORNECE");
    ASSERT_EQ(fornece.memos.size(), 3u);
    EXPECT_EQ(fornece.memos[0].name, "ENDERECOR");
    EXPECT_EQ(fornece.memos[1].name, "ENDERECOC");
    EXPECT_EQ(fornece.memos[2].name, "OBS");
    EXPECT_EQ(fornece.memos[2].size, 100);
    EXPECT_EQ(layoutOf("CLIENTES").memos[0].name, "OBS");

    // StoredRecord takes position 0, which puts MemoField5 at position 5.
    const files::Layout &audit = layoutOf("Audit");
    EXPECT_EQ(audit.memos[0].name, "StoredRecord");
    EXPECT_EQ(audit.memos[5].name, "MemoField5");
}

TEST(Declarations, PrimaryKeysOverGroups)
{
    const files::Layout &produto = layoutOf("PRODUTO");
    const int chave05 = produto.keyIndex(u"CHAVE_05");
    ASSERT_GE(chave05, 0);
    const auto &key = produto.keys[chave05];
    EXPECT_TRUE(key.flags & files::Primary);
    EXPECT_TRUE(key.flags & files::NoCase);
    // The expansion resolves the key down to single fields. CHAVE_05 must come out as CODIGOFILIAL
    // followed by CODIGOPRODUTO; the order matters, because the first component decides the
    // sorting before the second.
    const auto leaves = produto.expandedComponents(key);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(produto.fields[leaves[0].field].name, "CODIGOFILIAL");
    EXPECT_EQ(produto.fields[leaves[1].field].name, "CODIGOPRODUTO");
    // A group is an entry in fields like the others and is found by name the same way, with the
    // size of the whole group.
    EXPECT_EQ(produto.fields[produto.fieldIndex(u"GRUPO_01")].size, 19);
}

} // namespace

namespace {

// Adds nothing to the temporary folder fixture. GoogleTest does not let TEST and TEST_F share a
// suite name, so the tests that need the folder cannot join Declarations.
class DeclarationsOnDisk : public TempFolderTest
{
};

// Every declaration is one the storage accepts: the file is created, opened, takes a
// record and gives it back.
TEST_F(DeclarationsOnDisk, EveryFileCanBeCreatedAndWritten)
{
    // Whether a file is open belongs to the current context, so the test makes one of its own
    // current before it touches a file.
    rt::Context context;
    rt::ContextScope scope(context);
    for (files::DataFile *file : data::declaredFiles()) {
        const QString label = file->label();
        const QString saved = file->name();
        // HelpFile and QuickHelpFile both match and get names of the form database\!table, which
        // puts the two into one database file. The other files get a plain path made of their
        // label.
        if (label.endsWith(QLatin1String("HelpFile")))
            file->setName(pathOf("Galvero.lhl\\!") + label);
        else
            file->setName(pathOf(label));
        ASSERT_TRUE(file->create()) << label.toStdString() << ": " << files::error().toStdString();
        ASSERT_TRUE(file->open()) << label.toStdString() << ": " << files::error().toStdString();
        // A cleared record is enough here: with a single record in the file, no unique key can
        // collide.
        file->record().clear();
        EXPECT_TRUE(file->add()) << label.toStdString() << ": " << files::error().toStdString();
        EXPECT_EQ(file->records(), 1) << label.toStdString();
        // Record order needs no key, so this way of reading back also works for USUARIO, which
        // declares none. The next() that follows must find the record just added.
        file->setRecordOrder();
        EXPECT_TRUE(file->next()) << label.toStdString();
        EXPECT_TRUE(file->close());
        file->setName(saved);
    }
}

} // namespace

namespace {

// The audit memos carry zlib streams: every byte value must come back as it went in.
TEST_F(DeclarationsOnDisk, AuditMemosKeepEveryByte)
{
    rt::Context context;
    rt::ContextScope scope(context);
    const QString saved = data::Audit.name();
    data::Audit.setName(pathOf("Audit"));
    ASSERT_TRUE(data::Audit.create());
    ASSERT_TRUE(data::Audit.open());
    // Holds the values 0 to 255 once each. The zero at the front would end the data at once if the
    // memo were handled as C text, and the values above 127 would suffer from a character
    // conversion.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    auto &aud = data::Audit.rec();
    aud.clear();
    aud.INTERNALNUMBER = 1;
    aud.STOREDRECORD = bytes;
    // 512 bytes against the 256 of the first memo, so two memos that were mixed up would not pass.
    aud.MEMOFIELD5 = bytes + bytes;
    ASSERT_TRUE(data::Audit.add()) << files::error().toStdString();
    // Emptied before the read, so that the bytes compared below are those the get brought back.
    // The key field is then set again, because get looks the record up by the value it finds
    // there.
    aud.clear();
    aud.INTERNALNUMBER = 1;
    ASSERT_TRUE(data::Audit.get(aud.BYINTNUMBER));
    EXPECT_EQ(aud.STOREDRECORD.bytes(), bytes);
    EXPECT_EQ(aud.MEMOFIELD5.bytes(), bytes + bytes);
    data::Audit.close();
    data::Audit.setName(saved);
}

} // namespace
