/*
 * Checks what reaches the SQLite tables and what comes back, using records that cover the field
 * types and a range of decimal widths. Many tests write through a file object and then open the
 * same database with a plain SQLite connection, either to see the stored form or to plant values
 * and tables as another program would. Others cover record positions, file names and the errors of
 * opening. The tests that need no table compare Windows-1252 conversions in memory. Files must be
 * created before they are opened, and the fixture already leaves ITEM open.
 */
#include "FilesFixture.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <sqlite3.h>

#include "platform/files/Cp1252.h"
#include "platform/files/FileName.h"
#include "platform/files/Transaction.h"

#include <QFileInfo>

namespace {

// Declares the field types side by side, with a group as the key, a group laid over a text and a
// repeated group, so that one record exercises their storage together.
struct AllTypesRecord : files::Record<AllTypesRecord>
{
    files::GroupField CHAVE{this, "CHAVE", 2};
    files::ULongField FILIAL{this, "FILIAL"};
    files::StringField CODIGO{this, "CODIGO", 15};
    files::ByteField B{this, "B"};
    files::ShortField S{this, "S"};
    files::UShortField US{this, "US"};
    files::LongField L{this, "L", files::dim(3)};
    // Thirteen digits and the sign make fourteen half-bytes, so the packed value takes 7 bytes and
    // the last one carries the sign in its lower half.
    files::DecimalField D{this, "D", 13, 4};
    files::StringField TEXTO{this, "TEXTO", 12};
    files::CStringField C{this, "C", 8};
    // DATA and HORA read the first eight of TEXTO's twelve bytes as two longs.
    files::GroupField DATAHORA{this, "DATAHORA", 2, files::over(TEXTO)};
    files::LongField DATA{this, "DATA"};
    files::LongField HORA{this, "HORA"};
    // Two elements of two shorts each, 8 bytes in all, with PA and PB alternating.
    files::GroupField PAR{this, "PAR", 2, files::dim(2)};
    files::ShortField PA{this, "PA"};
    files::ShortField PB{this, "PB"};
    files::MemoField OBS{this, "OBS", 50};
    files::BlobField FOTO{this, "FOTO"};
    files::Key CHAVE_01{this, "CHAVE_01", {CHAVE}};
};

inline files::File<AllTypesRecord> ALLTYPES{"ALLTYPES", "ALL"};

// The widths stand on both sides of 18 digits, the most that always fit a 64-bit integer. GRANDE
// sits on that limit and LONGO is one digit past it, where the stored form changes to text.
struct DecimalsRecord : files::Record<DecimalsRecord>
{
    files::LongField CODIGO{this, "CODIGO"};
    files::DecimalField PEQUENO{this, "PEQUENO", 4, 2};
    files::DecimalField MEDIO{this, "MEDIO", 11, 4};
    files::DecimalField GRANDE{this, "GRANDE", 18, 0};
    files::DecimalField LONGO{this, "LONGO", 19, 8};
    files::DecimalField ENORME{this, "ENORME", 38, 4};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGO}};
};

inline files::File<DecimalsRecord> DECIMAIS{"DECIMAIS", "DEC"};

using StorageTest = FilesTest;

TEST_F(StorageTest, RecordImageSurvivesTheTableByteForByte)
{
    ALLTYPES.setName(pathOf("ALLTYPES.DAT"));
    ASSERT_TRUE(ALLTYPES.create());
    ASSERT_TRUE(ALLTYPES.open());
    auto &r = ALLTYPES.rec();
    // Above 2147483647, so it comes back right only if the column's value is read as unsigned.
    r.FILIAL = 4000000000u;
    r.CODIGO = u"ÇÃO-€1"_s;
    r.B = 255;
    r.S = -32768;
    r.US = 65535;
    r.L[0] = -1;
    r.L[2] = 2147483647;
    r.D = rt::Decimal::parse(std::string_view("-123456789.1234")).value();
    r.TEXTO = u"ação  x"_s;
    r.C = u"último"_s;
    // Written straight into the buffer as low byte first shorts: the first element holds 1 and 2,
    // the second 3 and 4.
    QByteArray par = QByteArray::fromHex("0100020003000400");
    std::memcpy(r.data() + r.PAR.offset(), par.constData(), par.size());
    r.OBS = u"memo com acentuação"_s;
    // The length is given because the first byte is zero and would otherwise end the literal at
    // once.
    r.FOTO = QByteArray("\x00\x01\xFF", 3);
    const QByteArray image = r.image();
    ASSERT_TRUE(ALLTYPES.add());

    // Clearing first ensures that what is compared below came from the table and was not left over
    // in the buffer.
    r.clear();
    ASSERT_TRUE(ALLTYPES.getPosition(1));
    EXPECT_EQ(r.image().toHex(), image.toHex());
    EXPECT_EQ(r.OBS.text(), u"memo com acentuação");
    EXPECT_EQ(r.FOTO.bytes(), QByteArray("\x00\x01\xFF", 3));

    r.FILIAL = 4000000000u;
    r.CODIGO = u"ÇÃO-€1"_s;
    ASSERT_TRUE(ALLTYPES.get(r.CHAVE_01)); // a GROUP key stands for its members
    EXPECT_EQ(ALLTYPES.pointer(), 1);
    ALLTYPES.close();
}

