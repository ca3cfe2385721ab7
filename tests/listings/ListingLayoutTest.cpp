/*
 * Prints each listing in a table against one set of long-named records and passes its first page
 * to a layout checker. SetUp() fills the files and opens the ranges wide enough for those records,
 * so one loop can run the listings without settings of their own. Product listings go through a
 * checker with known exceptions, the others through a strict one. A page's faults are joined into
 * one string that must be empty, so a failure shows them all along with the page's text.
 */
#include "ListingsFixture.h"
#include "PageLayoutCheck.h"

#include "platform/report/TextPage.h"

#include "listings/ConsumerListing.h"
#include "listings/DepartmentListing.h"
#include "listings/ManufacturerListings.h"
#include "listings/ProductListings.h"
#include "listings/RepresentativeListings.h"
#include "listings/StockPositionListing.h"
#include "listings/SupplierListings.h"

#include "shell/ProgramGlobals.h"

#include "platform/report/PageRenderer.h"

#include "data/files/REPRESEN.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

namespace {

using shell::SelectionRanges;

// Every listing's first page with names as long as their fields hold: nothing over
// anything else, nothing beyond the margin, no name cut where its field has room.
class ListingLayoutTest : public ListingsFixture
{
protected:
    void SetUp() override
    {
        ListingsFixture::SetUp();
        writeCompany(QStringLiteral("ALMOXARIFADO CENTRAL TREVOLANDIME COMERCIO LTDA"));
        addDepartment(5, QStringLiteral("MANUTENCAO INDUSTRIAL E PREDIAL"));
        addConsumer({5, 1, "MARIA APARECIDA DOS SANTOS OLIVEIRA", "AUXILIAR DE ALMOXARIFADO",
                     "(63) 3215-0001"});
        addRoom(1, "ALMOXARIFADO CENTRAL");
        addGroup(1, "EQUIPAMENTOS DE PROTECAO INDIVIDUAL");
        addSupplier(1, "EPI SEGURANCA & CIA LTDA");
        addManufacturer(
            {7, "METALURGICA SAO JOAO INDUSTRIA E COMERCIO", "(11) 4444-0000", "CARLOS"});
        addProduct(
            {1, "000000000000123", "BOTINA DE SEGURANCA COM BIQUEIRA DE ACO", 1, 1, "120", "30"});
        {
            // The record is written on a context of its own, and the file is closed before that
            // context ends, so nothing of this buffer or open file is left for the listings.
            rt::Context writer;
            rt::ContextScope scope(writer);
            // A failed ASSERT in SetUp() makes GoogleTest skip the test body, so no listing is
            // judged on half-filled data.
            ASSERT_TRUE(data::REPRESEN.open());
            auto &r = data::REPRESEN.rec();
            r.clear();
            r.CODIGOREPRESENT = 3;
            r.NOMEREPRESENT = "REPRESENTACOES TOCANTINS LTDA";
            r.ENDERECOR = "AV. TEOTONIO SEGURADO, 201";
            r.CIDADER = "PALMAS";
            r.ESTADOR = "TO";
            r.TELEFONES = "(63) 3214-0000";
            ASSERT_TRUE(data::REPRESEN.add()) << qPrintable(files::error());
            data::REPRESEN.close();
        }
        // Ranges left as at program start can select nothing, and an empty listing has no page to
        // check. 0 to 999 takes in the codes added above, such as 1, 3, 5 and 7.
        SelectionRanges::Numero1 = SelectionRanges::Numero3 = SelectionRanges::Numero5 = 0;
        SelectionRanges::Numero2 = SelectionRanges::Numero4 = SelectionRanges::Numero6 = 999;
        SelectionRanges::Numero14 = 1;
        // Forty Z's as the upper name bound sort after "BOTINA", so the product is taken in.
        SelectionRanges::NomeProduto_2 = QString(40, u'Z');
    }
};

TEST_F(ListingLayoutTest, NoTextStandsOverAnotherBeyondTheMarginOrCut)
{
    // The name does more than label failures: it also selects the checker and forms the image's
    // file name.
    struct Listing
    {
        const char *name;
        win::Procedure run;
    };
    const Listing listings[] = {
        {"ListagemDepartamentosCompleta", listings::ListagemDepartamentosCompleta},
        {"ListagemConsumidores", listings::ListagemConsumidores},
        {"ListagemFabricanteCompleta", listings::ListagemFabricanteCompleta},
        {"ListagemFabricante", listings::ListagemFabricante},
        {"ListagemFornecedorCompleta", listings::ListagemFornecedorCompleta},
        {"ListagemFornecedor", listings::ListagemFornecedor},
        {"ListagemRepresentanteCompleta", listings::ListagemRepresentanteCompleta},
        {"ListagemRepresentante", listings::ListagemRepresentante},
        {"ListagemEstoqueProduto", listings::ListagemEstoqueProduto},
        {"ListagemDeProdutosCompleta", listings::ListagemDeProdutosCompleta},
        {"ListagemDeProdutosResumida", listings::ListagemDeProdutosResumida},
    };
    // The product listings' page begins 104 from the paper's corner, as designed: their
    // first column and the stock listing's page number stand outside the margin.
    PageLayoutCheck products;
    // Each entry is the full text of a fault, so only these labels are excused; another text
    // outside the margin, or one of these overlapping something, still fails.
    products.exceptions = {
        u"outside the margin: \"Página:\""_qs, u"outside the margin: \"0001\""_qs,
        u"outside the margin: \"Filial:\""_qs, u"outside the margin: \"Grupo:\""_qs,
        u"outside the margin: \"Código:\""_qs, u"outside the margin: \"Embal.:\""_qs};
    const PageLayoutCheck others;
    for (const Listing &l : listings) {
        // A listing that fails to print ends the whole test, and those after it in the table are
        // not checked. Layout faults use EXPECT instead, so the loop goes on.
        ASSERT_TRUE(print(l.run)) << l.name;
        ASSERT_TRUE(firstPage()) << l.name;
        // Matches the three names holding "Produto", among them ListagemEstoqueProduto. A listing
        // added with that word in its name gets the exceptions too.
        const bool product = QByteArray(l.name).contains("Produto");
        EXPECT_EQ((product ? products : others).faults(*firstPage()).join(u'\n').toStdString(), "")
            << l.name << "\n"
            << report::TextPage::lines(*firstPage()).join(u'\n').toStdString();
        // Runs only when the folder variable is set, and for faulty pages as well, giving files
        // such as page-ListagemConsumidores.png to look at.
        if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
            report::PageRenderer::toImage(*firstPage(), 100)
                .save(dir + u"/page-"_qs + QString::fromLatin1(l.name) + u".png"_qs);
    }
}

} // namespace
