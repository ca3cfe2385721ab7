#include "LabelsFixture.h"

#include "labels/LabelReports.h"

#include "data/files/FABRICAN.h"
#include "data/files/PRODUTO.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "shell/ProgramGlobals.h"

using namespace data;

namespace {

// What a report's view reads with the ranges as they stand.
QStringList readByReport(int number, const std::function<QString()> &describe)
{
    const labels::LabelReport &declared = labels::labelReport(number);
    files::expr::BindScope names;
    shell::SelectionCopy ranges;
    ranges.bindInCurrentScope();
    files::DataFileViewTable table(*declared.primary);
    files::View view(table);
    declared.setUp(view);
    QStringList read;
    if (!view.open())
        return {u"<view not opened>"_qs};
    while (view.next())
        read << describe();
    view.close();
    return read;
}

using LabelReportsTest = LabelsFixture;

TEST_F(LabelReportsTest, EachReportReadsItsRangeInItsKeysOrder)
{
    rt::Context context;
    rt::ContextScope scope(context);
    for (files::DataFile *f :
         {static_cast<files::DataFile *>(&FABRICAN), static_cast<files::DataFile *>(&PRODUTO)}) {
        f->setName(pathOf(f->label()));
        f->createIfMissing();
        ASSERT_TRUE(f->open());
    }
    for (const char *name : {"BETA", "Alfa Ltda", "ALFA", "CAMARGO"}) {
        FABRICAN.rec().clear();
        FABRICAN.rec().NOMEFABRICANTE = QString::fromLatin1(name);
        ASSERT_TRUE(FABRICAN.add());
    }
    for (const auto &[room, code] : {std::pair{2u, "B1"}, std::pair{1u, "Z9"}, std::pair{3u, "A1"},
                                     std::pair{1u, "A2"}, std::pair{2u, "A0"}}) {
        PRODUTO.rec().clear();
        PRODUTO.rec().CODIGOFILIAL = room;
        PRODUTO.rec().CODIGOPRODUTO = QString::fromLatin1(code);
        ASSERT_TRUE(PRODUTO.add());
    }
    const auto manufacturer = [] { return FABRICAN.rec().NOMEFABRICANTE.clipped(); };
    const auto product = [] {
        return QStringLiteral("%1/%2")
            .arg(PRODUTO.rec().CODIGOFILIAL.value())
            .arg(PRODUTO.rec().CODIGOPRODUTO.clipped());
    };
    using S = shell::SelectionRanges;
    struct RangeCase
    {
        int report;
        std::function<void()> ranges;
        std::function<QString()> describe;
        const char *read;
    };
    const RangeCase cases[] = {
        {1, [] { S::Cliente1.clear(), S::Cliente2 = QString(40, u'Z'); }, manufacturer,
         "ALFA|Alfa Ltda|BETA|CAMARGO"},
        {1, [] { S::Cliente1 = u"B"_qs, S::Cliente2 = u"BZ"_qs; }, manufacturer, "BETA"},
        {3,
         [] {
             S::Numero1 = 1, S::Numero2 = 2, S::Produto1.clear(), S::Produto2 = QString(15, u'Z');
         },
         product, "1/A2|1/Z9|2/A0|2/B1"},
        {6, [] { S::Numero1 = 2, S::Numero2 = 3, S::Produto1 = u"A"_qs, S::Produto2 = u"AZ"_qs; },
         product, "2/A0|3/A1"},
    };
    for (const RangeCase &c : cases) {
        c.ranges();
        EXPECT_EQ(readByReport(c.report, c.describe).join(u'|'), QLatin1String(c.read))
            << c.report << " " << c.read;
    }
    S::Cliente1.clear(), S::Cliente2 = QString(40, u'Z');
    S::Numero1 = S::Numero2 = 0, S::Produto1.clear(), S::Produto2 = QString(15, u'Z');
    FABRICAN.close();
    PRODUTO.close();
}

} // namespace
