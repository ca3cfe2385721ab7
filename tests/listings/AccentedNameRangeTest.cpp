#include "ListingsFixture.h"

#include "listings/ManufacturerListings.h"
#include "listings/ProductListings.h"
#include "listings/RepresentativeListings.h"
#include "listings/SupplierListings.h"

#include "shell/PickedBounds.h"
#include "shell/ProgramGlobals.h"

#include "data/files/PRODUTO.h"

namespace {

using shell::SelectionRanges;

// Names that begin with an accented capital sort above "Z" by their bytes: the name
// ranges compare their letters as the base letters, and keep every other rule.
class AccentedNameRangeTest : public ListingsFixture
{
protected:
    // Where each name stands in the printed text (-1: not printed).
    QList<qsizetype> positions(const QStringList &names) const
    {
        const QString text = printedText().join(u'\n');
        QList<qsizetype> at;
        for (const QString &name : names)
            at << text.indexOf(name);
        return at;
    }
    // The names printed, in the order given.
    QStringList printedOf(const QStringList &names) const
    {
        const QList<qsizetype> at = positions(names);
        QStringList printed;
        for (int i = 0; i < names.size(); ++i)
            if (at[i] >= 0)
                printed << names[i];
        return printed;
    }
};

TEST_F(AccentedNameRangeTest, TheRangesOfProgramStartListEveryName)
{
    addRepresentative(1, "ÁGUIA \"AZUL\" COMERCIAL REPRESENTAÇÕES");
    addRepresentative(2, "BRUNO");
    addSupplier(1, "ZÉ");
    addSupplier(2, "ÓTICA & CIA");
    addSupplier(3, "ALFA");
    addManufacturer({1, "ÉDEN METAIS"});
    addManufacturer({2, "MOTORES SA"});
    struct ListingCase
    {
        const char *name;
        win::Procedure listing;
        QStringList names;
    };
    const QStringList representatives{u"BRUNO"_qs, u"ÁGUIA \"AZUL\""_qs};
    const QStringList suppliers{u"ALFA"_qs, u"ZÉ"_qs, u"ÓTICA & CIA"_qs};
    const QStringList manufacturers{u"MOTORES SA"_qs, u"ÉDEN METAIS"_qs};
    const ListingCase cases[] = {
        {"ListagemRepresentante", listings::ListagemRepresentante, representatives},
        {"ListagemRepresentanteCompleta", listings::ListagemRepresentanteCompleta, representatives},
        {"ListagemFornecedor", listings::ListagemFornecedor, suppliers},
        {"ListagemFornecedorCompleta", listings::ListagemFornecedorCompleta, suppliers},
        {"ListagemFabricante", listings::ListagemFabricante, manufacturers},
        {"ListagemFabricanteCompleta", listings::ListagemFabricanteCompleta, manufacturers},
    };
    for (const ListingCase &c : cases) {
        ASSERT_TRUE(print(c.listing)) << c.name;
        const QList<qsizetype> at = positions(c.names);
        // Every name, in the name key's order: the accented ones after "Z".
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && !at.contains(-1))
            << c.name << ": " << printedText().join(u'\n').toStdString();
    }
}

// The bounds as the selection windows leave them: a bound not all capitals is still
// compared unchanged (a lower bound in small letters prints nothing), and a bound chosen
// in the lookup with its accent takes its own name in.
TEST_F(AccentedNameRangeTest, TheBoundsKeepTheirCaseRules)
{
    addRepresentative(1, "ÁGUIA AZUL");
    addRepresentative(2, "AMARAL");
    addRepresentative(3, "BRUNO");
    addRepresentative(4, "ÉDEN");
    struct RangeCase
    {
        const char *low;
        QString high;
        QStringList printed;
    };
    const QStringList all{u"AMARAL"_qs, u"BRUNO"_qs, u"ÁGUIA AZUL"_qs, u"ÉDEN"_qs};
    const RangeCase cases[] = {
        {"", QString(40, u'Z'), all},
        {"A", u"AZ"_qs, {u"AMARAL"_qs, u"ÁGUIA AZUL"_qs}},
        {"ÁGUIA AZUL", u"ÁGUIA AZUL"_qs, {u"ÁGUIA AZUL"_qs}},
        {"B", u"E"_qs, {u"BRUNO"_qs}},
        {"C", u"ÉDEN"_qs, {u"ÉDEN"_qs}},
        {"águia", QString(40, u'Z'), {}},
    };
    for (const RangeCase &c : cases) {
        SelectionRanges::NomeRepresentante1 = QString::fromUtf8(c.low);
        SelectionRanges::NomeRepresentante2 = c.high;
        ASSERT_TRUE(print(listings::ListagemRepresentante)) << c.low;
        EXPECT_EQ(printedOf(all), c.printed) << c.low << ".." << c.high.toStdString();
    }
}