// A new record's blank fields are left to their columns' defaults: each stores what its
// bound value would, never NULL; a number 0 as an integer, a text as '', the memos and
// blobs empty, an array kept whole as its bytes.
TEST_F(StorageTest, BlankFieldsOfANewRecordStoreWhatTheirValueWould)
{
    ALLTYPES.setName(pathOf("ALLTYPES"));
    ASSERT_TRUE(ALLTYPES.create());
    ASSERT_TRUE(ALLTYPES.open());
    auto &r = ALLTYPES.rec();
    r.clear();
    r.FILIAL = 1;
    ASSERT_TRUE(ALLTYPES.add()) << files::error().toStdString();
    r.clear();
    r.FILIAL = 2;
    // A zero with the sign half-byte of a negative number.
    r.data()[r.D.offset() + rt::Decimal::packedSize(13) - 1] = char(0x0D);
    // The buffer no longer equals a cleared one, yet the value is still zero. This row must
    // therefore store the same plain 0 as the first.
    ASSERT_TRUE(ALLTYPES.add()) << files::error().toStdString();

    const auto database = files::FileName::resolve(pathOf("ALLTYPES")).database;
    // A separate connection looks at the raw columns, since reading through ALLTYPES would turn
    // them back into field values and hide how they are stored.
    sqlite3 *station = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    std::vector<std::pair<QByteArray, QByteArray>> columns; // name, declared type
    sqlite3_stmt *info = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(station, "PRAGMA table_info(ALLTYPES)", -1, &info, nullptr),
              SQLITE_OK);
    while (sqlite3_step(info) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(info, 1)),
                             reinterpret_cast<const char *>(sqlite3_column_text(info, 2)));
    sqlite3_finalize(info);
    // Without this check an empty column list would let the loop below pass without testing
    // anything.
    ASSERT_GT(columns.size(), 10u);
    for (const auto &[name, type] : columns) {
        // FILIAL holds 1 and 2 and so is not blank; names with a leading underscore belong to none
        // of the record's declared fields.
        if (name.startsWith('_') || name == "FILIAL")
            continue;
        SCOPED_TRACE(name.toStdString());
        // typeof and quote tell apart values that read alike as text: a NULL, an empty text and an
        // empty blob give NULL, '' and X''.
        const QByteArray sql = "SELECT typeof(\"" + name + "\"), quote(\"" + name +
                               "\") FROM ALLTYPES ORDER BY FILIAL";
        sqlite3_stmt *s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(station, sql.constData(), -1, &s, nullptr), SQLITE_OK);
        // Ordering by FILIAL puts the cleared record first and the one with the negative zero
        // second.
        for (int row = 0; row < 2; ++row) {
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            const QByteArray stored = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
            const QByteArray value = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
            if (type.startsWith("INTEGER")) {
                EXPECT_EQ(stored, "integer");
                EXPECT_EQ(value, "0");
            } else if (type.startsWith("TEXT")) {
                EXPECT_EQ(stored, "text");
                EXPECT_EQ(value, "''");
            } else {
                EXPECT_EQ(stored, "blob");
                // One X means one blob literal. Taking away its marks and zeros must leave
                // nothing, so X'00000000' and X'' both pass while X'0001' leaves a 1.
                EXPECT_EQ(value.count('X'), 1);
                EXPECT_EQ(QByteArray(value).replace("X'", "").replace("0", "").replace("'", ""),
                          "");
            }
        }
        // The statement has to be finalized before the connection closes, because sqlite3_close
        // refuses while one is outstanding.
        sqlite3_finalize(s);
    }
    sqlite3_close(station);
    ALLTYPES.close();
}

