/*
 * Checks how views filter, order, join and page over two related engine files, exits and their
 * items. The fixture writes the same small set of records before each test, and the expected lists
 * are worked out from it. A view is built on a table adapter around a file, takes its order and
 * filter before open(), and each successful next() leaves the row in that file's own record
 * buffer. Helpers, tests and direct file calls share that buffer, so a value must be copied out
 * before the next read. Filters reach program variables through names bound before the view opens.
 */
#include "FilesFixture.h"

#include "platform/files/Peek.h"

#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/FilterError.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/view/DataFileBinding.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Text.h"

namespace {

// Field and key positions count from zero in declaration order, and the tests rely on them:
// setOrder(2) picks CHAVE_DATA and the joins name fields 0 to 2. Inserting a member ahead of these
// shifts the numbers.
struct SaidaRecord : files::Record<SaidaRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::DecimalField VALOR{this, "VALOR", 11, 2};
    files::StringField DATACADASTRO{this, "DATACADASTRO", 8};
    files::StringField NOME{this, "NOME", 20};

    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL, NUMERONOTAF, SERIE}};
    files::Key CHAVE_NOME{this, "CHAVE_NOME", {NOME}, files::Dup | files::NoCase};
    // Opt keeps records with a blank DATACADASTRO out of this key, so exits 11 and 14 are not met
    // when reading by it.
    files::Key CHAVE_DATA{this, "CHAVE_DATA", {DATACADASTRO}, files::Dup | files::Opt};
    // Declared without components because its order is given at run time as text; opening a view
    // by this key's number fails.
    files::Key INDICE_01{this, "INDICE_01", {}, files::Dup | files::Index};
};

// The first three fields stand at the same positions as in the exit record, which is why the joins
// can pair 0 with 0, 1 with 1 and 2 with 2.
struct ItemSaidaRecord : files::Record<ItemSaidaRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::StringField CANCELADA{this, "CANCELADA", 1};

    files::Key CHAVE_01{
        this, "CHAVE_01", {CODIGOFILIAL, NUMERONOTAF, SERIE, CODIGOPRODUTO}, files::Dup};
};

// The second argument is the prefix that filter and order texts put before a field name, as in
// VEN:NOME or MOVV:Cancelada.
inline files::File<SaidaRecord> SAIDAS{"SAIDAS", "VEN"};
inline files::File<ItemSaidaRecord> ITENSSAIDA{"ITENSSAIDA", "MOVV"};

// Exits and their items in the engine's files, read through views.
class ViewDataFileTest : public FilesTest
{
protected:
    // The base fixture goes first, and each file must be created before it can be opened. The rows
    // are chosen for their edges: an exit without items, one whose sole item is cancelled, a
    // cancelled exit, one dated just past Data2, blank DATACADASTRO values and names in mixed case
    // and with an accent.
    void SetUp() override
    {
        FilesTest::SetUp();
        SAIDAS.setName(pathOf("SAIDAS"));
        ITENSSAIDA.setName(pathOf("ITENSSAIDA"));
        ASSERT_TRUE(SAIDAS.create());
        ASSERT_TRUE(SAIDAS.open());
        ASSERT_TRUE(ITENSSAIDA.create());
        ASSERT_TRUE(ITENSSAIDA.open());
        // Both files are filled in one transaction, so the rows stay only if the commit below
        // succeeds.
        files::Transaction tx({&SAIDAS, &ITENSSAIDA}, 1);
        addSaida(1, 10, rt::makeDate(3, 1, 2024), "", "150.00", "45000", "Silva");
        addItem(1, 10, "A01", "");
        addItem(1, 10, "A02", "");
        addSaida(1, 11, rt::makeDate(3, 2, 2024), "", "0", "", "souza"); // no items
        addSaida(1, 12, rt::makeDate(3, 3, 2024), "", "12.50", "44999", "Ávila");
        addItem(1, 12, "A03", "C"); // only a cancelled item
        addSaida(2, 13, rt::makeDate(3, 4, 2024), "C", "99.99", "45001", "Bento");
        addItem(2, 13, "B01", "");
        addSaida(2, 14, rt::makeDate(4, 1, 2024), "", "10", "", "alves");
        addItem(2, 14, "B02", "C");
        addItem(2, 14, "B03", "");
        ASSERT_TRUE(tx.commit());
        // The names are bound to the fixture's members themselves, not to fixed values, so they
        // have to be unbound before the fixture object goes away.
        files::expr::GlobalNames::bind("Numero1", files::expr::Binding::of(numero1));
        files::expr::GlobalNames::bind("Numero2", files::expr::Binding::of(numero2));
        files::expr::GlobalNames::bind("Data1", files::expr::Binding::of(data1));
        files::expr::GlobalNames::bind("Data2", files::expr::Binding::of(data2));
    }
    void TearDown() override
    {
        for (const char *name : {"Numero1", "Numero2", "Data1", "Data2"})
            files::expr::GlobalNames::unbind(name);
        FilesTest::TearDown();
    }

