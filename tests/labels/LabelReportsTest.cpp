#include "LabelsFixture.h"

#include "labels/LabelReports.h"

#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "platform/files/FileErrors.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "platform/rt/Text.h"
#include "shell/PickedBounds.h"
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

// The names of the manufacturers, suppliers and representatives of addParties(); in every
// name key's order (exact, or without case for the manufacturers'): BETA, ZÉ, zé, ÁGUIA…,
// ÉDEN.
const QString partyNames[] = {u"ZÉ"_qs, u"ÁGUIA \"AZUL\" COMERCIAL"_qs, u"ÉDEN"_qs, u"BETA"_qs,
                              u"zé"_qs};
// The name of each file's record, in the order of the reports 1, 2 and 5.
const std::function<QString()> partyNameOf[] = {
    [] { return FABRICAN.rec().NOMEFABRICANTE.clipped(); },
    [] { return FORNECE.rec().NOMEFORNE.clipped(); },
    [] { return REPRESEN.rec().NOMEREPRESENT.clipped(); }};

// The three files opened, each holding partyNames.
void addParties(const std::function<QString(const QString &)> &pathOf)
{
    for (files::DataFile *f :
         {static_cast<files::DataFile *>(&FABRICAN), static_cast<files::DataFile *>(&FORNECE),
          static_cast<files::DataFile *>(&REPRESEN)}) {
        f->setName(pathOf(f->label()));
        f->createIfMissing();
        ASSERT_TRUE(f->open());
    }
    for (const QString &name : partyNames) {
        FABRICAN.rec().clear();
        FABRICAN.rec().NOMEFABRICANTE = name;
        ASSERT_TRUE(FABRICAN.add());
        FORNECE.rec().clear();
        FORNECE.rec().CODIGOFORNE = FORNECE.records() + 1;
        FORNECE.rec().NOMEFORNE = name;
        ASSERT_TRUE(FORNECE.add());
        REPRESEN.rec().clear();
        REPRESEN.rec().CODIGOREPRESENT = REPRESEN.records() + 1;
        REPRESEN.rec().NOMEREPRESENT = name;
        ASSERT_TRUE(REPRESEN.add());
    }
}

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

// Product codes compare without case, an accented letter as its base letter: the range
// left as the program starts it takes every code in both product windows (labels and bar
// codes), and a typed range the codes it spans whatever their spelling.
TEST_F(LabelReportsTest, CodeRangesTakeCodesInSmallLettersAndAccented)
{
    rt::Context context;
    rt::ContextScope scope(context);
    PRODUTO.setName(pathOf(PRODUTO.label()));
    PRODUTO.createIfMissing();
    ASSERT_TRUE(PRODUTO.open());
    for (const char16_t *code :
         {u"A1", u"alc-gel-0000005", u"ÇAPA-0000002", u"ÉTER-0000003", u"ÓCULOS-0000001", u"Z9"}) {
        PRODUTO.rec().clear();
        PRODUTO.rec().CODIGOFILIAL = 1u;
        PRODUTO.rec().CODIGOPRODUTO = QString::fromUtf16(code);
        ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
    }
    const auto code = [] { return PRODUTO.rec().CODIGOPRODUTO.clipped(); };
    using S = shell::SelectionRanges;
    S::Numero1 = S::Numero2 = 1;
    struct RangeCase
    {
        const char16_t *low, *high;
        const char16_t *read; // in the key's order
    };
    const RangeCase cases[] = {
        {u"", u"ZZZZZZZZZZZZZZZ", nullptr},
        {u"b", u"éter-0000003", u"ÇAPA-0000002|ÉTER-0000003"},
        {u"ALC", u"OCULOS-0000001", u"alc-gel-0000005|ÇAPA-0000002|ÉTER-0000003|ÓCULOS-0000001"},
    };
    for (int report : {3, 6})
        for (const RangeCase &c : cases) {
            S::Produto1 = QString::fromUtf16(c.low);
            S::Produto2 = QString::fromUtf16(c.high);
            QStringList read = readByReport(report, code);
            if (!c.read) {
                EXPECT_EQ(read.size(), 6) << report << " " << read.join(u'|').toStdString();
                continue;
            }
            // The key's own order puts the accented codes where its collation does.
            std::sort(read.begin(), read.end(), [](const QString &a, const QString &b) {
                return rt::baseLetters(rt::upper(a)) < rt::baseLetters(rt::upper(b));
            });
            EXPECT_EQ(read.join(u'|').toStdString(), QString::fromUtf16(c.read).toStdString())
                << report;
        }
    S::Numero1 = S::Numero2 = 0, S::Produto1.clear(), S::Produto2 = QString(15, u'Z');
    PRODUTO.close();
}

