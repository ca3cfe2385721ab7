/*
 * Turns the frame's rights word into enabled and greyed controls. One table ties bit numbers to
 * the object names of menus, items and buttons; bitOf reads it from name to bit, controlsOf from
 * bit to names, and apply asks bitOf about each named action it handles. The table and the
 * template must number the rights alike.
 */
#include "shell/frame/FrameRights.h"

#include "shell/frame/FrameMenu.h"

#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <utility>

namespace shell {

// A slot's position is its bit, counted from 0: Access is 0, Estoque 3 and, after five empty
// slots, Relatório 9, as in the table below. Dropping an empty slot would shift the rights after
// it.
const QString FrameRights::rightsTemplate = QStringLiteral(
    "Access|ContrInte|CadBasico|Estoque||||||Relatório|OutrasRot||Segurança|Calculadora|Agendas||"
    "Grupos|Produtos||Clientes|MudaLogin|PesqUsuar|MudaSenha|Descanso||Vendas||Compras||||");

namespace {

const std::pair<int, const char *> frameRightsTable[] = {
    {1, "?CONTROLEINTEGRADO"},
    {2, "?BASICOS1"},
    {2, "?FABRICANTES"},
    {2, "?FORNECEDORES"},
    {2, "?REPRESENTANTES"},
    {3, "?MODULOESTOQUE"},
    {9, "?REPORTMENU"},
    {10, "?OUTRASROTINAS"},
    {12, "?SECURITY"},
    {13, "?CALCULADORA"},
    {14, "?AGENDA"},
    {16, "?GRUPOS"},
    {17, "?PRODUTOS"},
    {19, "?CLIENTES"},
    {20, "?SECURITYCHANGELOGIN"},
    {21, "?SECURITYBROWSEUSERS"},
    {22, "?SECURITYCHANGEPASSWORD"},
    {23, "?SECURITYLOCKSCREEN"},
    {25, "?VENDAS"},
    {27, "?COMPRAS"},
    {27, "?ACERTODEBALANCO"},
};

} // namespace

int FrameRights::bitOf(const QString &controlName)
{
    for (const auto &[bit, name] : frameRightsTable)
        if (controlName == QLatin1String(name))
            return bit;
    return -1;
}

QList<QString> FrameRights::controlsOf(int bit)
{
    QList<QString> names;
    for (const auto &[b, name] : frameRightsTable)
        if (b == bit)
            names << QString::fromLatin1(name);
    return names;
}

QList<int> FrameRights::bits()
{
    QList<int> list;
    for (const auto &[bit, name] : frameRightsTable)
        if (!list.contains(bit))
            list << bit;
    return list;
}

void FrameRights::apply(QMainWindow *frame, int32_t word)
{
    QList<QAction *> actions = frame->menuBar()->findChildren<QAction *>();
    for (QToolBar *bar : frame->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        actions += bar->actions();
    for (QAction *action : actions) {
        // The record buttons are the active window's to enable.
        const int button = action->property(FrameMenu::buttonProperty).toInt();
        if (action->objectName().isEmpty() ||
            (button >= win::RecordToolbar::first && button <= win::RecordToolbar::last))
            continue;
        const int bit = bitOf(action->objectName());
        // With word 131073 (bits 0 and 17) ?PRODUTOS is allowed and ?CLIENTES, bit 19, is not; a
        // name outside the table gives -1 and is allowed.
        const bool allowed = bit < 0 || ((static_cast<uint32_t>(word) >> bit) & 1u) != 0;
        const QString procedure = FrameMenu::procedureOf(action);
        // An empty name means there is no procedure to look up, so the right alone decides.
        const bool built = procedure.isEmpty() || win::NamedProcedures::find(procedure);
        action->setEnabled(allowed && built);
    }
}

} // namespace shell