    // Adds one exit, with SERIE fixed at 1 to match the items. The buffer is cleared first so
    // nothing from an earlier row leaks in. The amount comes as text to stay an exact decimal. A
    // failed assert here ends just this helper, not the calling test.
    static void addSaida(int filial, int nota, int data, const char *cancelada, const char *valor,
                         const char *cadastro, const char *nome)
    {
        auto &r = SAIDAS.rec();
        r.clear();
        r.CODIGOFILIAL = filial;
        r.NUMERONOTAF = nota;
        r.SERIE = u"1";
        r.DATAEMISSAO = data;
        r.CANCELADA = cancelada;
        r.VALOR = rt::Decimal::parse(std::string_view(valor)).value();
        r.DATACADASTRO = cadastro;
        r.NOME = nome;
        ASSERT_TRUE(SAIDAS.add()) << files::error().toStdString();
    }
    static void addItem(int filial, int nota, const char *produto, const char *cancelada)
    {
        auto &r = ITENSSAIDA.rec();
        r.clear();
        r.CODIGOFILIAL = filial;
        r.NUMERONOTAF = nota;
        r.SERIE = u"1";
        r.CODIGOPRODUTO = produto;
        r.CANCELADA = cancelada;
        ASSERT_TRUE(ITENSSAIDA.add()) << files::error().toStdString();
    }

    // Drains the view and gives the exit numbers in the order met. next() returns false both at
    // the end and on an error, so the code is checked too: a read that broke off early must not
    // pass for a short list.
    std::vector<int> notas(files::View &view)
    {
        std::vector<int> out;
        while (view.next())
            out.push_back(int(SAIDAS.rec().NUMERONOTAF));
        EXPECT_EQ(view.errorCode(), files::View::endOfFile) << view.errorText().toStdString();
        return out;
    }

    int32_t numero1 = 1;
    int32_t numero2 = 2;
    int32_t data1 = rt::makeDate(1, 1, 2024);
    // makeDate takes month, day, year. The range ends on 31 March, so exit 14, dated 1 April,
    // falls one day outside it.
    int32_t data2 = rt::makeDate(3, 31, 2024);
};

struct DataFileCase
{
    const char *filter;
    const char *order;
    std::vector<int> expected;
};