// Adds of one shape after another take the INSERT of the last one again: each row stores
// its own values, a field left blank after a filled one stores blank, and a damaged decimal
// is refused in a repeated shape as in a new one.
TEST_F(StorageTest, RepeatedAddsStoreEachRowsOwnValues)
{
    ALLTYPES.setName(pathOf("ALLTYPES"));
    ASSERT_TRUE(ALLTYPES.create());
    ASSERT_TRUE(ALLTYPES.open());
    auto &r = ALLTYPES.rec();
    struct Case
    {
        quint32 filial;
        const char16_t *codigo;
        const char *decimal;
        const char16_t *memo;
    };
    // Rows 3 and 6 leave both the code and the decimal blank, each after a row that filled them,
    // so a value kept from the earlier INSERT would show up.
    const Case cases[] = {
        {1, u"A", "1.5", u"primeira"},  {2, u"B", "2.25", u""},     // same shape, memo emptied
        {3, u"", "0", u"terceira"},     {4, u"D", "-7", u"quarta"}, // fewer fields, then more
        {5, u"E", "0.0001", u"quinta"}, {6, u"", "0", u""},
    };
    std::vector<QByteArray> images;
    for (const Case &c : cases) {
        r.clear();
        r.FILIAL = c.filial;
        r.CODIGO = QString::fromUtf16(c.codigo);
        r.D = rt::Decimal::parse(std::string_view(c.decimal)).value();
        r.OBS = QString::fromUtf16(c.memo);
        // Taken before the add, in the order of the rows, so that images[i] is what position i + 1
        // must give back.
        images.push_back(r.image());
        ASSERT_TRUE(ALLTYPES.add()) << files::error().toStdString();
    }
    // The shape of the last row again, with a decimal no field holds.
    r.clear();
    r.FILIAL = 7;
    // Half-bytes of 0xE are not decimal digits, so the field holds no readable number.
    std::memset(r.data() + r.D.offset(), 0xEE, rt::Decimal::packedSize(13));
    EXPECT_FALSE(ALLTYPES.add());
    r.clear();
    r.FILIAL = 8;
    images.push_back(r.image());
    ASSERT_TRUE(ALLTYPES.add()) << files::error().toStdString();
    // Seven rows: the six cases and FILIAL 8. The refused row must neither be counted nor take a
    // position, as the loop below expects FILIAL 8 at position 7.
    ASSERT_EQ(ALLTYPES.records(), qint64(images.size()));

    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        r.clear();
        ASSERT_TRUE(ALLTYPES.getPosition(qint64(i + 1)));
        EXPECT_EQ(r.image().toHex(), images[i].toHex());
        // The last image has no entry in the cases, and its memo is expected to be empty.
        EXPECT_EQ(r.OBS.text(), i < std::size(cases) ? QString::fromUtf16(cases[i].memo) : "");
    }
    ALLTYPES.close();
}

// A text is stored without its trailing blanks, wherever its last other character stands;
// blanks before it stay.
TEST_F(StorageTest, TextIsStoredWithoutItsTrailingBlanks)
{
    ALLTYPES.setName(pathOf("ALLTYPES"));
    ASSERT_TRUE(ALLTYPES.create());
    ASSERT_TRUE(ALLTYPES.open());
    auto &r = ALLTYPES.rec();
    std::vector<QString> texts;
    // Moves the last character through the whole field: 0 gives an empty text, 1 gives "x", and 15
    // gives fourteen blanks and an x, which fills CODIGO's fifteen characters.
    for (int last = 0; last <= 15; ++last)
        texts.push_back(last == 0 ? QString() : QString(last - 1, u' ') + u'x');
    texts.push_back(u"a         b"_s);
    for (size_t i = 0; i < texts.size(); ++i) {
        r.clear();
        r.FILIAL = quint32(i);
        r.CODIGO = texts[i];
        ASSERT_TRUE(ALLTYPES.add()) << files::error().toStdString();
    }
    const auto database = files::FileName::resolve(pathOf("ALLTYPES")).database;
    sqlite3 *station = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(station, "SELECT CODIGO FROM ALLTYPES ORDER BY FILIAL", -1, &s, nullptr),
        SQLITE_OK);
    // FILIAL was set to the index, so the rows arrive in the order of the list. The comparison is
    // with the unpadded text, so a single stored trailing blank would fail it.
    for (const QString &text : texts) {
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))),
                  text);
    }
    sqlite3_finalize(s);
    sqlite3_close(station);
    ALLTYPES.close();
}

