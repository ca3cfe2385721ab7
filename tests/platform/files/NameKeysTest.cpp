#include "FilesFixture.h"

#include "platform/files/FileName.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/rt/Text.h"

#include <QStringList>
#include <sqlite3.h>

namespace {

// Names in keys of names: one exact (as a case-sensitive key), one that ignores case.
struct NameRecord : files::Record<NameRecord>
{
    files::LongField CODIGO{this, "CODIGO"};
    files::StringField NOME{this, "NOME", 40};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGO}, files::Primary};
    files::Key CHAVE_02{this, "CHAVE_02", {NOME}, files::Dup | files::Names};
    files::Key CHAVE_03{this, "CHAVE_03", {NOME}, files::Dup | files::NoCase | files::Names};
};
inline files::File<NameRecord> NAMES{"NOMES", "NOM"};

class NameKeysTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        NAMES.setName(pathOf("NOMES"));
        ASSERT_TRUE(NAMES.create()) << files::error().toStdString();
        ASSERT_TRUE(NAMES.open()) << files::error().toStdString();
    }
    void TearDown() override
    {
        NAMES.close();
        FilesTest::TearDown();
    }
    static void add(const QStringList &names)
    {
        int code = NAMES.records();
        for (const QString &name : names) {
            NAMES.rec().clear();
            NAMES.rec().CODIGO = ++code;
            NAMES.rec().NOME = name;
            ASSERT_TRUE(NAMES.add()) << files::error().toStdString();
        }
    }
    static QStringList inOrder(const files::Key &key)
    {
        QStringList out;
        NAMES.setKeyOrder(key);
        while (NAMES.next())
            out << NAMES.rec().NOME.clipped();
        return out;
    }
    // The names from the first at or after `value` in the key's order.
    static QStringList from(const files::Key &key, const QString &value)
    {
        NAMES.rec().clear();
        NAMES.rec().NOME = value;
        NAMES.set(key);
        QStringList out;
        while (NAMES.next())
            out << NAMES.rec().NOME.clipped();
        return out;
    }
};

const QStringList someNames{u"BOTINA"_s, u"álcool em gel"_s, u"ÁGUA"_s,    u"AGUA"_s,
                            u"água"_s,   u"Zebra"_s,         u"abacate"_s, u"ÓCULOS"_s,
                            u"OCA"_s,    u"ÇAPATA"_s,        u"CAPA"_s};

// Dictionary order: an accented letter among its base letter, small letters among the
// capitals, names alike in that way ordered as the key's own rule orders them.
TEST_F(NameKeysTest, NamesStandInDictionaryOrder)
{
    add(someNames);
    EXPECT_EQ(
        inOrder(NAMES.rec().CHAVE_02),
        (QStringList{u"abacate"_s, u"AGUA"_s, u"ÁGUA"_s, u"água"_s, u"álcool em gel"_s, u"BOTINA"_s,
                     u"CAPA"_s, u"ÇAPATA"_s, u"OCA"_s, u"ÓCULOS"_s, u"Zebra"_s}));
    // Without case: "ÁGUA" and "água" are one name, in the order they came.
    EXPECT_EQ(
        inOrder(NAMES.rec().CHAVE_03),
        (QStringList{u"abacate"_s, u"AGUA"_s, u"ÁGUA"_s, u"água"_s, u"álcool em gel"_s, u"BOTINA"_s,
                     u"CAPA"_s, u"ÇAPATA"_s, u"OCA"_s, u"ÓCULOS"_s, u"Zebra"_s}));
    // A seek lands on the first name at or after the value in that order.
    EXPECT_EQ(from(NAMES.rec().CHAVE_02, u"AL"_s).value(0), u"álcool em gel");
    EXPECT_EQ(from(NAMES.rec().CHAVE_03, u"çapa"_s).value(0), u"ÇAPATA");
    EXPECT_EQ(from(NAMES.rec().CHAVE_02, u"B"_s).value(0), u"BOTINA");
}

// A key finds and tells apart the same names as before: the exact key only the name as
// stored; the key without case the name in any case, never its unaccented form.
TEST_F(NameKeysTest, AKeyFindsTheSameNamesAsItsOwnRuleDoes)
{
    add({u"ÁGUA"_s, u"AGUA"_s});
    auto &r = NAMES.rec();
    struct FindCase
    {
        const files::Key *key;
        QString typed;
        int found; // the code found, 0 for none
    };
    const FindCase cases[] = {{&r.CHAVE_02, u"ÁGUA"_s, 1}, {&r.CHAVE_02, u"água"_s, 0},
                              {&r.CHAVE_02, u"AGUA"_s, 2}, {&r.CHAVE_03, u"água"_s, 1},
                              {&r.CHAVE_03, u"agua"_s, 2}, {&r.CHAVE_03, u"AGÜA"_s, 0}};
    for (const FindCase &c : cases) {
        r.clear();
        r.NOME = c.typed;
        const bool found = NAMES.get(*c.key);
        EXPECT_EQ(found ? int(r.CODIGO) : 0, c.found) << c.typed.toStdString();
    }
}