TEST_F(ViewDataFileTest, FiltersAndOrdersOnEngineFiles)
{
    // In the first case 13 is out as cancelled and 14 by date. For the amounts, 12.50 passes above
    // 12.49 and 99.99 below 100, while 150, 10 and 0 fail; descending order gives 13, 12.
    // DATACADASTRO is text yet compares as a number, so 44999 and the blanks drop out. By
    // upper-cased name the order is ALVES, BENTO, SILVA, SOUZA, ÁVILA: the accented letter sorts
    // after the plain ones.
    const DataFileCase cases[] = {
        {"VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2 AND VEN:DATAEMISSAO >= "
         "Data1 AND VEN:DATAEMISSAO <= Data2 AND VEN:Cancelada = ''",
         "",
         {10, 11, 12}},
        {"MATCH(VEN:NOME,'S*',17)", "+UPPER(VEN:NOME)", {10, 11}},
        {"VEN:VALOR > 12.49 AND VEN:VALOR < 100", "-VEN:VALOR", {13, 12}},
        {"VEN:DATACADASTRO >= 45000", "+VEN:DATACADASTRO", {10, 13}},
        {"YEAR(VEN:DATAEMISSAO) = 2024 AND MONTH(VEN:DATAEMISSAO) = 4", "", {14}},
        {"INSTRING('V',UPPER(VEN:NOME),1)", "+UPPER(VEN:NOME),+VEN:NUMERONOTAF", {14, 10, 12}},
        {"", "+UPPER(VEN:NOME)", {14, 13, 10, 11, 12}},
    };
    files::DataFileViewTable saidas(SAIDAS);
    for (const DataFileCase &c : cases) {
        SCOPED_TRACE(c.filter);
        files::View view(saidas);
        // An empty order here means key 0, chosen by number; passing the empty text to setOrder
        // would ask for record order instead.
        if (*c.order)
            ASSERT_TRUE(view.setOrder(QString::fromUtf8(c.order)));
        else
            view.setOrder(0);
        view.setFilter(QString::fromUtf8(c.filter));
        ASSERT_TRUE(view.open()) << view.errorText().toStdString();
        EXPECT_EQ(notas(view), c.expected);
    }
}

// While the file's reads are narrowed a view over it fills only those fields, filtering and
// ordering on the others all the same; its record cannot be written back, a read by key
// gives the whole of it, and once the narrowing ends a view reads whole records again.
TEST_F(ViewDataFileTest, ANarrowedFileIsReadInPartByAViewAndWholeByKey)
{
    auto &r = SAIDAS.rec();
    files::DataFileViewTable saidas(SAIDAS);
    struct Read
    {
        int nota;
        rt::Decimal valor;
        QString nome;
    };
    // Copies each row's values out, since every next() overwrites the buffer that r refers to.
    const auto readAll = [&](files::View &view) {
        std::vector<Read> out;
        while (view.next())
            out.push_back({int(r.NUMERONOTAF), r.VALOR.value(), r.NOME.clipped()});
        EXPECT_EQ(view.errorCode(), files::View::endOfFile) << view.errorText().toStdString();
        return out;
    };
    // The filter uses CODIGOFILIAL and NOME, neither of them in the narrowed list, so it passes
    // only if the view still tests their stored values. Exits 10, 12 and 11 remain, by amounts
    // 150, 12.50 and 0.
    const auto openView = [&](files::View &view) {
        ASSERT_TRUE(view.setOrder(QStringLiteral("-VEN:VALOR")));
        view.setFilter(QStringLiteral("VEN:CODIGOFILIAL = 1 AND VEN:NOME <> ''"));
        ASSERT_TRUE(view.open()) << view.errorText().toStdString();
    };
    {
        // The narrowing lasts as long as this object, so the closing brace of the block ends it.
        const files::NarrowReads narrow(SAIDAS, {&r.NUMERONOTAF, &r.VALOR});
        files::View view(saidas);
        openView(view);
        ASSERT_TRUE(view.next());
        EXPECT_EQ(int(r.NUMERONOTAF), 10);
        EXPECT_EQ(r.NOME.clipped(), u"");
        r.NOME = u"Outro";
        EXPECT_FALSE(SAIDAS.put()); // its blank fields would overwrite the stored ones
        const auto rest = readAll(view);
        ASSERT_EQ(rest.size(), 2u);
        EXPECT_EQ(rest[0].nota, 12);
        EXPECT_EQ(rest[0].valor, rt::Decimal::parse(std::string_view("12.50")).value());
        EXPECT_EQ(rest[0].nome, u"");
        EXPECT_EQ(rest[1].nota, 11);

        // The narrowed reads left the other fields blank, so every component of CHAVE_01 has to be
        // filled again before the keyed read.
        r.clear();
        r.CODIGOFILIAL = 1;
        r.NUMERONOTAF = 10;
        r.SERIE = u"1";
        ASSERT_TRUE(SAIDAS.get(r.CHAVE_01));
        EXPECT_EQ(r.NOME.clipped(), u"Silva");
        EXPECT_EQ(int(r.DATAEMISSAO), rt::makeDate(3, 1, 2024));
    }
    files::View whole(saidas);
    openView(whole);
    const auto all = readAll(whole);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].nome, u"Silva");
    EXPECT_EQ(all[1].nome, u"Ávila");
    EXPECT_EQ(all[2].nome, u"souza");
}