// Texts read from the table become Windows-1252 without a QString where they can: the
// same bytes as through one, cut or padded alike; other texts are left to the QString.
TEST(Cp1252Test, Utf8TextGivesTheBytesItsCharactersGive)
{
    // Pairs a text, possibly malformed UTF-8, with whether the direct conversion is expected to
    // handle it when all of it is read.
    struct Case
    {
        const char *text;
        bool direct; // one- and two-byte sequences only (when read whole)
    };
    const Case cases[] = {
        {"PARAFUSO", true},
        {"Conceição Nº 5", true},
        {"\xC5\x92uvre", true},
        {"pre\xC3\xA7o \xE2\x82\xAC", false},
        {"a\xC3(b", false},
        {"\xC3", false},
        {"\xF0\x9F\x98\x80 x", false},
        {"\x80", false},
        {"", true},
    };
    // Size 0 leaves room for nothing, 4 cuts the longer texts, and 20 takes each of them whole and
    // pads the rest.
    for (const Case &c : cases)
        for (int n : {0, 4, 20}) {
            SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(n));
            QByteArray expected(n, '\0'), got(n, '\0');
            files::cp1252::encode(QString::fromUtf8(c.text), expected.data(), n, ' ');
            const bool direct =
                files::cp1252::encodeUtf8(c.text, int(std::strlen(c.text)), got.data(), n, ' ');
            // When the direct conversion declines, its buffer need not hold anything useful, so
            // the bytes are compared only after it succeeds.
            if (direct) {
                EXPECT_EQ(got.toHex(), expected.toHex());
            }
            // A cut can end before the character that makes a text unsuitable: four characters of
            // the one with the euro sign stop at the c with cedilla. The expected answer is
            // therefore checked only where the whole text is read.
            if (n == 20) {
                EXPECT_EQ(direct, c.direct);
            }
        }
}

// A text field given another's takes its bytes as its text would give them: the same
// bytes, every one of Windows-1252's included, cut or padded with blanks to its size.
TEST(Cp1252Test, FieldGivenFieldHoldsWhatItsTextGives)
{
    // Three widths, tried as source and as target, cover copying to a narrower, an equal and a
    // wider field.
    struct Texts : files::Record<Texts>
    {
        files::StringField SHORT{this, "SHORT", 4};
        files::StringField MIDDLE{this, "MIDDLE", 10};
        files::StringField LONG{this, "LONG", 20};
    };
    Texts from, byField, byText;
    // Pointers to members let the same pair of loops pick a field in any of the three records.
    const std::vector<files::StringField Texts::*> fields = {&Texts::SHORT, &Texts::MIDDLE,
                                                             &Texts::LONG};
    QByteArray every(256, '\0');
    for (int b = 0; b < 256; ++b)
        every[b] = char(b);
    // A step of 7 is shorter than the 20 bytes of LONG, so the windows overlap and each of the 256
    // byte values passes through that field. The last window starts at 252 and is padded with
    // blanks.
    for (int start = 0; start < 256; start += 7)
        for (auto source : fields)
            for (auto target : fields) {
                SCOPED_TRACE(start);
                auto &field = from.*source;
                // every byte, the undefined ones included, as its own character
                field = files::cp1252::decode(
                    every.mid(start).leftJustified(field.size(), ' ').constData(), field.size());
                // Both buffers start with the same filler, so a target byte left unwritten by one
                // way of assigning, or a write outside the target field, shows as a difference.
                std::memset(byField.data(), 'x', size_t(byField.image().size()));
                std::memset(byText.data(), 'x', size_t(byText.image().size()));
                byField.*target = field;
                byText.*target = field.text();
                EXPECT_EQ(byField.image().toHex(), byText.image().toHex());
            }
}

// A field is blank when its text clipped is empty: blanks only, not a zero byte nor a
// non-breaking space.
TEST(Cp1252Test, BlankFieldIsOneWhoseClippedTextIsEmpty)
{
    struct Mark : files::Record<Mark>
    {
        files::StringField FLAG{this, "FLAG", 3};
    };
    Mark mark;
    const QByteArray images[] = {"   ",  "C  ",    "  C", QByteArray(3, '\0'),
                                 " \0 ", "\xA0  ", "\t  "};
    for (const QByteArray &image : images) {
        SCOPED_TRACE(image.toHex().toStdString());
        std::memcpy(mark.data(), image.constData(), 3);
        EXPECT_EQ(mark.FLAG.isBlank(), mark.FLAG.clipped().isEmpty());
    }
    // An empty text is padded to three blanks, which counts as blank.
    mark.FLAG = u"";
    EXPECT_TRUE(mark.FLAG.isBlank());
}

