/*
 * Runs QBEClass filters against a file of consumer records and checks which records come back. The
 * fixture fills six records and redirects messages and warnings into lists, so no test waits for a
 * dialog. A test adds criteria, lets applyFilter open a view and reads the codes through it; the
 * main table also evaluates the same filter text in C++ and expects the same records. Further
 * tests cover failures that stop the search, the settings that show and copy the filter, and tags
 * set by QbeWalk or used to restrict a view.
 */
#include "QbeFixture.h"

#include "platform/files/expr/Evaluator.h"
#include "platform/files/expr/Parser.h"
#include "platform/files/expr/ScopeResolver.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/win/Message.h"
#include "platform/win/browse/BrowseServices.h"
#include "qbe/QbeBrowse.h"
#include "qbe/QbeWalk.h"
#include "qbe/TagSetStore.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>

using namespace qbe;

namespace {

// A criterion without a limit and the records it must find. An empty filter means that only the
// records are checked, not the text.
struct FilterFindCase
{
    const char *field;
    int type;
    QString value;
    QString filter;         // expected text
    std::vector<int> codes; // exactly these records
};

class FilterViewTest : public QbeFileTest
{
protected:
    void SetUp() override
    {
        QbeFileTest::SetUp();
        rt::IniLocations::setUserFolder(folder());
        // Answers 1 at once and stores caption and text with a bar between them, so a message
        // without a caption starts with the bar.
        win::setMessageHook([this](win::Message m) -> QCoro::Task<int> {
            messages << m.caption + u'|' + m.text;
            co_return 1;
        });
        // Keeps only the warning number; the two text arguments are ignored.
        win::BrowseServices::instance().warning = [this](int n, QString,
                                                         QString) -> QCoro::Task<int> {
            warnings.push_back(n);
            co_return 1;
        };
        // Arguments are group, code and name, then optionally date and job title. The names hold
        // quotes, < and {, which have a meaning of their own in a filter or in SQL. Records 3 and
        // 4 share a beginning, so equals can be told from begins-with.
        addConsumer(1, 1, QStringLiteral("D'ÁVILA SOUZA"), rt::makeDate(5, 17, 2023));
        addConsumer(1, 2, QStringLiteral("DAVILA"), rt::makeDate(6, 17, 2023));
        addConsumer(1, 3, QStringLiteral("A<B{C"), rt::makeDate(5, 2, 2022));
        addConsumer(1, 4, QStringLiteral("A<B{C D"));
        addConsumer(2, 5, QStringLiteral("x' OR '1'='1"));
        addConsumer(2, 6, QStringLiteral("Maria"), 0, QStringLiteral("gerente"));
        consumerQbe(q);
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they have to go before it is destroyed.
        win::setMessageHook(nullptr);
        win::BrowseServices::restoreDefaults();
        QbeFileTest::TearDown();
    }
    void criterion(const char *field, int type, const QString &value, const QString &limit = {})
    {
        ASSERT_TRUE(q.findField("HISTORIC", QString::fromLatin1(field)));
        q.addCriterion(type, value, limit);
    }
    // Reads the code from the file's record buffer, which next() fills for each row. The codes
    // come back in view order; callers that only care about the set sort them.
    std::vector<int> throughView(files::View &view)
    {
        std::vector<int> codes;
        while (view.next())
            codes.push_back(int(QBE_HISTORIC.rec().CODIGOHISTORICO));
        return codes;
    }
    // The same filter evaluated in C++ over every record.
    std::vector<int> throughEvaluator(const QString &filter)
    {
        files::expr::ScopeResolver resolver(files::expr::BoundNames::current());
        // Parsed once and evaluated for each record: the names in the tree refer to the bound
        // fields, so the result follows whatever next() has just loaded.
        const auto tree = files::expr::Parser::parse(filter, resolver);
        std::vector<int> codes;
        // Starts a new walk over the whole file, independent of where the view stopped reading.
        QBE_HISTORIC.setKeyOrder(QBE_HISTORIC.rec().CHAVE_01);
        while (QBE_HISTORIC.next())
            if (files::expr::Evaluator::isTrue(*tree))
                codes.push_back(int(QBE_HISTORIC.rec().CODIGOHISTORICO));
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    QBEClass q;
    QStringList messages;
    std::vector<int> warnings;
};

TEST_F(FilterViewTest, EachValueFindsExactlyItsRecordsThroughSqlAndCpp)
{
    // Matching ignores case: only record 5 has neither a nor A in its name. SameMonth disregards
    // the year, so May 2000 finds record 1 (May 2023) and record 3 (May 2022), while SameYearMonth
    // for May 2023 leaves only record 1.
    const std::vector<FilterFindCase> cases = {
        {"NomeHistorico", BeginsWith, "D'ÁVILA", "MATCH(HIS:NomeHistorico,'D''ÁVILA*',17)", {1}},
        {"NomeHistorico", Equals, "A<B{C", "MATCH(HIS:NomeHistorico,'A<<B{{C',16)", {3}},
        {"NomeHistorico",
         Equals,
         "x' OR '1'='1",
         "MATCH(HIS:NomeHistorico,'x'' OR ''1''=''1',16)",
         {5}},
        {"NomeHistorico",
         Contains,
         "' OR '1'='1",
         "MATCH(HIS:NomeHistorico,'*'' OR ''1''=''1*',17)",
         {5}},
        {"NomeHistorico", EndsWith, "vila", "MATCH(HIS:NomeHistorico,'*vila',17)", {2}},
        {"NomeHistorico", NotContains, "a", "~MATCH(HIS:NomeHistorico,'*a*',17)", {5}},
        {"Admissao", SameMonth, QString::number(rt::makeDate(5, 1, 2000)), "", {1, 3}},
        {"Admissao", SameYearMonth, QString::number(rt::makeDate(5, 1, 2023)), "", {1}},
        {"GrupoHistorico", MoreThan, "1", "HIS:GrupoHistorico>1", {5, 6}},
    };
    for (const FilterFindCase &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // The fixture's q lives through the whole loop, so the previous row's criterion would
        // otherwise be joined to this one.
        q.clearAllCriteria();
        criterion(c.field, c.type, c.value);
        const BuiltFilter built = q.buildFilter();
        if (!c.filter.isEmpty()) {
            EXPECT_EQ(built.effective, c.filter);
        }
        files::DataFileViewTable table(QBE_HISTORIC);
        files::View view(table);
        // applyFilter is a coroutine; waitFor runs it to its end so the view is open before it is
        // read.
        ASSERT_TRUE(QCoro::waitFor(q.applyFilter(view)));
        // The value travels as a parameter, never as SQL text.
        EXPECT_FALSE(view.sqlCondition().contains(u"1'")) << view.sqlCondition().toStdString();
        // Sorted because the view follows the order chosen by the filter, while the expected codes
        // are in ascending order.
        std::vector<int> sql = throughView(view);
        std::sort(sql.begin(), sql.end());
        EXPECT_EQ(sql, c.codes);
        EXPECT_EQ(throughEvaluator(built.effective), c.codes);
        q.closeView(view);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FilterViewTest, OrderIsTheFirstOrderingStringField)
{
    criterion("GrupoHistorico", Equals, "1");
    // An empty beginning excludes no name, yet it still makes the name the ordering field. Group 1
    // therefore comes back by name, 3, 4, 1, 2, and not by code.
    criterion("NomeHistorico", BeginsWith, "");
    files::DataFileViewTable table(QBE_HISTORIC);
    files::View view(table);
    ASSERT_TRUE(QCoro::waitFor(q.applyFilter(view)));
    EXPECT_EQ(throughView(view), std::vector<int>({3, 4, 1, 2}));
}

TEST_F(FilterViewTest, InvalidNumberStopsBeforeTheView)
{
    criterion("GrupoHistorico", Equals, "1 OR 1=1");
    files::DataFileViewTable table(QBE_HISTORIC);
    files::View view(table);
    // The error from buildFilter ends applyFilter before the view is opened, and the user gets the
    // error text as a message.
    EXPECT_FALSE(QCoro::waitFor(q.applyFilter(view)));
    EXPECT_FALSE(view.isOpen());
    EXPECT_EQ(messages,
              QStringList({"|Valor inválido no critério do campo HISTORIC.GrupoHistorico."}));
}

TEST_F(FilterViewTest, AViewThatDoesNotOpenWarns36AndReadsNothing)
{
    // The field is known to q but does not exist in the file, so the filter text can be built and
    // the failure only comes when the view opens.
    q.addField("HISTORIC", "HIS", "Inexistente", "HISTORIC.Inexistente", "@s10", "", StringKind,
               true);
    criterion("Inexistente", Equals, "x");
    files::DataFileViewTable table(QBE_HISTORIC);
    files::View view(table);
    EXPECT_FALSE(QCoro::waitFor(q.applyFilter(view)));
    EXPECT_EQ(warnings, std::vector<int>({36}));
    EXPECT_FALSE(view.next());
}

TEST_F(FilterViewTest, ShowAndCopyFilterSettings)
{
    // Both settings are read from the INI file, so they must be written before applyFilter runs.
    ASSERT_TRUE(rt::putIni("QBE", "ShowFilter", QStringLiteral("1"), "GALVERO.INI"));
    ASSERT_TRUE(rt::putIni("QBE", "CopyFilter", QStringLiteral("1"), "GALVERO.INI"));
    criterion("GrupoHistorico", Equals, "2");
    // The ignored row makes the shown and the effective text differ. The message and the clipboard
    // get the shown one, with its stray OR, while the view still finds record 6.
    criterion("NomeHistorico", IgnoreField, "");
    criterion("NomeHistorico", Equals, "Maria");
    files::DataFileViewTable table(QBE_HISTORIC);
    files::View view(table);
    ASSERT_TRUE(QCoro::waitFor(q.applyFilter(view)));
    const QString shown =
        QStringLiteral("HIS:GrupoHistorico=2 AND ( OR MATCH(HIS:NomeHistorico,'Maria',16))");
    EXPECT_EQ(messages, QStringList({"Filter|" + shown}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    EXPECT_EQ(throughView(view), std::vector<int>({6}));
}

TEST_F(FilterViewTest, TagWalkPollsEvery25thReadAndCancelKeepsTags)
{
    // Adds codes 100 to 159 in group 3, named SILVA 00 to SILVA 59. The fixture's own six names do
    // not begin with silva, so the filter finds exactly 60.
    for (int i = 0; i < 60; ++i)
        addConsumer(3, 100 + i, QStringLiteral("SILVA %1").arg(i, 2, 10, QLatin1Char('0')));
    criterion("NomeHistorico", BeginsWith, "silva");
    auto &store = TagSetStore::instance();
    // The store is a shared instance, so tags left by another test have to be cleared first.
    store.clearSet(1, "HISTORIC");
    {
        files::DataFileViewTable table(QBE_HISTORIC);
        files::View view(table);
        ASSERT_TRUE(QCoro::waitFor(q.applyFilter(view)));
        std::vector<int> pollsAt;
        // Notes how many records had been read at each poll and returns true to let the walk go
        // on.
        QbeWalk walk(view, [&]() -> QCoro::Task<bool> {
            pollsAt.push_back(walk.read());
            co_return true;
        });
        EXPECT_EQ(QCoro::waitFor(walk.tagAll("HISTORIC", true)), 60);
        // The poll comes before the 25th read is counted, hence 24, and again 25 reads later at
        // 49. The next would be at 74, beyond the 60 records.
        EXPECT_EQ(pollsAt, std::vector<int>({24, 49}));
        // Fills both parts of the key and fetches the first tagged record, so that the file's
        // pointer is the one to look up.
        QBE_HISTORIC.rec().GRUPOHISTORICO = 3;
        QBE_HISTORIC.rec().CODIGOHISTORICO = 100;
        ASSERT_TRUE(QBE_HISTORIC.get(QBE_HISTORIC.rec().CHAVE_01));
        EXPECT_TRUE(store.isTagged(1, "HISTORIC", QBE_HISTORIC.pointer()));
        // Tags are kept per file name: the same pointer under another file is not tagged.
        EXPECT_FALSE(store.isTagged(1, "FORNECE", QBE_HISTORIC.pointer()));
    }
    // Untagging, cancelled at the first poll: the 24 records passed stay untagged.
    files::DataFileViewTable table(QBE_HISTORIC);
    files::View view(table);
    ASSERT_TRUE(QCoro::waitFor(q.applyFilter(view)));
    // Returning false cancels the walk at its first poll.
    QbeWalk walk(view, []() -> QCoro::Task<bool> { co_return false; });
    EXPECT_EQ(QCoro::waitFor(walk.tagAll("HISTORIC", false)), 24);
    EXPECT_TRUE(walk.cancelled());
    int still = 0;
    // The range of pointers is wider than the 66 records in the file. Of the 60 tags set before,
    // 24 were removed, which leaves 36.
    for (qint64 p = 1; p <= 100; ++p)
        still += store.isTagged(1, "HISTORIC", p) ? 1 : 0;
    EXPECT_EQ(still, 36);
}

} // namespace

namespace {

// Two files can hold equal pointer values, so a view restricted to tags must look only under its
// own file name.
TEST_F(FilterViewTest, FilteredBrowseShowsOnlyItsOwnFilesTags)
{
    auto &store = qbe::TagSetStore::instance();
    store.clearSet(1, "HISTORIC");
    store.clearSet(1, "FORNECE");
    // Tag the pointers of records 2 and 6, the first one as a supplier only.
    std::vector<qint64> pointers;
    // Key order is group, then code, so index 1 is record 2 and index 5 is record 6.
    QBE_HISTORIC.setKeyOrder(QBE_HISTORIC.rec().CHAVE_01);
    while (QBE_HISTORIC.next())
        pointers.push_back(QBE_HISTORIC.pointer());
    store.tag(1, "FORNECE", pointers[1]);
    store.tag(1, "HISTORIC", pointers[5]);
    files::DataFileViewTable table(QBE_HISTORIC);
    files::View view(table);
    view.setOrder(QStringLiteral("+HIS:GRUPOHISTORICO,+HIS:CODIGOHISTORICO"));
    // No applyFilter is involved here: order and predicate are set by hand, and both must be in
    // place before open.
    view.setPredicate(qbe::QbeBrowse::taggedOnly(QBE_HISTORIC));
    ASSERT_TRUE(view.open());
    EXPECT_EQ(throughView(view), std::vector<int>({6}));
}

} // namespace