// Record order is the order of adding: exit 5 is added last and comes last, although branch 0
// makes it first by key. An unknown field or a lone comma makes setOrder return false, and such a
// view is not opened.
TEST_F(ViewDataFileTest, ABlankOrderTextIsRecordOrderAndAWrongOneIsRefused)
{
    addSaida(0, 5, rt::makeDate(1, 1, 2024), "", "1", "", "Primeira"); // first by key, last added
    struct OrderTextCase
    {
        const char *order;
        bool valid;
        std::vector<int> expected;
    };
    const OrderTextCase cases[] = {
        {"", true, {10, 11, 12, 13, 14, 5}},
        {"  ", true, {10, 11, 12, 13, 14, 5}},
        {"+VEN:CODIGOFILIAL,+VEN:NUMERONOTAF", true, {5, 10, 11, 12, 13, 14}},
        {"+VEN:NADA", false, {}},
        {",", false, {}},
    };
    files::DataFileViewTable saidas(SAIDAS);
    for (const OrderTextCase &c : cases) {
        SCOPED_TRACE(c.order);
        files::View view(saidas);
        EXPECT_EQ(view.setOrder(QString::fromUtf8(c.order)), c.valid);
        if (!c.valid)
            continue;
        ASSERT_TRUE(view.open()) << view.errorText().toStdString();
        EXPECT_EQ(notas(view), c.expected);
    }
}

// Order 2 is CHAVE_DATA: 44999, 45000, 45001 give exits 12, 10, 13.
TEST_F(ViewDataFileTest, OptKeyOrderSkipsBlankRecords)
{
    files::DataFileViewTable saidas(SAIDAS);
    files::View view(saidas);
    view.setOrder(2);
    ASSERT_TRUE(view.open());
    EXPECT_EQ(notas(view), (std::vector<int>{12, 10, 13}));
}

TEST_F(ViewDataFileTest, StartFromTheKeyValuesInTheBuffer)
{
    files::DataFileViewTable saidas(SAIDAS);
    files::View view(saidas);
    view.setOrder(SAIDAS.rec().CHAVE_01.index());
    SAIDAS.rec().clear();
    SAIDAS.rec().CODIGOFILIAL = 1;
    SAIDAS.rec().NUMERONOTAF = 11;
    // The 2 limits the start to the first two key components, branch 1 and number 11; SERIE takes
    // no part. Reading then runs on to the end of the key, into branch 2.
    view.setStartFromBuffer(2);
    ASSERT_TRUE(view.open());
    EXPECT_EQ(notas(view), (std::vector<int>{11, 12, 13, 14}));
    // The drained view left exit 14 as the file's current record. Resetting to it and paging with
    // false reads backwards, that record included: 14, 13, 12.
    ASSERT_TRUE(view.reset(SAIDAS.pointer()));
    std::vector<int> page;
    EXPECT_EQ(
        view.readPage(3, false, [&](qint64) { page.push_back(int(SAIDAS.rec().NUMERONOTAF)); }), 3);
    EXPECT_EQ(page, (std::vector<int>{14, 13, 12}));
    // The page's read transaction is over: another context can write.
    {
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(SAIDAS.open());
        addSaida(3, 20, 0, "", "1", "", "Novo");
        SAIDAS.close();
    }
    // A run-time index is read through its order string, not by number.
    view.setOrder(SAIDAS.rec().INDICE_01.index());
    EXPECT_FALSE(view.open());
    ASSERT_TRUE(view.setOrder("+VEN:CODIGOFILIAL,+VEN:DATAEMISSAO"));
    // The values follow the fields of the order text: branch 1, then 2 March. Exit 10, of 1 March,
    // lies before that point, and exit 20, just added under branch 3, comes last.
    view.setStart(
        {files::expr::Value::number(1), files::expr::Value::number(rt::makeDate(3, 2, 2024))});
    ASSERT_TRUE(view.open());
    EXPECT_EQ(notas(view), (std::vector<int>{11, 12, 13, 14, 20}));
}