// SQLite by itself may give the number of a deleted last row to the next one. A position kept by a
// program would then lead to another record, so the add after the delete must get a number above
// 3, and position 3 must find nothing.
TEST_F(StorageTest, PositionIsNeverReused)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(addItem(2, u"B"_s));
    ASSERT_TRUE(addItem(3, u"C"_s));
    const auto last = ITEM.pointer();
    ASSERT_TRUE(ITEM.deleteRecord());
    // After the delete there is no current record, which a pointer of 0 expresses.
    EXPECT_EQ(ITEM.pointer(), 0);
    ASSERT_TRUE(addItem(4, u"D"_s));
    EXPECT_GT(ITEM.pointer(), last);
    EXPECT_FALSE(ITEM.getPosition(last));
}

TEST_F(StorageTest, ChangedLayoutGivesError47AndOlderDeclarationOpens)
{
    // The same fields with one key more, as a newer version of the program declares it.
    struct NewerItem : files::Record<NewerItem>
    {
        files::LongField CODIGO{this, "CODIGO"};
        files::StringField NOME{this, "NOME", 20};
        files::StringField GRUPO{this, "GRUPO", 5};
        files::DecimalField PRECO{this, "PRECO", 9, 2};
        files::StringField CA{this, "CA", 6};
        files::MemoField OBS{this, "OBS", 100};
        files::Key CHAVE_01{this, "CHAVE_01", {CODIGO}, files::Primary};
        files::Key CHAVE_02{this, "CHAVE_02", {NOME}, files::NoCase};
        files::Key CHAVE_03{this, "CHAVE_03", {GRUPO, files::descending(PRECO)}, files::Dup};
        files::Key CHAVE_04{this, "CHAVE_04", {CA}, files::Opt};
        files::Key INDICE_01{this, "INDICE_01", {}, files::Dup | files::Index};
        files::Key CHAVE_05{this, "CHAVE_05", {GRUPO}, files::Dup};
    };
    files::File<NewerItem> newer{"ITEMVER2", "ITEMVER2"};
    newer.setName(pathOf("ITEM"));
    EXPECT_FALSE(newer.open());
    EXPECT_EQ(files::errorCode(), files::LayoutMismatch);

    // The layout the table was made with opens it, whatever the declaration's prefix.
    files::File<ItemRecord> older{"ITEMVER1", "ITEMVER1"};
    // The name with its extension leads to the same table as the plain "ITEM" used above.
    older.setName(pathOf("ITEM.DAT"));
    EXPECT_TRUE(older.open()) << files::error().toStdString();
    older.close();
}

TEST_F(StorageTest, OpenErrors)
{
    // The fixture has ITEM open already, and opening it twice is an error, not a silent success.
    EXPECT_FALSE(ITEM.open());
    EXPECT_EQ(files::errorCode(), files::FileAlreadyOpen);

    files::File<ItemRecord> missing{"MISSING", "MIS"};
    missing.setName(pathOf("MISSING"));
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(files::errorCode(), files::FileNotFound);
    // A folder that does not exist has its own code, distinct from a table missing in a folder
    // that does.
    missing.setName(pathOf("nofolder/MISSING"));
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(files::errorCode(), files::PathNotFound);

    files::File<ItemRecord> closed{"CLOSED", "CLO"};
    EXPECT_FALSE(closed.next());
    EXPECT_EQ(files::errorCode(), files::FileNotOpen);
}

