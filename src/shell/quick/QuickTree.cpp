/*
 * Holds the quick-access tree as a flat list in display order, where a row's children follow it
 * directly with a higher level. The size of the level gives the depth and a negative sign marks
 * the row as contracted, so level() must be used wherever depth is compared. build() fills the
 * list from the table; the expand and contract methods then change signs only, never the order.
 * Parent, children and visibility are worked out from the levels at each call.
 */
#include "shell/quick/QuickTree.h"

#include "shell/frame/FrameRights.h"

#include <cstdlib>

namespace shell {

namespace {

// One line of the table. Levels are written positive here; the sign is added at run time. Groups
// leave the procedure empty, and the menu and item names are the controls whose rights decide
// whether the entry is allowed.
struct QuickTreeEntry
{
    const char *display;
    int level;
    int icon;
    const char *procedure;
    const char *menu;
    const char *item;
};

// The texts repeat the frame's menu labels as they stand ("Móduto" included).
const QuickTreeEntry quickTreeEntries[] = {
    {"Rotina Principal", 0, QuickTree::RootIcon, "", "", ""},
    {"A-Cadastros", 1, QuickTree::GroupIcon, "", "?CONTROLEINTEGRADO", ""},
    {"0-Usuário", 2, QuickTree::ProcedureIcon, "PesquisaUsuarios", "?CONTROLEINTEGRADO",
     "?USUARIO"},
    {"1-Cadastros Básicos", 2, QuickTree::GroupIcon, "", "?CONTROLEINTEGRADO", "?BASICOS1"},
    {"2-Móduto de Estoque", 2, QuickTree::GroupIcon, "", "?CONTROLEINTEGRADO", "?MODULOESTOQUE"},
    {"3-EPI-Movimentação / Impressão", 2, QuickTree::ProcedureIcon, "PesquisaMovimentoEPI",
     "?CONTROLEINTEGRADO", "?MOVIMENTOIMPRESSAOEPI"},
    {"B-Editar", 1, QuickTree::GroupIcon, "", "?EDITAR", ""},
    {"C-Relatórios/Listagens", 1, QuickTree::GroupIcon, "", "?REPORTMENU", ""},
    {"1-Listagens Gerais", 2, QuickTree::GroupIcon, "", "?REPORTMENU", "?LISTAGENSGERAIS"},
    {"2-Relatórios de Estoque", 2, QuickTree::GroupIcon, "", "?REPORTMENU", "?RELATORIOSDEESTOQUE"},
    {"3-Etiquetas", 2, QuickTree::GroupIcon, "", "?REPORTMENU", "?ETIQUETAS"},
    {"D-Outras Rotinas", 1, QuickTree::GroupIcon, "", "?OUTRASROTINAS", ""},
    {"1-Exclusão de Estoque", 2, QuickTree::ProcedureIcon, "ExclusaoEstoque", "?OUTRASROTINAS",
     "?EXCLUSAOESTOQUE"},
    {"2-Muda Trevolandime/Data de Trabalho", 2, QuickTree::ProcedureIcon, "Filial_a_Trabalhar",
     "?OUTRASROTINAS", "?MUDAFILIALDETRABALHO"},
    {"3-Reconstituição dos Saldos", 2, QuickTree::ProcedureIcon, "ReconstituiSaldos",
     "?OUTRASROTINAS", "?RECONSTITUISALDOS"},
    {"4-Copia Cadastro de Produtos", 2, QuickTree::ProcedureIcon, "Copia_PRODUTOS",
     "?OUTRASROTINAS", "?Copia_PRODUTOS"},
    {"5-Meu Papel de Parede", 2, QuickTree::ProcedureIcon, "MeuPapelParede", "?OUTRASROTINAS",
     "?MEUPAPELDEPAREDE"},
    {"X-Estilos de Menu", 2, QuickTree::GroupIcon, "", "?OUTRASROTINAS", "?MENUSTYLES"},
    {"E-Window", 1, QuickTree::GroupIcon, "", "?5WINDOW", ""},
    {"F-Saída", 1, QuickTree::GroupIcon, "", "?SAIDA", ""},
    {"3-Existe uma nova versão ?", 2, QuickTree::ProcedureIcon, "VerificaAtualizacoes", "?SAIDA",
     "?VERIFICAATUALIZACOES"},
    {"4-Exporta Cadastros", 2, QuickTree::GroupIcon, "", "?SAIDA", "?EXPORTACADASTROS"},
    {"G-Ajuda", 1, QuickTree::GroupIcon, "", "?AJUDA", ""},
    {"Sobre o Sistema", 2, QuickTree::ProcedureIcon, "SobreOSistema", "?AJUDA", "?SOBREOSISTEMA"},
    {"H-Segurança", 1, QuickTree::GroupIcon, "", "?SECURITY", ""},
    {"5-Auditoria", 2, QuickTree::ProcedureIcon, "BrowseAUDIT", "?SECURITY",
     "?HSEGURANCA5AUDITORIA"},
    {"6-Auditoria (Histórico)", 2, QuickTree::ProcedureIcon, "BrowseAUDITBck", "?SECURITY",
     "?AUDITORIAHISTORICO"},
    {"7-Reindexa Chave de Exposição", 2, QuickTree::ProcedureIcon, "ReprocessExposedKey",
     "?SECURITY", "?ReprocessExposedKey"},
    {"8-Reindexa Chave de Exposição (Histórico)", 2, QuickTree::ProcedureIcon,
     "ReprocessExposedKeyBck", "?SECURITY", "?REINDEXACHAVEEXPOSICAOHIS"},
    {"9-Esvazia Arquivo de Auditoria", 2, QuickTree::ProcedureIcon, "RangCleanAudit", "?SECURITY",
     "?RangCleanAudit"},
};

} // namespace

// Clears the list first, so a second call starts afresh. The table's levels are positive, so the
// tree begins fully expanded.
void QuickTree::build()
{
    m_rows.clear();
    for (const QuickTreeEntry &entry : quickTreeEntries) {
        Row row;
        row.display = QString::fromUtf8(entry.display);
        row.icon = entry.icon;
        row.level = entry.level;
        row.procedure = QString::fromLatin1(entry.procedure);
        // Empty names are left out. The root therefore has no controls and is allowed under all
        // rights.
        for (const char *name : {entry.menu, entry.item})
            if (*name)
                row.menuControls << QString::fromLatin1(name);
        m_rows.push_back(row);
    }
}

int QuickTree::level(int row) const
{
    return std::abs(m_rows.at(static_cast<size_t>(row)).level);
}

// Leaves are marked too: "0-Usuário" goes from 2 to -2. That does no harm, as the sign matters
// only for rows with children.
void QuickTree::contractAll()
{
    // The root keeps its level: the tree shows it with its groups, each closed.
    for (size_t n = 1; n < m_rows.size(); ++n)
        m_rows[n].level = -std::abs(m_rows[n].level);
}

// Opens the row and shows its direct children, with deeper groups closed. Expanding the root
// (level 0) sets "A-Cadastros" to 1; the next row, "0-Usuário", has level 2, so the row before it,
// "A-Cadastros", becomes -1.
void QuickTree::expand(int row)
{
    if (row < 0 || row >= size())
        return;
    const int l = level(row);
    m_rows[static_cast<size_t>(row)].level = l;
    for (int n = row + 1; n < size(); ++n) {
        const int ln = level(n);
        // The first row at the same or a lower level ends the branch. For a leaf that is the very
        // next row, so only its own sign is set.
        if (ln <= l)
            break;
        if (ln == l + 1)
            m_rows[static_cast<size_t>(n)].level = ln;
        else // a grandchild: its parent stays closed
            m_rows[static_cast<size_t>(n - 1)].level = -level(n - 1);
    }
}

// The root cannot be contracted, as minus 0 is still 0; when it is closed in the view, the
// following showTree() opens it again.
void QuickTree::contract(int row)
{
    if (row >= 0 && row < size())
        m_rows[static_cast<size_t>(row)].level = -level(row);
}

// Walks back to the nearest row with a lower level. "1-Listagens Gerais" (2) finds
// "C-Relatórios/Listagens" (1) just before it; the root finds none and gives -1.
int QuickTree::parent(int row) const
{
    const int l = level(row);
    for (int n = row - 1; n >= 0; --n)
        if (level(n) < l)
            return n;
    return -1;
}

// Children follow their parent directly, so looking at the next row is enough. The last row has
// none.
bool QuickTree::hasChildren(int row) const
{
    return row + 1 < size() && level(row + 1) > level(row);
}

// A row is shown when none of its ancestors is contracted; its own sign plays no part. After
// contractAll() that leaves nine rows, the root and its eight groups.
std::vector<int> QuickTree::visibleRows() const
{
    std::vector<int> rows;
    for (int n = 0; n < size(); ++n) {
        bool shown = true;
        for (int p = parent(n); p >= 0 && shown; p = parent(p))
            shown = !contracted(p);
        if (shown)
            rows.push_back(n);
    }
    return rows;
}

// Both the menu and the item must be permitted, so losing the right to a menu also bars the
// entries under it. A control without a bit of its own (negative) does not restrict.
bool QuickTree::allowed(int row, int32_t menuRights) const
{
    for (const QString &control : m_rows.at(static_cast<size_t>(row)).menuControls) {
        const int bit = FrameRights::bitOf(control);
        // The cast makes the shift work on plain bits, also when the top bit makes the number
        // negative. With rights 7 and bit 3, 7 >> 3 is 0, so the entry is refused; bit 2 gives 1
        // and passes.
        if (bit >= 0 && ((static_cast<uint32_t>(menuRights) >> bit) & 1u) == 0)
            return false;
    }
    return true;
}

} // namespace shell