// An exit is returned once, with the first item that passes the filter. Exit 10 has two items but
// comes with A01 alone; 11 has none and comes with a blank item, which satisfies the test on
// MOVV:Cancelada; 12 is dropped because its one item is cancelled; 14 skips B02 and comes with
// B03.
TEST_F(ViewDataFileTest, JoinedExitsOnceEachWithTheirPassingItem)
{
    files::DataFileViewTable saidas(SAIDAS);
    files::DataFileViewTable itens(ITENSSAIDA);
    files::View view(saidas);
    view.join(itens, {{0, 0}, {1, 1}, {2, 2}});
    view.setOrder(0);
    view.setFilter("VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2 AND "
                   "VEN:Cancelada = '' AND MOVV:Cancelada = ''");
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(view.next());
    EXPECT_EQ(int(SAIDAS.rec().NUMERONOTAF), 10);
    EXPECT_EQ(ITENSSAIDA.rec().CODIGOPRODUTO.clipped(), "A01");
    ASSERT_TRUE(view.next());
    EXPECT_EQ(int(SAIDAS.rec().NUMERONOTAF), 11);
    EXPECT_EQ(ITENSSAIDA.rec().CODIGOPRODUTO.clipped(), "");
    ASSERT_TRUE(view.next());
    EXPECT_EQ(int(SAIDAS.rec().NUMERONOTAF), 14);
    EXPECT_EQ(ITENSSAIDA.rec().CODIGOPRODUTO.clipped(), "B03");
    EXPECT_FALSE(view.next());
}