TEST_F(StorageTest, NamesAddressTablesOfTheFolderDatabase)
{
    // A literal name is taken relative to the current folder when the file opens.
    const auto saved = QDir::currentPath();
    QDir::setCurrent(folder());
    files::File<ItemRecord> literal{"LITERAL", "LIT", "LITERAL", files::NameKind::Literal};
    ASSERT_TRUE(literal.create());
    QDir::setCurrent(saved);
    ITEM.close();
    // What follows the backslash and exclamation mark names the table. The part before it does not
    // end in .db3, so the table is looked for in the folder's common database, where LITERAL was
    // created.
    ITEM.setName(pathOf("MULTI.DAT") + u"\\!LITERAL"_s);
    EXPECT_TRUE(ITEM.open()) << files::error().toStdString();
    ITEM.close();
    EXPECT_TRUE(QFile::exists(pathOf(QLatin1String(files::FileName::databaseFileName))));

    // Rename and remove act on the table; the old name is then missing.
    ITEM.setName(pathOf("ITEM"));
    ASSERT_TRUE(ITEM.open());
    ASSERT_TRUE(addItem(1, u"A"_s));
    ITEM.close();
    // Renaming moves the table but leaves the name set on ITEM as it was, which is why the open
    // below fails until setName gives the new one.
    ASSERT_TRUE(ITEM.renameFile(pathOf("ITEM$001")));
    EXPECT_FALSE(ITEM.open());
    EXPECT_EQ(files::errorCode(), files::FileNotFound);
    ITEM.setName(pathOf("ITEM$001"));
    ASSERT_TRUE(ITEM.open());
    EXPECT_EQ(ITEM.records(), 1);
    EXPECT_TRUE(addItem(2, u"B"_s)); // its keys came along
    EXPECT_FALSE(addItem(2, u"C"_s));
    ITEM.close();
    EXPECT_TRUE(files::DataFile::removeByName(pathOf("ITEM$001")));
    EXPECT_FALSE(ITEM.open());
    EXPECT_EQ(files::errorCode(), files::FileNotFound);
}

} // namespace

namespace {

// A ".db3" name before "\\!" is a database of its own in that folder: another station
// writing the folder's database leaves it free.
TEST_F(StorageTest, ADatabaseNamedBeforeTheTableStandsApartFromTheFolders)
{
    ITEM.close();
    ITEM.setName(pathOf("apart.db3") + u"\\!ITEM"_s);
    // Resolving the name shows the two halves separately: the database file before the separator
    // and the table after it.
    const auto where = files::FileName::resolve(ITEM.name());
    EXPECT_EQ(where.database, QFileInfo(pathOf("apart.db3")).absoluteFilePath());
    EXPECT_EQ(where.table, u"ITEM"_s);
    ASSERT_TRUE(ITEM.create()) << files::error().toStdString();
    ASSERT_TRUE(ITEM.open());

    sqlite3 *other = nullptr;
    ASSERT_EQ(
        sqlite3_open(pathOf(QLatin1String(files::FileName::databaseFileName)).toUtf8().constData(),
                     &other),
        SQLITE_OK);
    // Holds the folder's database exclusively for as long as the transaction below runs, so that
    // transaction could not write if it used the same database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        files::Transaction tx({&ITEM}, 0);
        ASSERT_TRUE(tx.active()) << files::error().toStdString();
        EXPECT_TRUE(addItem(1, u"A"_s));
        EXPECT_TRUE(tx.commit());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(ITEM.records(), 1);
    ITEM.close();
}

// A buffer whose decimal bytes form no number must not reach the table: the add fails with an
// error and the file stays empty.
TEST_F(StorageTest, CorruptDecimalInTheBufferIsRefusedNotStored)
{
    auto &r = ITEM.rec();
    r.clear();
    r.CODIGO = 1;
    std::memset(r.data() + r.PRECO.offset(), 0xEE, r.PRECO.info().size);
    EXPECT_FALSE(ITEM.add());
    EXPECT_EQ(files::errorCode(), files::DriverError);
    EXPECT_EQ(ITEM.records(), 0);
}

} // namespace