// The keys' order agrees with the name ranges' comparison letter for letter: whatever the
// ranges put first, the keys put first.
TEST_F(NameKeysTest, TheOrderAgreesWithTheNameRangesComparison)
{
    QStringList texts;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0)
            texts << QString(QChar(c));
    for (char16_t c : {u'Š', u'š', u'Œ', u'œ', u'Ž', u'ž', u'Ÿ'})
        texts << QString(QChar(c));
    texts << someNames;
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    int compared = 0;
    for (const QString &a : texts)
        for (const QString &b : texts) {
            const int ranges =
                sign(rt::compareText(rt::baseLetters(rt::upper(a)), rt::baseLetters(rt::upper(b))));
            if (ranges == 0)
                continue;
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            ++compared;
            ASSERT_EQ(sign(files::compareNameUtf8(int(ua.size()), ua.constData(), int(ub.size()),
                                                  ub.constData())),
                      ranges)
                << a.toStdString() << " " << b.toStdString();
            ASSERT_EQ(sign(files::compareNameNoCaseUtf8(int(ua.size()), ua.constData(),
                                                        int(ub.size()), ub.constData())),
                      ranges)
                << a.toStdString() << " " << b.toStdString();
        }
    EXPECT_GT(compared, 10000);
}

// A folder whose name indexes were made before names took this order: they are made again
// when the file opens, once, and seek in the new order; the recorded layout still holds.
TEST_F(NameKeysTest, AnIndexMadeInTheOldOrderIsMadeAgainAtOpen)
{
    add(someNames);
    NAMES.close();
    const QString database = files::FileName::resolve(pathOf("NOMES")).database;
    const QByteArray table = files::FileName::resolve(pathOf("NOMES")).table.toUtf8();
    const auto indexSql = [&database, &table](const char *key) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *s = nullptr;
        const QByteArray sql =
            "SELECT sql FROM sqlite_master WHERE name = '" + table + "__" + QByteArray(key) + "'";
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        QString text;
        if (s && sqlite3_step(s) == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return text;
    };
    {
        // As an earlier program made them: bytes for the exact key, NOCASE for the other.
        m_scope.reset();
        m_context.reset();
        sqlite3 *db = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        ASSERT_TRUE(files::registerNoCaseCollation(db));
        for (const auto &[key, collation] :
             {std::pair{"CHAVE_02", ""}, std::pair{"CHAVE_03", " COLLATE TREV_NOCASE"}}) {
            const QString old = indexSql(key);
            ASSERT_FALSE(old.isEmpty());
            const QByteArray name = old.section(u' ', 2, 2).toUtf8();
            QByteArray made = old.toUtf8();
            made.replace(" COLLATE TREV_NAME_NOCASE", collation);
            made.replace(" COLLATE TREV_NAME", collation);
            ASSERT_EQ(sqlite3_exec(db, ("DROP INDEX " + name + ";" + made).constData(), nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK)
                << made.toStdString();
        }
        sqlite3_close(db);
        ASSERT_FALSE(indexSql("CHAVE_02").contains(u"TREV_NAME"_s));
        m_context = std::make_unique<rt::Context>();
        m_scope.emplace(*m_context);
    }
    ASSERT_TRUE(NAMES.open()) << files::error().toStdString();
    EXPECT_TRUE(indexSql("CHAVE_02").contains(u"COLLATE TREV_NAME"_s))
        << indexSql("CHAVE_02").toStdString();
    EXPECT_TRUE(indexSql("CHAVE_03").contains(u"COLLATE TREV_NAME_NOCASE"_s));
    EXPECT_EQ(from(NAMES.rec().CHAVE_02, u"AL"_s).value(0), u"álcool em gel");
    EXPECT_EQ(from(NAMES.rec().CHAVE_03, u"B"_s), (QStringList{u"BOTINA"_s, u"CAPA"_s, u"ÇAPATA"_s,
                                                               u"OCA"_s, u"ÓCULOS"_s, u"Zebra"_s}));
}

} // namespace
