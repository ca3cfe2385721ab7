/*
 * Checks the quick-access tree as plain data, without a window: which rows are visible as groups
 * open and close, which procedure an entry names, and which entries a rights word bars. Rows are
 * looked up by their display text and then addressed by their flat index, which counts hidden rows
 * too. A new tree starts with all its groups open, so tests that need it closed contract it first.
 */
#include "shell/quick/QuickTree.h"
#include "QuickFixture.h"

#include "shell/frame/FrameRights.h"

#include <gtest/gtest.h>

#include <QStringList>

using shell::QuickTree;

namespace {

// Lists the display texts in the order of visibleRows(), so one comparison covers both which rows
// show and their order.
QStringList quickTreeShown(const QuickTree &tree)
{
    QStringList shown;
    for (int row : tree.visibleRows())
        shown << tree.row(row).display;
    return shown;
}

const QStringList quickTreeGroups = {
    "Rotina Principal", "A-Cadastros", "B-Editar", "C-Relatórios/Listagens",
    "D-Outras Rotinas", "E-Window",    "F-Saída",  "G-Ajuda",
    "H-Segurança"};

// Gives the first row with this text, or -1 when there is none, which must not be passed on to the
// tree as a row.
int quickTreeRowOf(const QuickTree &tree, const QString &display)
{
    for (int row = 0; row < tree.size(); ++row)
        if (tree.row(row).display == display)
            return row;
    return -1;
}

} // namespace

TEST(QuickTreeTest, ContractAllShowsTheRootWithItsGroupsClosed)
{
    QuickTree tree;
    ASSERT_EQ(tree.size(), 30);
    tree.contractAll();
    EXPECT_EQ(quickTreeShown(tree), quickTreeGroups);
    // Row 0 is the root: contractAll() leaves it open, otherwise the nine rows would shrink to
    // one.
    EXPECT_FALSE(tree.contracted(0));
    tree.expandAll();
    EXPECT_EQ(quickTreeShown(tree).size(), 30);
    tree.contractAll();
    EXPECT_EQ(quickTreeShown(tree), quickTreeGroups);
}

TEST(QuickTreeTest, ExpandingAGroupShowsItsEntriesAndContractingHidesThem)
{
    QuickTree tree;
    tree.contractAll();
    const int cadastros = quickTreeRowOf(tree, QStringLiteral("A-Cadastros"));
    tree.expand(cadastros);
    // The entries belong right after their group: two rows (root and "A-Cadastros"), the four
    // entries, then the other seven, 13 in all.
    const QStringList expected =
        quickTreeGroups.mid(0, 2) +
        QStringList{"0-Usuário", "1-Cadastros Básicos", "2-Móduto de Estoque",
                    "3-EPI-Movimentação / Impressão"} +
        quickTreeGroups.mid(2);
    EXPECT_EQ(quickTreeShown(tree), expected);
    // Another group stays as it was.
    EXPECT_TRUE(tree.contracted(quickTreeRowOf(tree, QStringLiteral("H-Segurança"))));
    tree.contract(cadastros);
    EXPECT_EQ(quickTreeShown(tree), quickTreeGroups);
}

// The walk closes a child that has children of its own, and the root stays open.
TEST(QuickTreeTest, ExpandingTheRootShowsItsGroupsClosed)
{
    QuickTree tree; // all open
    tree.contract(0);
    // Contracting the root hides nothing; it is the expand that follows which takes the view from
    // 30 rows to 9.
    EXPECT_EQ(quickTreeShown(tree).size(), 30);
    tree.expand(0);
    EXPECT_EQ(quickTreeShown(tree), quickTreeGroups);
}

TEST(QuickTreeTest, OnlyEntriesWithAProcedureStartOne)
{
    QuickTree tree;
    const std::pair<const char *, const char *> cases[] = {
        {"5-Meu Papel de Parede", "MeuPapelParede"},
        {"2-Muda Trevolandime/Data de Trabalho", "Filial_a_Trabalhar"},
        {"9-Esvazia Arquivo de Auditoria", "RangCleanAudit"},
        {"1-Cadastros Básicos", ""},
        {"B-Editar", ""},
        {"Rotina Principal", ""},
    };
    for (const auto &[display, procedure] : cases) {
        // The texts hold accented letters, so they are read as UTF-8; the procedure names are
        // plain Latin-1.
        const int row = quickTreeRowOf(tree, QString::fromUtf8(display));
        ASSERT_GE(row, 0) << display;
        EXPECT_EQ(tree.row(row).procedure, QString::fromLatin1(procedure)) << display;
    }
}

struct QuickTreeRightsCase
{
    // The one bit taken out of an otherwise full rights word, and the rows that must then be
    // barred, in tree order.
    int missingBit;
    QStringList greyed;
};

TEST(QuickTreeTest, AnEntryIsAllowedOnlyWithTheBitsOfItsMenuAndItem)
{
    const QuickTreeRightsCase cases[] = {
        {1,
         {"A-Cadastros", "0-Usuário", "1-Cadastros Básicos", "2-Móduto de Estoque",
          "3-EPI-Movimentação / Impressão"}},
        {2, {"1-Cadastros Básicos"}},
        {3, {"2-Móduto de Estoque"}},
        {10,
         {"D-Outras Rotinas", "1-Exclusão de Estoque", "2-Muda Trevolandime/Data de Trabalho",
          "3-Reconstituição dos Saldos", "4-Copia Cadastro de Produtos", "5-Meu Papel de Parede",
          "X-Estilos de Menu"}},
        {12,
         {"H-Segurança", "5-Auditoria", "6-Auditoria (Histórico)", "7-Reindexa Chave de Exposição",
          "8-Reindexa Chave de Exposição (Histórico)", "9-Esvazia Arquivo de Auditoria"}},
        {20, {}}, // a bit of the frame that no entry of the tree uses
    };
    QuickTree tree;
    for (const QuickTreeRightsCase &c : cases) {
        // All bits but one: for bit 1 the word is ~2, that is -3. Losing a menu's bit greys the
        // group and its entries, while losing an item's bit, such as 2, greys that entry alone.
        const int32_t word = static_cast<int32_t>(~(1u << c.missingBit));
        QStringList greyed;
        for (int row = 0; row < tree.size(); ++row)
            if (!tree.allowed(row, word))
                greyed << tree.row(row).display;
        EXPECT_EQ(greyed, c.greyed) << "bit " << c.missingBit;
    }
}