// The product listings upper-case both sides; the accents go as well.
TEST_F(AccentedNameRangeTest, ProductNamesCompareAsTheirBaseLetters)
{
    addRoom(1, "CENTRAL");
    addSupplier(1, "ALFA");
    for (const char *name : {"ÁGUA SANITÁRIA", "Óleo fino", "ARRUELA", "PREGO", "água destilada"})
        addProduct({1, name, name});
    struct RangeCase
    {
        const char *low;
        QString high;
        QStringList printed;
    };
    const QStringList all{u"ÁGUA SANITÁRIA"_qs, u"Óleo fino"_qs, u"ARRUELA"_qs, u"PREGO"_qs,
                          u"água destilada"_qs};
    const RangeCase cases[] = {
        {"", QString(40, u'Z'), all},
        {"a", u"b"_qs, {u"ÁGUA SANITÁRIA"_qs, u"ARRUELA"_qs, u"água destilada"_qs}},
        {"Água", u"AGUA T"_qs, {u"ÁGUA SANITÁRIA"_qs, u"água destilada"_qs}},
        {"N", u"P"_qs, {u"Óleo fino"_qs}},
    };
    for (const RangeCase &c : cases) {
        SelectionRanges::Numero1 = SelectionRanges::Numero3 = 1;
        SelectionRanges::Numero2 = SelectionRanges::Numero4 = 9;
        SelectionRanges::NomeProduto_1 = QString::fromUtf8(c.low);
        SelectionRanges::NomeProduto_2 = c.high;
        ASSERT_TRUE(print(listings::ListagemDeProdutosResumida)) << c.low;
        EXPECT_EQ(printedOf(all), c.printed) << c.low << ".." << c.high.toStdString();
    }
}

// A product name picked in the products lookup (as the selection window marks it) is its
// row's place in the lookup's order, the name key's, exact: "alfinete" and the accented
// names lie between "PREGO" and "Óleo fino" there, though the listing reads its own order,
// which ignores case; a typed bound keeps the accent rule.
TEST_F(AccentedNameRangeTest, AProductNamePickedInTheLookupIsItsRowsPlace)
{
    addRoom(1, "CENTRAL");
    addSupplier(1, "ALFA");
    // In the lookup's order.
    const QStringList all{u"ARRUELA"_qs,        u"PREGO"_qs,     u"alfinete"_qs,
                          u"ÁGUA SANITÁRIA"_qs, u"Óleo fino"_qs, u"água destilada"_qs};
    for (int i = 0; i < all.size(); ++i)
        addProduct(
            {1, QByteArray("P" + QByteArray::number(i)).constData(), all[i].toUtf8().constData()});
    struct RangeCase
    {
        QString low;
        bool lowPicked;
        QString high;
        bool highPicked;
        QStringList printed;
    };
    const RangeCase cases[] = {
        {u"PREGO"_qs,
         true,
         u"Óleo fino"_qs,
         true,
         {u"PREGO"_qs, u"alfinete"_qs, u"ÁGUA SANITÁRIA"_qs, u"Óleo fino"_qs}},
        {u"PREGO"_qs, false, u"Óleo fino"_qs, false, {}}, // typed: "OLEO" comes before "PREGO"
        {u"A"_qs, false, u"alfinete"_qs, true, {u"ARRUELA"_qs, u"PREGO"_qs, u"alfinete"_qs}},
    };
    using shell::SelectionRanges;
    for (const RangeCase &c : cases) {
        shell::PickedBounds::shared() = {};
        SelectionRanges::Numero1 = SelectionRanges::Numero3 = 1;
        SelectionRanges::Numero2 = SelectionRanges::Numero4 = 9;
        SelectionRanges::NomeProduto_1 = c.low;
        SelectionRanges::NomeProduto_2 = c.high;
        if (c.lowPicked)
            shell::PickedBounds::shared().mark(SelectionRanges::NomeProduto_1, data::PRODUTO);
        if (c.highPicked)
            shell::PickedBounds::shared().mark(SelectionRanges::NomeProduto_2, data::PRODUTO);
        ASSERT_TRUE(print(listings::ListagemDeProdutosResumida)) << c.low.toStdString();
        EXPECT_EQ(printedOf(all), c.printed) << c.low.toStdString() << ".." << c.high.toStdString();
    }
    shell::PickedBounds::shared() = {};
}

} // namespace
