/*
 * Builds the frame's menu bar and toolbar from two tables in the code and tells what an entry
 * stands for. menuTree() gives a tree of nodes that addNodes() turns into menus and actions; the
 * toolbar comes from a flat array of rows. In both, the action text is stored on the QAction as a
 * property, which actionOf() and procedureOf() read back. Nothing is connected here: the builders
 * return the actions that can be triggered, and the caller attaches the behaviour. fitToolBar()
 * works on a bar that buildToolBar() has already filled.
 */
#include "shell/frame/FrameMenu.h"

#include "shell/IconFolder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <initializer_list>
#include <vector>

namespace shell {

namespace {

// One entry of the menu tree, in one of three shapes that addNodes() tells apart in this order:
// empty text is a separator, a node with children is a submenu, the rest are items. A menu written
// with an empty list of children would therefore come out as a plain item.
struct MenuNode
{
    QString text; // empty: a separator
    // Becomes the object name of the action, and for a submenu that of the QMenu as well.
    QString name;
    // Either a word with a leading @, such as @cut, or the name of a procedure, such as
    // PesquisaUsuarios. It stays empty in submenus and separators.
    QString action;
    // Children are held by value, so a node owns its whole branch.
    std::vector<MenuNode> children;
    QString status; // the status bar's text while it is highlighted
};

// The literals are read as UTF-8 because captions carry accents, as in Usuário; the source has to
// be saved in that encoding.
MenuNode item(const char *text, const char *name, const char *action, const char *status = "")
{
    // The values follow the order of the fields in MenuNode. Most of them are strings, so
    // exchanging two fields there would still compile and would mix up captions, names and actions
    // here.
    return {QString::fromUtf8(text),
            QString::fromUtf8(name),
            QString::fromUtf8(action),
            {},
            QString::fromUtf8(status)};
}

// The status text comes after the children, so in the tree below it stands at the far end of a
// menu's block. The list's elements are constant and are copied into the vector, once for each
// level of nesting; QString shares its data, which keeps this cheap.
MenuNode menu(const char *text, const char *name, std::initializer_list<MenuNode> children,
              const char *status = "")
{
    return {
        QString::fromUtf8(text), QString::fromUtf8(name), {}, children, QString::fromUtf8(status)};
}

// The empty text is the whole mark of a separator. An item given an empty caption would turn into
// one as well and lose its action.
MenuNode separator()
{
    return {};
}

// An item without a control name of its own takes its procedure's name.
MenuNode start(const char *text, const char *procedure, const char *status = "")
{
    // start("...", "ListagemFabricante") gives the name ?ListagemFabricante and the action
    // ListagemFabricante, so renaming the procedure also changes the object name. The temporary
    // QByteArray lives until the full expression ends, long enough for item() to copy its text.
    return item(text, (QByteArray("?") + procedure).constData(), procedure, status);
}

// style("Window2K", "WINDOWS2K") gives the name ?STYLE_WINDOWS2K and the action @style:WINDOWS2K.
// The caption has no part in either, so it can be reworded freely, while the second argument is
// what the action carries.
MenuNode style(const char *text, const char *name)
{
    return item(text, (QByteArray("?STYLE_") + name).constData(),
                (QByteArray("@style:") + name).constData());
}

// The tree is built anew on each call and serves as a plan: once the actions exist, nothing refers
// back to it. The order of the entries is the order on the screen and also that of the list
// build() returns.
std::vector<MenuNode> menuTree()
{
    // Hints shared by several listings. The pointers are read while the nodes are made, and the
    // nodes keep their own strings.
    const char *everything = "Todas as informações do cadastro";
    const char *codeNamePhones = "Código, nome e telefones";
    // The character after & is the key that picks the entry in its open menu, as 1 does for
    // "&1-Cadastros Básicos". Two entries of one menu with the same key would make Qt move between
    // them instead of triggering one. A literal ampersand in a caption has to be doubled.
    return {
        menu(
            "&A-Cadastros", "?CONTROLEINTEGRADO",
            {
                item("&0-Usuário", "?USUARIO", "PesquisaUsuarios", "Cadastro do usário do sistema"),
                separator(),
                menu("&1-Cadastros Básicos", "?BASICOS1",
                     {
                         item("&0-Trevolandimes", "?CADASTROSBASICOSFILIAIS",
                              "PesquisaTrevolandimes"),
                         item("&1-Departamentos", "?CLIENTES", "PesquisaDepartamentos"),
                         item("&2-Consumidores", "?CADASTRODECONSUMIDORES", "PesquisaConsumidores"),
                         item("&3-Fabricantes", "?FABRICANTES", "PesquisaFabricantes"),
                         item("&4-Fornecedores", "?FORNECEDORES", "PesquisaFornecedor"),
                         item("&5-Representantes", "?REPRESENTANTES", "PesquisaRepresentantes",
                              "Cadastro de representantes"),
                     }),
                separator(),
                menu("&2-Móduto de Estoque", "?MODULOESTOQUE",
                     {
                         item("&0-Cadastro de Grupos", "?GRUPOS", "PesquisaGrupos"),
                         item("&1-Produtos", "?PRODUTOS", "PesquisaProdutos"),
                         separator(),
                         menu("&2-Compras", "?MENU_COMPRAS",
                              {
                                  item("&1-Lançamentos", "?COMPRAS", "PesquisaCompras"),
                                  item("&2-Importação XML individual", "?ITEM_IMPORTAXMLINDIVIDUAL",
                                       "ImportaNFe"),
                                  item("&3-Imporação XML em Lote", "?ITEM_IMPORTAXMLLOTE",
                                       "PesquisaNfeImportada"),
                              }),
                         item("&3-Saídas", "?VENDAS", "PesquisaVendas"),
                         item("&4-Acerto de Balanço", "?ACERTODEBALANCO", "AcertoBalanco",
                              "Acerta a posição do estoque"),
                     }),
                separator(),
                item("&3-EPI-Movimentação / Impressão", "?MOVIMENTOIMPRESSAOEPI",
                     "PesquisaMovimentoEPI", "Inclusão, Alteração e Exclusão de EPIs."),
            }),
        menu("&B-Editar", "?EDITAR",
             {
                 item("C&ortar", "?CUT", "@cut"),
                 item("&Copiar", "?COPY", "@copy"),
                 item("Co&lar", "?PASTE", "@paste"),
             }),
        menu(
            "&C-Relatórios/Listagens", "?REPORTMENU",
            {
                item("&0-Configuração da Impressora", "?IMPRESSORA", "@printer"),
                separator(),
                menu("&1-Listagens Gerais", "?LISTAGENSGERAIS",
                     {
                         item("&1-Listagem de Departamentos", "?RELATRIOSELISTAGENSCOMPLETA",
                              "LimitaDepartamentosCompleta", everything),
                         item("&2-Listagem de Consumidores", "?LISTAGEMDECONSUMIDORES",
                              "LimitaConsumidores"),
                         item("&3-Listagem de Fornecedores-Resumida", "?LISTAGEMDEFORNECEDORES",
                              "LimitaFornecedor", codeNamePhones),
                         item("&4-Listagem de Fornecedores-Completa", "?FORNECEDORESCOMPLETA",
                              "ListagemFornecedorCompleta", everything),
                         item("&5-Listagem de Representantes-Resumida", "?REPRESENTANTESRESUMIDA",
                              "LimitaRepresentante", codeNamePhones),
                         item("&6-Listagem de Representantes-Completa", "?REPRESENTANTESCOMPLETA",
                              "LimitaRepresentanteCompleta", everything),
                         start("&7-Listagem de Fabricantes-Resumida", "ListagemFabricante",
                               codeNamePhones),
                         start("&8-Listagem de Fabricantes-Completa", "LimitaFabricanteCompleta",
                               everything),
                         start("&9-Listagem de Produtos-Completa", "LimitaProdutosCompleta",
                               everything),
                         start("&A-Listagem de Produtos-Resumida", "LimitaProdutosResumida",
                               "Informações básicos do produto"),
                     },
                     "Fornecedores, Clientes etc"),
                separator(),
                menu("&2-Relatórios de Estoque", "?RELATORIOSDEESTOQUE",
                     {
                         menu("&0-Saídas", "?SAIDAS",
                              {
                                  start("&0-Por Data", "RelatorioSaidasConf",
                                        "Vendas realizadas por período"),
                                  start("&1-Por Departamento", "RelatorioSaidasDepartamentos",
                                        "Vendas realizadas por cliente"),
                                  item("&2-Por Consumidor", "?SAIDASPORCONSUMIDOR",
                                       "RelatorioSaidasConsumidor"),
                              }),
                         item("&1-Compras", "?RELATORIOCOMPRAS", "RelatorioComprasConf",
                              "Compras realizadas por período"),
                         item("&2-Acerto de Balanço", "?RELATOIOACERTODEBALANCO",
                              "RelatorioAcertoBalancoConf", "Ajusta estoque para mais ou menos"),
                         item("&3-Posição do Estoque", "?LISTAGEMESTOQUE", "LimitaProdutosEstoque",
                              "Apresenta a posição atual do estoque"),
                         item("&4-Balanço dos Produtos", "?BALANCODOSPRODUTOS",
                              "BalancoDosProdutos"),
                         separator(),
                         menu("&5-Grades", "?GRADES",
                              {
                                  item("&0-Ranking de Saídas por Departamento",
                                       "?RANKINGSAIDASPORDEPARTAMENTO",
                                       "RankingSaidasDepartamentoCT"),
                                  item("&1-Ranking de Saídas por Produto",
                                       "?RANKINGDESAIDASPORPRODUTO", "RankingSaidasProdutoCT"),
                                  item("&2-Ranking de Saídas por Consumidor",
                                       "?RANKINGDESAIDASPORCONSUMIDO", "RankingSaidasConsumidorCT"),
                                  item("&3-Ranking de Compras", "?RANKINGDECOMPRAS",
                                       "RankingComprasCT"),
                              }),
                         item("&6-Curva ABC", "?CURVAABC", "Graficos"),
                     },
                     "Preços, balancete etc."),
                separator(),
                menu(
                    "&3-Etiquetas", "?ETIQUETAS",
                    {
                        item("&0-Etiquetas de Fornecedores", "?ETIQUETASDEFORNECEDORES",
                             "SelecionaEtiquetasFornecedores"),
                        item("&1-Etiquetas de Fabricantes", "?ETIQUETASDEFABRICANTES",
                             "SelecionaEtiquetasFabricantes"),
                        start("&2-Etiquetas de Representantes", "SelecionaEtiquetasRepresentantes"),
                        item("&3-Etiquetas dos Produtos", "?ETIQUETASDOSPRODUTOS",
                             "SelecionaEtiquetasProdutos"),
                        separator(),
                        item("&5-Etiquetas do Remetente", "?ETIQUETASDOREMETENTE",
                             "SelecionaEtiquetasRemetente"),
                        separator(),
                        item("&6-Etiquetas com Códigos de Barras", "?ETIQUETASCODIGOBARRAS",
                             "SelecionaEtiquetasProdutosBarras"),
                    }),
            },
            "Relatórios do Sistema"),
        menu("&D-Outras Rotinas", "?OUTRASROTINAS",
             {
                 item("&1-Exclusão de Estoque", "?EXCLUSAOESTOQUE", "ExclusaoEstoque"),
                 item("&2-Muda Trevolandime/Data de Trabalho", "?MUDAFILIALDETRABALHO",
                      "Filial_a_Trabalhar",
                      "Permite que se troque a filial e/ou data para digitação"),
                 item("&3-Reconstituição dos Saldos", "?RECONSTITUISALDOS", "ReconstituiSaldos"),
                 separator(),
                 start("&4-Copia Cadastro de Produtos", "Copia_PRODUTOS",
                       "Permite a cópia dos produtos para outra filial"),
                 separator(),
                 item("&5-Meu Papel de Parede", "?MEUPAPELDEPAREDE", "MeuPapelParede"),
                 separator(),
                 menu("&X-Estilos de Menu", "?MENUSTYLES",
                      {
                          style("WindowsClassic", "WindowsClassic"),
                          style("WindowsClassicLight", "WindowsClassicLight"),
                          style("WindowsClassicLightWhite", "WindowsClassicLightWhite"),
                          style("VistaBlack", "VistaBlack"),
                          style("VistaAero", "VistaAero"),
                          style("VistaAeroWhite", "VistaAeroWhite"),
                          style("Window2K", "WINDOWS2K"),
                          style("Luna Blue", "XPLunaBlue"),
                          style("Luna Blue Light", "XPLunaBlueLight"),
                          style("Luna Green", "XPLunaGreen"),
                          style("Luna Green Light", "XPLunaGreenLight"),
                          style("Luna Silver", "XPLunaSilver"),
                          style("XP Energy Blue", "XPEnergyBlue"),
                          style("Vista Energy Blue", "VistaEnergyBlue"),
                          style("Energy Blue Light", "EnergyBlueLight"),
                          style("Baby Blue", "BabyBlue"),
                          style("Baby Blue White", "BabyBlueWhite"),
                          style("Base on Windows Theme", "AUTO"),
                          style("Base on Windows Theme No Bar", "AUTONOBAR"),
                      }),
             }),
        menu("&E-Window", "?5WINDOW",
             {
                 item("&Lado a Lado", "?LADO", "@tile"),
                 item("&Cascata", "?CASCATA", "@cascade"),
                 item("&Reorganiza Ícones", "?REORGANIZA", "@arrange"),
             }),
        menu("&F-Saída", "?SAIDA",
             {
                 item("&3-Existe uma nova versão ?", "?VERIFICAATUALIZACOES",
                      "VerificaAtualizacoes"),
                 separator(),
                 menu("&4-Exporta Cadastros", "?EXPORTACADASTROS",
                      {
                          start("&0-Departamentos", "ExportaDepartamentos"),
                          start("&1-Consumidores", "ExportaConsumidores"),
                          start("&2-Fornecedores", "ExportaFornecedores"),
                          start("&3-Fabricantes", "ExportaFabricantes"),
                          start("&4-Representantes", "ExportaRepresentantes"),
                          start("&5-Grupos", "ExportaGrupos"),
                          start("&6-Produtos", "ExportaProdutos"),
                      }),
                 separator(),
                 item("&9-Saída do Sistema", "?SAIDASISTEMA", "@close"),
             }),
        menu("&G-Ajuda", "?AJUDA",
             {
                 item("&Conteúdo", "?HELPINDEX", "@help"),
                 item("&Pesquisa Ajuda em...", "?HELPSEARCH", "@help"),
                 item("C&omo Usar a Ajuda", "?HELPONHELP", "@help"),
                 separator(),
                 item("&Sobre o Sistema", "?SOBREOSISTEMA", "SobreOSistema"),
             }),
        menu("&H-Segurança", "?SECURITY",
             {
                 item("&0-Pesquisa Usuários", "?SECURITYBROWSEUSERS", "@operators"),
                 item("&1-Altera Senha", "?SECURITYCHANGEPASSWORD", "Troca_senha"),
                 item("&2-Bloqueia Tela", "?SECURITYLOCKSCREEN", "@lock"),
                 item("&3-Troca Login", "?SECURITYCHANGELOGIN", "@changeLogin"),
                 item("&4-Usuários Conectados", "?USUARIOSCONECTADOS", "@connected"),
                 separator(),
                 item("&5-Auditoria", "?HSEGURANCA5AUDITORIA", "BrowseAUDIT",
                      "Permite visualizar e recupera registros excluídos"),
                 item("&6-Auditoria (Histórico)", "?AUDITORIAHISTORICO", "BrowseAUDITBck"),
                 start("&7-Reindexa Chave de Exposição", "ReprocessExposedKey"),
                 item("&8-Reindexa Chave de Exposição (Histórico)", "?REINDEXACHAVEEXPOSICAOHIS",
                      "ReprocessExposedKeyBck"),
                 separator(),
                 start("&9-Esvazia Arquivo de Auditoria", "RangCleanAudit",
                       "Exclui todos os itens do arquivo de auditoria"),
             }),
    };
}

// Walks the tree depth first. A null menu stands for the top level, where entries hang on the bar;
// there each node must be a menu with text and children, because separators and items are added
// through the menu pointer. Only items go into the list: it starts with Usuário, goes on with the
// six entries of Cadastros Básicos, then Grupos and Produtos, then the three of Compras, and then
// Saídas.
void addNodes(QMenu *menu, QMenuBar *bar, const std::vector<MenuNode> &nodes,
              QList<QAction *> &items)
{
    for (const MenuNode &node : nodes) {
        // Tested first, since a separator has no children either and would otherwise reach
        // addAction() below as an item without a caption.
        if (node.text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        if (!node.children.empty()) {
            // The new menu belongs to the menu or bar that made it, so it needs no deleting here.
            QMenu *sub = menu ? menu->addMenu(node.text) : bar->addMenu(node.text);
            sub->setObjectName(node.name);
            // A submenu shows in its parent through its menuAction(), a separate object from the
            // QMenu. Both get the name, so a search by name finds it as either type.
            sub->menuAction()->setObjectName(node.name);
            // The hint goes on the action because that is what gets highlighted in the parent
            // menu.
            sub->menuAction()->setStatusTip(node.status);
            // The same list is passed down by reference, which keeps the items of all levels in
            // one sequence. From here on the menu is not null, and the bar is merely handed along.
            addNodes(sub, bar, node.children, items);
            continue;
        }
        // The action is a child of its menu. The list holds plain pointers, which are valid as
        // long as the menu is.
        QAction *action = menu->addAction(node.text);
        action->setObjectName(node.name);
        // Stored as a QString under the same property as on the toolbar buttons, so actionOf()
        // serves both kinds.
        action->setProperty(FrameMenu::actionProperty, node.action);
        action->setStatusTip(node.status);
        items << action;
    }
}

// One toolbar button. The name, action and icon are read as Latin-1 and should stay plain ASCII;
// the text and tip are read as UTF-8 and may carry accents, as in Última.
struct ToolButtonDef
{
    // Kept on the button as buttonProperty. The number 2013 is also tested by buildToolBar() and
    // fitToolBar() as the start of the frame's own buttons, so that row must keep its number and
    // stay ahead of the rest of its group.
    int number;
    const char *name;
    const char *text;
    const char *tip;
    // Follows the same convention as the menu: @calculator is a word for the frame, ProgramSetup a
    // procedure.
    const char *action;
    // A bare file name, which IconFolder turns into the icon.
    const char *icon;
};

// 2000 to 2012 go to the active window; the frame acts on the others itself.
const ToolButtonDef toolButtons[] = {
    {2000, "?TBARBRWINSERT", "Incluir", "Inclua um Novo Registro    ", "@forward", "insert.ico"},
    {2001, "?TBARBRWCHANGE", "Alterar", "Recupere este Registro", "@forward", "edit.ico"},
    {2002, "?TBARBRWDELETE", "Excluir", "Exclua este Registro", "@forward", "delete.ico"},
    {2003, "?TBARBRWSELECT", "Selecionar", "Selecione este Registro", "@forward", "select.ico"},
    {2004, "?TBARBRWBOTTOM", "Última", "Vá para a Última Página", "@forward", "vcrlast.ico"},
    {2005, "?TBARBRWTOP", "Primeira", "Vá para a Primeira Página", "@forward", "vcrfirst.ico"},
    {2006, "?TBARBRWPAGEDOWN", "Próx. Pág.", "Vá para a Próxima Página", "@forward", "vcrnext.ico"},
    {2007, "?TBARBRWPAGEUP", "Pág. Ant.", "Vá para a Página Anterior", "@forward", "vcrprior.ico"},
    {2008, "?TBARBRWDOWN", "Próximo", "Vá para o Próximo Registro", "@forward", "vcrdown.ico"},
    {2009, "?TBARBRWUP", "Anterior", "Vá para o Registro Anterior", "@forward", "vcrup.ico"},
    {2010, "?TBARBRWLOCATE", "Localize", "Localize o Registro", "@forward", "find.ico"},
    {2011, "?TBARBRWHISTORY", "Histórico", "Valor Anterior", "@forward", "history.ico"},
    {2012, "?TBARBRWHELP", "Ajuda", "Ajuda", "@forward", "help.ico"},
    {2013, "?CALCULADORA", "Calculadora", "Calculadora", "@calculator", "calc.ico"},
    {2014, "?AJUDASISTEMA", "Ajuda do Sistema", "Ajuda do Sistema", "@help", "book.ico"},
    {2015, "?TEMAS", "Temas", "Temas", "Temas", "temas.ico"},
    {2016, "?AGENDA", "Agenda", "Agenda", "@agenda", "agenda.ico"},
    {2017, "?FONTES", "Fontes", "Seleciona Fonte das Telas do Sistema", "Fontes", "fontes.ico"},
    {2018, "?ROTINAPRINCIPAL", "Acesso Rápido", "Acesso Rápido", "@quickAccess", "menu.ico"},
    {2019, "?BSETUP", "Parâmetros", "Parâmetros dos dados", "ProgramSetup", "setup.ico"},
};

} // namespace

// Submenus and separators are not in the returned list, so the caller can connect every action in
// it alike. Nothing clears the bar first: a second call on the same bar would add the menus again.
QList<QAction *> FrameMenu::build(QMenuBar *menuBar)
{
    QList<QAction *> items;
    // The null menu starts the walk at the top level, on the bar itself.
    addNodes(nullptr, menuBar, menuTree(), items);
    return items;
}

// Returns the buttons in table order, without the separator. As with the menu, a second call on
// the same bar would add them again.
QList<QAction *> FrameMenu::buildToolBar(QToolBar *toolBar)
{
    QList<QAction *> items;
    for (const ToolButtonDef &def : toolButtons) {
        // Parts the buttons meant for the active window, 2000 to 2012, from the frame's own, 2013
        // to 2019.
        if (def.number == 2013)
            toolBar->addSeparator();
        const QIcon icon = IconFolder::icon(QString::fromLatin1(def.icon));
        QAction *action = toolBar->addAction(icon, QString::fromUtf8(def.text));
        action->setObjectName(QString::fromLatin1(def.name));
        action->setToolTip(QString::fromUtf8(def.tip));
        action->setProperty(actionProperty, QString::fromLatin1(def.action));
        // The menu's items have no such property, and reading it from them as a number gives 0,
        // which matches no button.
        action->setProperty(buttonProperty, def.number);
        items << action;
    }
    return items;
}

// Moves the frame's own buttons to a second row when the bar wants more than the given width. With
// a hint of 1000 and a width of 800, buttons 2013 to 2019 go down and the others stay; a hint of
// exactly 800 changes nothing. The split point is fixed: neither row is measured again afterwards.
void FrameMenu::fitToolBar(QMainWindow *main, QToolBar *toolBar, int width)
{
    // A missing toolbar is accepted and leaves the window as it is.
    if (!toolBar || toolBar->sizeHint().width() <= width)
        return;
    // The buttons are gathered before anything is moved, so the loop does not change the bar it is
    // reading.
    QList<QAction *> frameOwn;
    bool reached = false;
    for (QAction *action : toolBar->actions()) {
        // Once 2013 has been met, the flag stays set for the rest of the bar. A separator has no
        // number and reads as 0; the one placed before 2013 is passed while the flag is still
        // false, and it stays on the first bar.
        reached = reached || action->property(buttonProperty).toInt() == 2013;
        if (reached && !action->isSeparator())
            frameOwn << action;
    }
    // After a split the first bar no longer holds 2013, so a repeated call ends here and does not
    // add a third row. The test has to come before the break, or an empty row would be left in the
    // window.
    if (frameOwn.isEmpty())
        return;
    // The break must come before the new bar is added; without it the second bar would be placed
    // beside the first on the same row.
    main->addToolBarBreak();
    // The main window creates this bar and owns it.
    QToolBar *second = main->addToolBar(toolBar->windowTitle());
    // The name has to differ from the first bar's, because QMainWindow tells its toolbars apart by
    // object name when it saves and restores their layout.
    second->setObjectName(toolBar->objectName() + QStringLiteral("2"));
    // The look is copied once, at the split. A later change of style or icon size on the first bar
    // has to be made on the second as well.
    second->setMovable(toolBar->isMovable());
    second->setToolButtonStyle(toolBar->toolButtonStyle());
    second->setIconSize(toolBar->iconSize());
    for (QAction *action : frameOwn) {
        // Removing takes the action off the first bar without deleting it, so pointers from
        // buildToolBar(), their properties and their connections stay good. The first bar is still
        // the parent of the action and must live as long as the second one shows it.
        toolBar->removeAction(action);
        second->addAction(action);
    }
}

// Gives an empty string for an action that lacks the property, such as a separator or a submenu's
// own action. The pointer must not be null.
QString FrameMenu::actionOf(const QAction *action)
{
    return action->property(actionProperty).toString();
}

// PesquisaVendas comes back as it is, while @tile and @style:AUTO give an empty string. An action
// without the property gives an empty string too, so a caller that must tell the two apart has to
// ask actionOf().
QString FrameMenu::procedureOf(const QAction *action)
{
    const QString name = actionOf(action);
    return name.startsWith(u'@') ? QString() : name;
}

} // namespace shell