namespace {

TEST_F(StorageTest, DamagedDecimalInTheBufferReadsZeroWithAnError)
{
    auto &r = ITEM.rec();
    r.clear();
    std::memset(r.data() + r.PRECO.offset(), 0xEE, r.PRECO.info().size);
    // Clears earlier errors, so the code checked below can only come from reading the field.
    files::clearError();
    EXPECT_EQ(r.PRECO.value(), rt::Decimal(0));
    EXPECT_EQ(files::errorCode(), files::DriverError);
    // The message names the field, which tells a maintainer where in the record the bad bytes are.
    EXPECT_TRUE(files::fileError().contains(u"PRECO"));
    r.PRECO = 12; // the field is usable again
    EXPECT_EQ(r.PRECO.value(), rt::Decimal(12));
}

// The folder's database is held open while the tables in it come and go: a table
// another program makes is no file of ours, one another station creates opens.
TEST_F(StorageTest, TablesCreatedElsewhereWhileTheDatabaseIsHeldAreSeen)
{
    const auto database = files::FileName::resolve(pathOf("ITEM")).database;
    // Opens and closes a connection for each statement, so the tables change from outside while
    // this context keeps its own connection.
    const auto other = [&](const char *sql) {
        sqlite3 *station = nullptr;
        ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(station, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(station);
    };
    files::File<ItemRecord> later{"LATER", "LAT"};
    later.setName(pathOf("LATER"));
    EXPECT_FALSE(later.open());
    EXPECT_EQ(files::errorCode(), files::FileNotFound);

    // SQLite compares table names without regard to case, so this one is found under the name
    // LATER. It lacks the form of a data file, and the error changes from not found to invalid.
    other("CREATE TABLE later(x INTEGER)");
    EXPECT_FALSE(later.open());
    EXPECT_EQ(files::errorCode(), files::InvalidDataFile);

    // Frees the name, as the table has to go before a proper one can be created under it.
    other("DROP TABLE later");
    {
        // Another context creates the table; once its scope ends, the first context is current
        // again and must see the new table.
        rt::Context station;
        rt::ContextScope in(station);
        ASSERT_TRUE(later.create());
    }
    ASSERT_TRUE(later.open());
    later.close();
}

// Each DECIMAL as stored (a scaled INTEGER up to 18 digits, TEXT above) and as read back:
// rounding on assignment, signs, the largest values, a blank record.
TEST_F(StorageTest, DecimalsKeepTheirValueAndStoredFormThroughTheTable)
{
    DECIMAIS.setName(pathOf("DECIMAIS"));
    ASSERT_TRUE(DECIMAIS.create());
    ASSERT_TRUE(DECIMAIS.open());
    auto &r = DECIMAIS.rec();
    // Each case follows one value through three forms: -12.345 assigned to PEQUENO is rounded to
    // -12.35 and stored as the integer -1235, in hundredths. In LONGO and ENORME the stored form
    // is a quoted text with the decimal point in it.
    const struct
    {
        files::DecimalField *field;
        const char *assigned;
        const char *read;
        const char *stored; // quote() of the column
    } cases[] = {
        {nullptr, "0", "0", nullptr}, // a blank record
        {&r.PEQUENO, "-12.345", "-12.35", "-1235"},
        {&r.PEQUENO, "0.005", "0.01", "1"},
        {&r.PEQUENO, "99.99", "99.99", "9999"},
        {&r.MEDIO, "-1234567.89015", "-1234567.8902", "-12345678902"},
        {&r.GRANDE, "-999999999999999999", "-999999999999999999", "-999999999999999999"},
        {&r.GRANDE, "999999999999999999", "999999999999999999", "999999999999999999"},
        {&r.LONGO, "-99999999999.99999999", "-99999999999.99999999", "'-99999999999.99999999'"},
        {&r.LONGO, "0.000000005", "0.00000001", "'0.00000001'"},
        {&r.ENORME, "-1234567890123456789012345678901234.5678",
         "-1234567890123456789012345678901234.5678", "'-1234567890123456789012345678901234.5678'"},
    };
    // The index serves as the key, so the second loop can fetch the row of each case by its
    // number.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        r.clear();
        r.CODIGO = i;
        if (cases[i].field)
            *cases[i].field = rt::Decimal::parse(std::string_view(cases[i].assigned)).value();
        ASSERT_TRUE(DECIMAIS.add()) << files::error().toStdString();
    }
    const auto database = files::FileName::resolve(pathOf("DECIMAIS")).database;
    sqlite3 *station = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.assigned);
        r.clear();
        r.CODIGO = i;
        ASSERT_TRUE(DECIMAIS.get(r.CHAVE_01)) << files::error().toStdString();
        // Only the field of the case may hold a value. The others must read as zero, and each
        // keeps its declared number of places even then.
        for (auto *field : {&r.PEQUENO, &r.MEDIO, &r.GRANDE, &r.LONGO, &r.ENORME}) {
            const bool mine = field == c.field;
            if (mine)
                EXPECT_EQ(field->value().toString(), QString::fromLatin1(c.read));
            else
                EXPECT_EQ(field->value(), rt::Decimal(0)) << field->info().name.toStdString();
            EXPECT_EQ(field->value().places(), field->places());
        }
        // The blank record names no field, so there is no column to look at.
        if (!c.field)
            continue;
        const QByteArray sql = "SELECT quote(" + c.field->info().name.toUtf8() +
                               ") FROM DECIMAIS WHERE CODIGO=" + QByteArray::number(i);
        sqlite3_stmt *s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(station, sql.constData(), -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), c.stored);
        sqlite3_finalize(s);
    }
    sqlite3_close(station);
    DECIMAIS.close();
}

