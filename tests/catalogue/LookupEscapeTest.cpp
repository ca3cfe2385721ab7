/*
 * Checks Esc in four catalogue browses, each opened twice. Opened with request 4, as a lookup, the
 * browse must end with answer 2; opened with request 0, for maintenance, it must stay open and
 * give no answer. The login comes before the first opening, and the second panel is closed at the
 * end of each round so that the next starts without it.
 */
#include "CatalogueFixture.h"

#include "catalogue/PesquisaFabricantes.h"
#include "catalogue/PesquisaGrupos.h"
#include "catalogue/PesquisaProdutos.h"
#include "catalogue/PesquisaProdutosForne.h"

#include <QTableView>
#include <QTest>

namespace {

struct Lookup
{
    win::Procedure browse;
    const char *procedure;
};

const Lookup lookups[] = {
    {catalogue::PesquisaFabricantes, "PesquisaFabricantes"},
    {catalogue::PesquisaGrupos, "PesquisaGrupos"},
    {catalogue::PesquisaProdutos, "PesquisaProdutos"},
    {catalogue::PesquisaProdutosForne, "PesquisaProdutosForne"},
};

class LookupEscapeTest : public CatalogueFixture
{
};

// Esc in a lookup answers 2, as "&Saída" does there; a browse opened from the menu
// stays open.
TEST_F(LookupEscapeTest, EscClosesALookupWithTwoAndLeavesAMaintenanceBrowse)
{
    loginWith();
    for (const Lookup &lookup : lookups) {
        const QString name = QString::fromLatin1(lookup.procedure);
        SCOPED_TRACE(lookup.procedure);
        win::BrowsePanel *panel = openBrowse(lookup.browse, name, 4);
        ASSERT_TRUE(panel);
        QTest::keyClick(panel->list(), Qt::Key_Escape);
        // An answer of -1 means that none has been given. The second opening expects -1 right
        // after this 2, so it relies on the value being set back when a browse is opened.
        ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
        EXPECT_EQ(procedureAnswer, 2);
        EXPECT_TRUE(harness.ended(name));

        panel = openBrowse(lookup.browse, name, 0);
        ASSERT_TRUE(panel);
        QTest::keyClick(panel->list(), Qt::Key_Escape);
        ASSERT_TRUE(harness.delivered());
        EXPECT_EQ(procedureAnswer, -1);
        EXPECT_EQ(browsePanel(name, 0), panel);
        ASSERT_TRUE(harness.closeAll());
    }
}

} // namespace