TEST_F(ViewDataFileTest, DeletingTheFilteredExitsDeletesEachOnce)
{
    files::DataFileViewTable saidas(SAIDAS);
    files::DataFileViewTable itens(ITENSSAIDA);
    files::View view(saidas);
    view.join(itens, {{0, 0}, {1, 1}, {2, 2}});
    view.setOrder(0);
    // Three exits match, so a batch of two makes the deletions cross a batch boundary. Exit 10 has
    // two items and must still be met once, or the count would exceed three.
    view.setBatchSize(2);
    view.setFilter("VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero1");
    ASSERT_TRUE(view.open());
    int deleted = 0;
    while (view.next()) {
        ASSERT_TRUE(SAIDAS.deleteRecord()) << files::error().toStdString();
        ++deleted;
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(SAIDAS.records(), 2);
}

TEST_F(ViewDataFileTest, ABadFilterDeletesNothing)
{
    files::DataFileViewTable saidas(SAIDAS);
    // The three texts fail in different ways: a comparison without its right side, a name nobody
    // bound, and a text literal containing a less-than sign.
    for (const char *filter : {"VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <=",
                               "VEN:CODIGOFILIAL >= Numero9", "VEN:NOME = 'x<y'"}) {
        files::View view(saidas);
        view.setOrder(0);
        view.setFilter(filter);
        EXPECT_FALSE(view.open());
        EXPECT_EQ(files::errorCode(), files::expr::FilterError::code);
        // Acts like a caller that ignores the failed open: next() has to return false at once, or
        // records would be deleted without a filter.
        while (view.next())
            ASSERT_TRUE(SAIDAS.deleteRecord());
        EXPECT_EQ(view.errorCode(), files::expr::FilterError::code);
    }
    EXPECT_EQ(SAIDAS.records(), 5);
}

TEST_F(ViewDataFileTest, BoundRecordOfAnotherFile)
{
    files::expr::BindScope procedure;
    // Makes the item file's fields readable by name without a join. The filter takes
    // MOVV:NUMERONOTAF from that file's buffer, set to 12 here, so one exit matches.
    files::DataFileBinding::bind(ITENSSAIDA);
    ITENSSAIDA.rec().clear();
    ITENSSAIDA.rec().NUMERONOTAF = 12;
    files::DataFileViewTable saidas(SAIDAS);
    files::View view(saidas);
    view.setOrder(0);
    view.setFilter("VEN:NUMERONOTAF = MOVV:NUMERONOTAF");
    ASSERT_TRUE(view.open());
    EXPECT_EQ(notas(view), (std::vector<int>{12}));
}

// A view opened again in the same shape reuses what its filter gave, yet reads the names
// as they are bound at that opening: another procedure's variable, or none at all.
TEST_F(ViewDataFileTest, AKeptFilterReadsTheNamesBoundWhenTheViewOpens)
{
    files::DataFileViewTable saidas(SAIDAS);
    const QString filter = QStringLiteral("VEN:CODIGOFILIAL = LOC:Filial AND VEN:Cancelada = ''");
    // Builds a new view of the same shape at each call and returns 0 or the view's error code.
    // When the open fails the caller's list is left untouched.
    auto read = [&](std::vector<int> *notasRead) {
        files::View view(saidas);
        view.setOrder(0);
        view.setFilter(filter);
        if (!view.open())
            return view.errorCode();
        *notasRead = notas(view);
        return 0;
    };
    std::vector<int> got;
    {
        files::expr::BindScope procedure;
        uint16_t filial = 1;
        files::expr::BoundNames::current().bind(QStringLiteral("LOC:FILIAL"),
                                                files::expr::Binding::of(filial));
        ASSERT_EQ(read(&got), 0);
        EXPECT_EQ(got, (std::vector<int>{10, 11, 12}));
        // Only the variable changes, not the binding. Branch 2 gives just exit 14, since 13 is
        // cancelled.
        filial = 2;
        ASSERT_EQ(read(&got), 0);
        EXPECT_EQ(got, (std::vector<int>{14}));
    }
    {
        files::expr::BindScope another;
        // Same name, but now a 32-bit signed variable instead of a 16-bit unsigned one.
        int32_t filial = 1;
        files::expr::BoundNames::current().bind(QStringLiteral("LOC:FILIAL"),
                                                files::expr::Binding::of(filial));
        ASSERT_EQ(read(&got), 0);
        EXPECT_EQ(got, (std::vector<int>{10, 11, 12}));
    }
    {
        files::expr::BindScope another;
        QString filial = QStringLiteral("2"); // a text now: the filter is read anew
        files::expr::BoundNames::current().bind(QStringLiteral("LOC:FILIAL"),
                                                files::expr::Binding::of(filial));
        files::View fresh(saidas);
        fresh.setOrder(1); // another shape, so never kept before
        fresh.setFilter(filter);
        const bool freshOpens = fresh.open();
        std::vector<int> freshNotas;
        if (freshOpens)
            freshNotas = notas(fresh);
        fresh.close();
        // Cleared because a failed read would leave the earlier numbers in place. Both lists are
        // then sorted, as the two views use different keys and only their contents should agree.
        got.clear();
        EXPECT_EQ(read(&got) == 0, freshOpens);
        std::sort(got.begin(), got.end());
        std::sort(freshNotas.begin(), freshNotas.end());
        EXPECT_EQ(got, freshNotas);
    }
    // Nothing bound under that name any more: refused, as a view never opened before.
    EXPECT_EQ(read(&got), files::expr::FilterError::code);
}

TEST_F(ViewDataFileTest, RegetUnderWatchDetectsAnotherContextsChange)
{
    files::DataFileViewTable saidas(SAIDAS);
    files::View view(saidas);
    view.setOrder(0);
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(view.next());
    const qint64 position = view.position();
    // The later put is judged against the record as read here, before the other context changes
    // it.
    ASSERT_TRUE(view.reget(position));
    {
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(SAIDAS.open());
        ASSERT_TRUE(SAIDAS.getPosition(position));
        SAIDAS.rec().NOME = u"Outro";
        ASSERT_TRUE(SAIDAS.put()) << files::error().toStdString();
        SAIDAS.close();
    }
    // This buffer still holds the earlier reading, so the put is refused rather than overwriting
    // the other context's name.
    SAIDAS.rec().NOME = u"Meu";
    EXPECT_FALSE(SAIDAS.put());
    EXPECT_EQ(files::errorCode(), files::ChangedByOtherStation);
}

} // namespace