// Names that begin with an accented capital sort above "Z" by their bytes: the ranges of
// the manufacturer, supplier and representative labels compare an accented letter as its
// base letter, capitals distinguished as before.
TEST_F(LabelReportsTest, AccentedNamesAreInsideTheRangesOfTheirBaseLetters)
{
    rt::Context context;
    rt::ContextScope scope(context);
    ASSERT_NO_FATAL_FAILURE(addParties([this](const QString &l) { return pathOf(l); }));
    using S = shell::SelectionRanges;
    struct RangeCase
    {
        const char *low;
        QString high;
        QStringList read; // in any order: each key orders the names its own way
    };
    const RangeCase cases[] = {
        {"", QString(40, u'Z'), {u"BETA"_qs, u"ZÉ"_qs, u"ÁGUIA \"AZUL\" COMERCIAL"_qs, u"ÉDEN"_qs}},
        {"Z", u"ZZ"_qs, {u"ZÉ"_qs}},
        {"A", u"E"_qs, {u"BETA"_qs, u"ÁGUIA \"AZUL\" COMERCIAL"_qs}},
        {"z", u"zz"_qs, {u"zé"_qs}},
    };
    for (const RangeCase &c : cases)
        for (const auto &[report, describe] :
             {std::pair{1, partyNameOf[0]}, std::pair{2, partyNameOf[1]},
              std::pair{5, partyNameOf[2]}}) {
            S::Cliente1 = QString::fromUtf8(c.low), S::Cliente2 = c.high;
            QStringList read = readByReport(report, describe);
            QStringList wanted = c.read;
            read.sort();
            wanted.sort();
            EXPECT_EQ(read, wanted) << report << " " << c.low;
        }
    S::Cliente1.clear(), S::Cliente2 = QString(40, u'Z');
    FABRICAN.close();
    FORNECE.close();
    REPRESEN.close();
}

// A bound picked in the name's lookup (PickedBounds, as the window marks it) is its row's
// place in the name key's order, the lookup's; a typed one, one picked in another file's
// lookup or one changed after its pick keeps the accent rule.
TEST_F(LabelReportsTest, ABoundPickedInTheLookupIsItsRowsPlaceInTheKeysOrder)
{
    rt::Context context;
    rt::ContextScope scope(context);
    ASSERT_NO_FATAL_FAILURE(addParties([this](const QString &l) { return pathOf(l); }));
    files::DataFile *const files[] = {&FABRICAN, &FORNECE, &REPRESEN};
    const QString aguia = partyNames[1];
    using S = shell::SelectionRanges;
    enum Bound
    {
        Typed,
        Picked,
        PickedElsewhere, // in the lookup of another file
        ChangedAfter,    // picked, then one letter typed over
    };
    struct RangeCase
    {
        QString low;
        Bound lowBound;
        QString high;
        Bound highBound;
        QStringList read; // in the key's order
    };
    const RangeCase cases[] = {
        {u"ZÉ"_qs, Picked, aguia, Picked, {u"ZÉ"_qs, u"zé"_qs, aguia}},
        {u"ZÉ"_qs, Typed, aguia, Typed, {}},
        {u"ZÉ"_qs, PickedElsewhere, aguia, PickedElsewhere, {}},
        {u"ZÉ"_qs, Picked, u"ÉDEN"_qs, Typed, {aguia, u"ÉDEN"_qs}},
        {u"BETA"_qs,
         ChangedAfter,
         u"ÉDEN"_qs,
         Picked,
         {u"BETA"_qs, u"ZÉ"_qs, u"zé"_qs, u"ÉDEN"_qs}},
        {u""_qs, Typed, aguia, Picked, {u"BETA"_qs, u"ZÉ"_qs, u"zé"_qs, aguia}},
    };
    for (const RangeCase &c : cases)
        for (size_t f = 0; f < std::size(files); ++f) {
            shell::PickedBounds::shared() = {}; // nothing picked before
            const int report = f == 0 ? 1 : f == 1 ? 2 : 5;
            auto set = [&](QString &global, const QString &text, Bound bound) {
                global = text;
                if (bound == Picked || bound == ChangedAfter)
                    shell::PickedBounds::shared().mark(global, *files[f]);
                if (bound == PickedElsewhere)
                    shell::PickedBounds::shared().mark(global, *files[(f + 1) % 3]);
                if (bound == ChangedAfter)
                    global = text.left(1);
            };
            set(S::Cliente1, c.low, c.lowBound);
            set(S::Cliente2, c.high, c.highBound);
            EXPECT_EQ(readByReport(report, partyNameOf[f]), c.read)
                << report << " " << c.low.toStdString() << ".." << c.high.toStdString();
        }
    S::Cliente1.clear(), S::Cliente2 = QString(40, u'Z');
    for (files::DataFile *f : files)
        f->close();
}

} // namespace