// A wide DECIMAL(19,8) as another program may have written its text: the forms the field
// can hold read as their value, the others are a read error of the file.
TEST_F(StorageTest, WideDecimalTextWrittenByAnotherProgramReadsAsTheGeneralParserSays)
{
    DECIMAIS.setName(pathOf("DECIMAIS"));
    ASSERT_TRUE(DECIMAIS.create());
    ASSERT_TRUE(DECIMAIS.open());
    auto &r = DECIMAIS.rec();
    r.clear();
    r.CODIGO = 1;
    // The table holds this single row, which is why the UPDATE below needs no WHERE.
    ASSERT_TRUE(DECIMAIS.add());
    // Nineteen digits with eight places leave eleven whole ones, so 100000000000 with its twelve
    // is refused, as is a ninth decimal place. The last case holds the bytes of "12" but as a
    // blob, and the type alone is enough to refuse it.
    const struct
    {
        const char *stored;
        const char *read; // nullptr: error 36
    } cases[] = {
        {"'12.5'", "12.50000000"},
        {"'-0.00000001'", "-0.00000001"},
        {"'-99999999999.99999999'", "-99999999999.99999999"},
        {"'007'", "7.00000000"},
        {"' 7.25 '", "7.25000000"},
        {"'+3'", "3.00000000"},
        {"'.5'", "0.50000000"},
        {"'12.'", "12.00000000"},
        {"'0.000000001'", nullptr},  // more places than the field has
        {"'100000000000'", nullptr}, // more whole digits
        {"'1e3'", nullptr},
        {"'--1'", nullptr},
        {"'1.2.3'", nullptr},
        {"'-'", nullptr},
        {"x'3132'", nullptr}, // a blob
    };
    const auto database = files::FileName::resolve(pathOf("DECIMAIS")).database;
    sqlite3 *station = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The stored value is a complete SQL literal with its own quotes, so it can be joined to
        // the statement as it stands.
        const QByteArray sql = QByteArray("UPDATE DECIMAIS SET LONGO=") + c.stored;
        ASSERT_EQ(sqlite3_exec(station, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        r.clear();
        r.CODIGO = 1;
        const bool read = DECIMAIS.get(r.CHAVE_01);
        if (c.read) {
            ASSERT_TRUE(read) << files::error().toStdString();
            EXPECT_EQ(r.LONGO.value().toString(), QString::fromLatin1(c.read));
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(files::errorCode(), files::InvalidDataFile);
            // After the failed read the field gives zero, not part of the number that could not be
            // read.
            EXPECT_EQ(r.LONGO.value(), rt::Decimal(0));
        }
    }
    sqlite3_close(station);
    DECIMAIS.close();
}

// Another program wrote into the table what no DECIMAL(9,2) holds.
TEST_F(StorageTest, StoredDecimalThatTheFieldCannotHoldIsAReadErrorOfTheFile)
{
    // The column holds a whole number of hundredths, 125 for 1.25, so a text, a blob or a fraction
    // does not fit. Nine digits end at 999999999, which makes 1000000000 and its negative the
    // first values out of range.
    const char *stored[] = {"'abc'", "'12.50'", "x'0102'", "1.5", "1000000000", "-1000000000"};
    ASSERT_TRUE(addItem(1, u"UM"_s, u"G"_s, "1.25"));
    ASSERT_TRUE(addItem(2, u"DOIS"_s, u"G"_s, "2.50"));
    const auto database = files::FileName::resolve(pathOf("ITEM")).database;
    for (const char *value : stored) {
        SCOPED_TRACE(value);
        sqlite3 *station = nullptr;
        ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
        const QByteArray sql = QByteArray("UPDATE ITEM SET PRECO=") + value + " WHERE CODIGO=1";
        ASSERT_EQ(sqlite3_exec(station, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the read, so the planted value is committed and no lock of this connection
        // is left.
        sqlite3_close(station);

        auto &r = ITEM.rec();
        r.CODIGO = 1;
        EXPECT_FALSE(ITEM.get(r.CHAVE_01));
        EXPECT_EQ(files::errorCode(), files::InvalidDataFile);
        EXPECT_EQ(files::errorFile(), u"ITEM");
        EXPECT_EQ(r.PRECO.value(), rt::Decimal(0));
        // A bad value harms only its own record: the next one still reads, with its 250 hundredths
        // giving 2.50.
        r.CODIGO = 2;
        ASSERT_TRUE(ITEM.get(r.CHAVE_01)); // the other records read as before
        EXPECT_EQ(r.PRECO.value(), rt::Decimal::fromUnits(250, 2));
    }
}

} // namespace
