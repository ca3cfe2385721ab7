/*
 * Shows recorded report pages, lets the user mark, search, zoom and export them, and closes with a
 * flag that tells whether to print. The constructor builds and connects the widgets; start() then
 * restores the list columns and fits the page. Page changes go through showPageAt() and zoom
 * changes through setZoom(), and both end in showCurrentPage(), which redraws from m_current,
 * m_zoom and m_marks. Toggling, typed selections and found pages change the marks and then call
 * marksChanged(), so list and sheet follow. The print and export coroutines disable the body and
 * the menu while they wait.
 */
#include "ui/preview/PreviewWindow.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportOutputChooser.h"
#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"
#include "platform/win/MessageBox.h"
#include "ui/FlowLayout.h"
#include "ui/preview/ListFormat.h"
#include "ui/preview/PageListModel.h"
#include "ui/preview/PageSelection.h"
#include "ui/preview/PageView.h"
#include "ui/preview/PreviewIcons.h"
#include "ui/preview/ReportExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ui {

namespace {

// Each key is used twice, to restore in start() and to save in closeEvent(); the two calls must
// keep using the same one.
const QString listFormatKey = QStringLiteral("ktBrowseFormat6_ITPreviewer1_List2");
const QString foundFormatKey = QStringLiteral("ktBrowseFormat6_ITPreviewer1_ITP:FoundPage");
// Used both for the page's natural size and for rendering it, so the two agree at 100 %.
constexpr double screenDpi = 96;
constexpr int wheelStep = 50; // of a scroll range counted 0..255

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text,
                        const QString &tip, const QIcon &icon = {})
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    if (!icon.isNull()) {
        button->setIcon(icon);
        // A button without an icon keeps Qt's default style, in which its text is drawn because
        // there is no icon.
        button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextBesideIcon);
    }
    button->setIconSize(QSize(20, 20));
    return button;
}

QLabel *prompt(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Controls that stay side by side where the toolbar's row wraps (a prompt and its entry).
QWidget *together(QWidget *parent, std::initializer_list<QWidget *> controls)
{
    auto *group = new QWidget(parent);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Adding a control to the row also makes the group its parent, so the toolbar's layout sees
    // one item and cannot break it apart.
    for (QWidget *control : controls)
        row->addWidget(control);
    return group;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Works in whole tenths of a kilobyte, and the 512 rounds to the nearest one: 1500 bytes give
// (15000 + 512) / 1024 = 15 tenths, shown as 1.5.
QString pagesStatus(int pages, qint64 bytes)
{
    // Kilobytes with one decimal, as the picture shows them, left-justified.
    const long long tenths = (bytes * 10 + 512) / 1024;
    const QString kb =
        rt::Picture::parse(u"@n8.1").format(rt::Decimal::fromUnits(tenths, 1)).trimmed();
    return QStringLiteral("  %1 págs., %2Kb").arg(pages).arg(kb);
}

// The map is static, so the typed values outlive the window and the next preview in the same run
// offers them again. An entry asked for the first time gets an empty list.
QStringList &typedBefore(const QString &entry)
{
    static QMap<QString, QStringList> values;
    return values[entry];
}

} // namespace

// The order of the steps matters: the model must exist before buildClientArea() attaches it to the
// list, buildToolbar() makes the buttons that setUpExportButtons() fills, and connectActions()
// needs every widget it connects.
PreviewWindow::PreviewWindow(const PreviewPages &pages, const PreviewOptions &options)
    : m_pages(pages), m_options(options), m_marks(pages.count()),
      m_helpers(WindowHelperProfile::standardFor(procedureName)), m_zoomMode(options.zoomMode)
{
    setObjectName(procedureName);
    setWindowTitle(rt::clip(options.title).isEmpty() ? QStringLiteral("Previsão do Relatório")
                                                     : options.title);
    // The first page's size at 100 % stands for the whole preview: the zoom modes and the blank
    // sheet for an unreadable page are worked out from it.
    if (auto first = m_pages.page(0))
        m_natural = report::PageRenderer::pixelSize(*first, screenDpi);
    // Reached when there is no page or the first one cannot be read; the fallback is 8.5 by 11
    // inches at 96 dpi. Without it the zoom modes would have to fit an empty size.
    if (m_natural.isEmpty())
        m_natural = QSize(816, 1056); // a letter page
    m_model = std::make_unique<PageListModel>(m_pages, m_marks);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildMenu();
    root->setMenuBar(m_menu);
    // Holds the toolbar and the client area but not the menu bar, which is why print() and
    // exportPages() disable m_body and m_menu separately.
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto *toolbar = new QFrame(m_body);
    toolbar->setObjectName(QStringLiteral("?ITPreviwerToolbar"));
    toolbar->setFrameShape(QFrame::StyledPanel);
    buildToolbar(toolbar);
    body->addWidget(toolbar);
    auto *client = new QHBoxLayout;
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    buildClientArea(client);
    body->addLayout(client, 1);
    root->addWidget(m_body, 1);
    buildStatus();
    // No member keeps the status bar itself, so it is reached as the parent of one of its labels.
    root->addWidget(m_statusSearch->parentWidget());
    connectActions();
    // Before the window opens, so it opens at the width they need and is placed at it.
    setUpExportButtons();
    resize(1000, 760);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildMenu()
{
    m_menu = new QMenuBar(this);
    QMenu *file = m_menu->addMenu(QStringLiteral("&Arquivo"));
    QAction *print = file->addAction(QStringLiteral("&Imprimir"));
    print->setObjectName(QStringLiteral("?MenuImprimir"));
    // Closes with the marks as they stand; unlike the toolbar's print buttons, this path does not
    // open the printer chooser.
    connect(print, &QAction::triggered, this, [this] { finishWith(true); });
    QAction *quit = file->addAction(QStringLiteral("&Sair"));
    quit->setObjectName(QStringLiteral("?MenuSair"));
    quit->setToolTip(QStringLiteral("Sai sem imprimr o relatório"));
    connect(quit, &QAction::triggered, this, [this] { finishWith(false); });
}

void PreviewWindow::buildToolbar(QWidget *toolbar)
{
    QStyle *style = this->style();
    auto *rows = new QVBoxLayout(toolbar);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto *top = new QWidget(toolbar);
    top->setObjectName(QStringLiteral("?TopRowPanel"));
    auto *bottom = new QWidget(toolbar);
    bottom->setObjectName(QStringLiteral("?BottomRowPanel"));
    rows->addWidget(top);
    rows->addWidget(bottom);
    // Rows that wrap where the window is narrower than they are: the window fits a small
    // screen with every control shown.
    auto *t = new FlowLayout(top);
    auto *b = new FlowLayout(bottom);

    m_printAll = toolButton(top, "?PrintAllButton", "Imprimir", "Imprime o relatório",
                            PreviewIcons::print());
    m_printOne = toolButton(top, "?PrintOneButton", "Esta página",
                            "Imprime apenas a página mostrada", PreviewIcons::printOne());
    m_cancel = toolButton(top, "?CancelButton", "Sair", "Sai sem imprimir",
                          style->standardIcon(QStyle::SP_DialogCloseButton));
    for (QWidget *w : {static_cast<QWidget *>(m_printAll), static_cast<QWidget *>(m_printOne),
                       static_cast<QWidget *>(m_cancel)})
        t->addWidget(w);
    t->addWidget(separator(top));

    m_first = toolButton(top, "?JumpFirstButton", "", "Recupa para a primeira página",
                         style->standardIcon(QStyle::SP_MediaSkipBackward));
    m_prev = toolButton(top, "?JumpPrevButton", "", "Recupera para a página anterior",
                        style->standardIcon(QStyle::SP_MediaSeekBackward));
    m_pageSpin = new QSpinBox(top);
    m_pageSpin->setObjectName(QStringLiteral("?ITP:CurrentPage"));
    m_pageSpin->setToolTip(QStringLiteral("Seleciona página a mostrar"));
    // The upper end is at least 1, so the range stays valid for an empty preview. The box counts
    // from 1 while m_current counts from 0.
    m_pageSpin->setRange(1, std::max(m_pages.count(), 1));
    m_pageSpin->setEnabled(m_pages.count() > 1);
    // Typing 12 then gives one valueChanged when the entry is finished, instead of showing page 1
    // on the way.
    m_pageSpin->setKeyboardTracking(false);
    m_ofString = new QLabel(QStringLiteral("de %1").arg(m_pages.count()), top);
    m_ofString->setObjectName(QStringLiteral("?OFSTRING"));
    m_next = toolButton(top, "?JumpNextButton", "", "Avança para a próxima pagina",
                        style->standardIcon(QStyle::SP_MediaSeekForward));
    m_last = toolButton(top, "?JumpLastButton", "", "Avança para a última página",
                        style->standardIcon(QStyle::SP_MediaSkipForward));
    t->addWidget(m_first);
    t->addWidget(m_prev);
    t->addWidget(together(top, {prompt(top, "Pág.:", m_pageSpin), m_pageSpin, m_ofString}));
    t->addWidget(m_next);
    t->addWidget(m_last);
    t->addWidget(separator(top));

    m_showList = new QCheckBox(QStringLiteral("Lista"), top);
    m_showList->setObjectName(QStringLiteral("?ITP:ShowPageList"));
    m_showList->setToolTip(QStringLiteral("Mostra lista"));
    m_showList->setChecked(m_options.showPageList);
    t->addWidget(m_showList);
    t->addWidget(separator(top));

    m_zoomInButton = toolButton(top, "?ZoomInButton", "+", "Mais Zoom");
    m_zoomOutButton = toolButton(top, "?ZoomOutButton", "−", "Menos Zoom");
    m_zoomWidth = toolButton(top, "?ZoomToPageWidth", "Largura", "Zoom para a largura da página");
    m_zoomHeight = toolButton(top, "?ZoomToPageHeight", "Página", "Zoom para a altura da página");
    m_zoom100 = toolButton(top, "?Zoom100Percent", "100%", "Zoom 100%");
    m_zoomStep = new QSpinBox(top);
    m_zoomStep->setObjectName(QStringLiteral("?ITP:ZoomStepValue"));
    m_zoomStep->setToolTip(QStringLiteral("Escala de Zooms"));
    m_zoomStep->setRange(0, 255);
    m_zoomStep->setSingleStep(5);
    m_zoomStep->setValue(20);
    for (QWidget *w : {static_cast<QWidget *>(m_zoomInButton),
                       static_cast<QWidget *>(m_zoomOutButton), static_cast<QWidget *>(m_zoomWidth),
                       static_cast<QWidget *>(m_zoomHeight), static_cast<QWidget *>(m_zoom100)})
        t->addWidget(w);
    t->addWidget(together(top, {prompt(top, "+/-:", m_zoomStep), m_zoomStep}));
    t->addWidget(separator(top));

    m_copies = new QSpinBox(top);
    m_copies->setObjectName(QStringLiteral("?ITP:CopiesToPrint"));
    m_copies->setToolTip(QStringLiteral("Digite o nº de cópias a imprimir"));
    m_copies->setRange(1, 255);
    m_copies->setValue(1);
    t->addWidget(together(top, {prompt(top, "Cópias:", m_copies), m_copies}));
    t->addWidget(separator(top));
    for (int n = 1; n <= maxExportButtons; ++n) {
        // The buttons are all made here, hidden and disabled; setUpExportButtons() turns on as
        // many as there are generator names.
        auto *button = toolButton(top, QStringLiteral("?ExportButton%1").arg(n), QString(), {});
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->hide();
        button->setEnabled(false);
        m_exportButtons << button;
        t->addWidget(button);
    }

    m_pagesToPrint = new QLineEdit(bottom);
    m_pagesToPrint->setObjectName(QStringLiteral("?ITP:PagesToPrint"));
    m_pagesToPrint->setMaxLength(60);
    m_pagesToPrint->setToolTip(QStringLiteral(
        "Opções válidas:  Todas, Nada, Pares, Ímpares, páginas individuais (1,2,5) e intervalo de "
        "páginas (1-5)"));
    m_pagesToPrint->setPlaceholderText(QStringLiteral("ex.: 1,3-5"));
    m_pagesToPrint->setMinimumWidth(140);
    b->addWidget(
        together(bottom, {prompt(bottom, "Págs. Imprimir:", m_pagesToPrint), m_pagesToPrint}));
    b->addWidget(separator(bottom));

    m_searchString = new QLineEdit(bottom);
    m_searchString->setObjectName(QStringLiteral("?ITP:SearchString"));
    m_searchString->setMaxLength(50);
    m_searchString->setToolTip(QStringLiteral("Digite texto a pesquisar"));
    m_searchString->setMinimumWidth(160);
    m_searchButton =
        toolButton(bottom, "?SearchButton", "Pesquisa", "Pesquisa", PreviewIcons::search());
    m_percent = new QProgressBar(bottom);
    m_percent->setObjectName(QStringLiteral("?ITP:Percent"));
    m_percent->setRange(0, 100);
    m_percent->setMaximumWidth(120);
    // The progress bar, the result list and the two tag buttons take no room in the row until
    // searchPages() shows them.
    m_percent->hide();
    m_foundList = new QTreeWidget(bottom);
    m_foundList->setObjectName(QStringLiteral("?ITP:FoundPage"));
    m_foundList->setToolTip(QStringLiteral("Resultados"));
    m_foundList->setHeaderLabels({QStringLiteral("Localizado..."), QStringLiteral("...na Pág.")});
    m_foundList->setRootIsDecorated(false);
    m_foundList->setFixedSize(260, 64);
    m_foundList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_foundList->header()->resizeSection(0, 160);
    m_foundList->header()->resizeSection(1, 70);
    m_foundList->hide();
    m_tagAll = toolButton(bottom, "?TagAllFound", "Marcar",
                          "Marcar todas as páginas com o texto a imprimir", PreviewIcons::mark());
    m_untagAll =
        toolButton(bottom, "?UntagAllFound", "Desmarcar",
                   "Marcar todas as páginas sem o texto a imprimir", PreviewIcons::unmark());
    m_tagAll->hide();
    m_untagAll->hide();
    b->addWidget(together(
        bottom, {prompt(bottom, "Acha:", m_searchString), m_searchString, m_searchButton}));
    b->addWidget(m_percent);
    b->addWidget(m_foundList);
    b->addWidget(m_tagAll);
    b->addWidget(m_untagAll);
    // These calls connect to returnPressed before connectActions() does, and Qt runs slots in the
    // order they were connected. The typed text is therefore remembered before applyPagesToPrint()
    // redraws, which empties the entry.
    addCompletion(m_pagesToPrint);
    addCompletion(m_searchString);
}

void PreviewWindow::buildClientArea(QHBoxLayout *client)
{
    m_listPanel = new QFrame(m_body);
    m_listPanel->setObjectName(QStringLiteral("?ListboxPanel"));
    auto *panel = new QVBoxLayout(m_listPanel);
    panel->setContentsMargins(2, 2, 2, 2);
    m_list = new QTreeView(m_listPanel);
    m_list->setObjectName(QStringLiteral("?List2"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_model.get());
    m_list->header()->setStretchLastSection(false);
    m_list->header()->resizeSection(0, 28);
    m_list->header()->resizeSection(1, 56);
    m_list->header()->resizeSection(2, 80);
    // The three column widths plus 24 pixels, 188 in all; a change to a section width above has to
    // be repeated here.
    m_list->setFixedWidth(28 + 56 + 80 + 24);
    panel->addWidget(m_list);
    client->addWidget(m_listPanel);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("ClientArea"));
    // With the bar always there, the viewport keeps its width when a page grows taller than the
    // window, so a zoom fitted to the width does not change its own basis.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // PageView::showPage() sets the view's size itself; a resizable scroll area would override it.
    m_scroll->setWidgetResizable(false);
    m_view = new PageView;
    m_scroll->setWidget(m_view);
    // Wheel events over the page arrive at the viewport; eventFilter() turns them into scroll
    // steps and page changes.
    m_scroll->viewport()->installEventFilter(this);
    client->addWidget(m_scroll, 1);

    // A child of the viewport and not of the page view, so it stays in its corner while the sheet
    // scrolls beneath it.
    m_toggleMark = new QToolButton(m_scroll->viewport());
    m_toggleMark->setObjectName(QStringLiteral("?TogglePrintButton"));
    m_toggleMark->setToolTip(QStringLiteral("Selecione Imprimir/Não imprimir esta página"));
    m_toggleMark->setIconSize(QSize(28, 28));
    m_toggleMark->setFixedSize(38, 38);
    m_toggleMark->move(10, 10);
    // The button stands in for the list's marks: one of the two is shown, never both.
    // setPageList() keeps the same rule.
    m_toggleMark->setVisible(!m_options.showPageList);
    m_listPanel->setVisible(m_options.showPageList);
}

void PreviewWindow::buildStatus()
{
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_statusSearch = new QLabel(status);
    m_statusSearch->setObjectName(QStringLiteral("StatusSearch"));
    m_statusZoom = new QLabel(status);
    m_statusZoom->setObjectName(QStringLiteral("StatusZoom"));
    // Filled once, because the page count and the byte total are fixed when PreviewPages is built.
    m_statusPages = new QLabel(pagesStatus(m_pages.count(), m_pages.totalSize()), status);
    m_statusPages->setObjectName(QStringLiteral("StatusPages"));
    status->addWidget(m_statusSearch, 3);
    status->addWidget(m_statusZoom, 1);
    status->addWidget(m_statusPages, 1);
}

void PreviewWindow::addCompletion(QLineEdit *entry)
{
    auto *model = new QStringListModel(typedBefore(entry->objectName()), entry);
    auto *completer = new QCompleter(model, entry);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    entry->setCompleter(completer);
    // The lambda holds plain pointers to the entry and the model. Both are good for as long as it
    // can run, since the entry is the connection's context and the model's parent.
    connect(entry, &QLineEdit::returnPressed, entry, [entry, model] {
        const QString text = rt::clip(entry->text());
        QStringList &values = typedBefore(entry->objectName());
        // New texts go to the front and blank ones are not kept. This comparison heeds case while
        // the completer does not, so "pares" and "Pares" are stored as two values and either one
        // is offered for "pa".
        if (!text.isEmpty() && !values.contains(text)) {
            values.prepend(text);
            model->setStringList(values);
        }
    });
}

void PreviewWindow::connectActions()
{
    on(m_printAll, &QToolButton::clicked, [this] { return print(false); });
    on(m_printOne, &QToolButton::clicked, [this] { return print(true); });
    connect(m_cancel, &QToolButton::clicked, this, [this] { finishWith(false); });
    connect(m_first, &QToolButton::clicked, this, [this] { moveTo(0, false); });
    // Previous and next pass nullopt and leave the scroll bar alone, while first goes to the top
    // of its page and last to the bottom.
    connect(m_prev, &QToolButton::clicked, this, [this] {
        if (m_current > 0)
            moveTo(m_current - 1, std::nullopt);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_current < m_pages.count() - 1)
            moveTo(m_current + 1, std::nullopt);
    });
    connect(m_last, &QToolButton::clicked, this, [this] { moveTo(m_pages.count() - 1, true); });
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int page) {
        // Value 5 shows position 4. A value that is already shown needs no redraw.
        if (page - 1 != m_current)
            showPageAt(page - 1);
    });
    connect(m_showList, &QCheckBox::toggled, this, &PreviewWindow::setPageList);
    connect(m_zoomInButton, &QToolButton::clicked, this, &PreviewWindow::zoomIn);
    connect(m_zoomOutButton, &QToolButton::clicked, this, &PreviewWindow::zoomOut);
    connect(m_zoomWidth, &QToolButton::clicked, this, [this] {
        // The mode is remembered, so later resizes and setPageList() fit the page the same way
        // again.
        m_zoomMode = PreviewZoom::pageWidth;
        applyZoomMode();
    });
    connect(m_zoomHeight, &QToolButton::clicked, this, [this] {
        m_zoomMode = PreviewZoom::pageHeight;
        applyZoomMode();
    });
    // Leaves m_zoomMode as it was, but setZoom() clears m_zoomFromMode, so a resize keeps the 100
    // %.
    connect(m_zoom100, &QToolButton::clicked, this, [this] { setZoom(100); });
    connect(m_pagesToPrint, &QLineEdit::returnPressed, this, &PreviewWindow::applyPagesToPrint);
    connect(m_searchString, &QLineEdit::returnPressed, this, &PreviewWindow::searchPages);
    connect(m_searchButton, &QToolButton::clicked, this, &PreviewWindow::searchPages);
    // Column 1 holds the page number counted from 1. The item is null when the list no longer has
    // a current one.
    connect(m_foundList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            showPageAt(item->data(1, Qt::DisplayRole).toInt() - 1);
    });
    // Needed for the row that is already current: after paging elsewhere, activating it brings its
    // page back, though currentItemChanged does not fire.
    connect(m_foundList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item)
            showPageAt(item->data(1, Qt::DisplayRole).toInt() - 1);
    });
    connect(m_tagAll, &QToolButton::clicked, this, [this] { markFoundPages(true); });
    connect(m_untagAll, &QToolButton::clicked, this, [this] { markFoundPages(false); });
    connect(m_toggleMark, &QToolButton::clicked, this, qOverload<>(&PreviewWindow::togglePageMark));
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &row) {
                // showCurrentPage() selects the row of the page it shows, which arrives here as a
                // row equal to m_current; the check stops it from starting a second redraw.
                if (row.isValid() && row.row() != m_current)
                    showPageAt(row.row());
            });
    connect(m_list, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &row) { togglePageMark(row.row()); });
    auto *listFirst = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), m_list);
    // Active just while the list itself has the focus, so Ctrl+Home and Ctrl+End keep their usual
    // meaning in the text entries.
    listFirst->setContext(Qt::WidgetShortcut);
    connect(listFirst, &QShortcut::activated, m_first, &QToolButton::click);
    auto *listLast = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), m_list);
    listLast->setContext(Qt::WidgetShortcut);
    connect(listLast, &QShortcut::activated, m_last, &QToolButton::click);
    // Page Down and Page Up keep the default window context, so they turn pages wherever the focus
    // is in this window.
    auto *pageDownKey = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDownKey, &QShortcut::activated, this, &PreviewWindow::pageDown);
    auto *pageUpKey = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUpKey, &QShortcut::activated, this, &PreviewWindow::pageUp);
    connect(m_view, &PageView::pageClicked, this,
            [this](Qt::MouseButton button) { button == Qt::LeftButton ? zoomIn() : zoomOut(); });
}

void PreviewWindow::start()
{
    m_helpers.open(this, procedureName);
    ListFormat::restore(m_list->header(), listFormatKey);
    ListFormat::restore(m_foundList->header(), foundFormatKey);
    // From here on resizeEvent() refits the page and closeEvent() saves the columns. A window
    // closed before this point saves nothing, so it cannot replace the stored formats with default
    // widths.
    m_started = true;
    // The layouts are run by hand because applyZoomMode() measures the viewport, which has no
    // final size until they have placed it.
    layout()->activate();
    m_body->layout()->activate();
    applyZoomMode();
    // Once the window has its final size (maximised, placement restored): the zoom of
    // the mode again and the focus on the mark button.
    QTimer::singleShot(0, this, [this] {
        // The window may have been closed between posting this call and running it.
        if (isClosed())
            return;
        applyZoomMode();
        if (m_toggleMark->isVisible())
            m_toggleMark->setFocus();
        else
            m_list->setFocus();
    });
}

void PreviewWindow::setUpExportButtons()
{
    const QStringList names = m_options.chooser ? m_options.chooser->namesInOrder() : QStringList();
    for (int n = 0; n < maxExportButtons; ++n) {
        QToolButton *button = m_exportButtons[n];
        // Names beyond the last button are not offered, and buttons beyond the last name are
        // switched off. Without a chooser the name list is empty, so they all stay hidden.
        if (n >= names.size()) {
            button->hide();
            button->setEnabled(false);
            continue;
        }
        report::ReportGenerator *generator = m_options.chooser->generator(names[n]);
        button->setText(names[n]);
        button->setToolTip(names[n]);
        // A name without a generator still gets its button, just without an icon; exportPages()
        // looks the generator up again and stops if there is none.
        if (generator)
            button->setIcon(generator->icon());
        button->setEnabled(true);
        button->show();
        disconnect(button, &QToolButton::clicked, this, nullptr);
        // n counts from 0 here, while exportPages() takes button numbers from 1.
        on(button, &QToolButton::clicked, [this, n] { return exportPages(n + 1); });
    }
}

int PreviewWindow::copies() const
{
    return m_copies->value();
}

QSize PreviewWindow::clientSize() const
{
    // Without the horizontal bar that the previous zoom may have brought.
    QSize size = m_scroll->viewport()->size();
    // Otherwise the result would depend on the zoom before: a wide page brings the bar, the bar
    // lowers the viewport, and fitting the height would then give a smaller zoom than it does
    // without the bar.
    if (const QScrollBar *bar = m_scroll->horizontalScrollBar(); bar->isVisible())
        size.rheight() += bar->height();
    return size;
}

// Decides whether the paging keys and the wheel turn the page at once or scroll through it first.
bool PreviewWindow::pageFits() const
{
    return m_view->pageRect().height() <= clientSize().height();
}

// Keeps the last image together with its page and zoom. Toggling a mark or a resize that keeps the
// zoom draws the page again without rendering it. The reference returned refers to m_image, which
// the next page or zoom overwrites.
const QImage &PreviewWindow::pageImage()
{
    if (m_imagePage != m_current || m_imageZoom != m_zoom) {
        // Whole-number arithmetic that cuts fractions off: a natural size of 816 by 1056 at 85 %
        // gives 693 by 897.
        const QSize size(m_natural.width() * m_zoom / 100, m_natural.height() * m_zoom / 100);
        if (auto page = m_pages.page(m_current)) {
            m_image = report::PageRenderer::toImage(*page, m_zoom, screenDpi);
        } else {
            // A page that can no longer be read shows as a blank sheet.
            m_image = QImage(size, QImage::Format_RGB32);
            m_image.fill(Qt::white);
        }
        // Recorded for a blank sheet too, so an unreadable page is not tried again until the page
        // or the zoom changes.
        m_imagePage = m_current;
        m_imageZoom = m_zoom;
    }
    return m_image;
}

// Brings the widgets in line with m_current, m_zoom and m_marks. The spin box and the list are
// written from here, and their own signals must not lead back into another redraw.
void PreviewWindow::showCurrentPage()
{
    // With no pages there is no mark to read at position 0.
    if (m_pages.count() == 0)
        return;
    const QImage &image = pageImage();
    const QSize client = clientSize();
    // Centres the sheet: a client width of 1000 and an image width of 693 give 500 - 346 = 154. A
    // sheet wider than the client starts at 0 and is reached by scrolling.
    const int x = std::max(0, client.width() / 2 - image.width() / 2);
    m_view->showPage(image, x, client);

    const bool marked = m_marks.isMarked(m_current);
    m_toggleMark->setIcon(marked ? PreviewIcons::mark() : PreviewIcons::unmark());
    m_toggleMark->raise();
    // A redraw empties the entry, so code that needs the typed text must read it before it causes
    // one, as applyPagesToPrint() does.
    m_pagesToPrint->clear();
    m_statusZoom->setText(QStringLiteral("Zoom: %1%").arg(m_zoom));
    {
        // Without the blocker, setting the value would emit valueChanged in the middle of the
        // redraw.
        const QSignalBlocker block(m_pageSpin);
        m_pageSpin->setValue(m_current + 1);
    }
    // Also false while the window itself is not on screen yet, so the row is first selected by a
    // redraw after that, such as the one start() posts.
    if (m_listPanel->isVisible()) {
        const QModelIndex row = m_model->index(m_current, 0);
        if (m_list->currentIndex().row() != m_current)
            m_list->setCurrentIndex(row);
        m_list->scrollTo(row);
    }
}

void PreviewWindow::showPageAt(int page)
{
    // Requests outside the preview are dropped, so callers need not check: the last-page button
    // passes -1 when there are no pages.
    if (page < 0 || page >= m_pages.count())
        return;
    m_current = page;
    showCurrentPage();
}

// scrollBottom has three states: true goes to the page's bottom, false to its top, and nullopt
// leaves the scroll bar alone. The page is shown first because the bar's range follows the new
// sheet's size.
void PreviewWindow::moveTo(int page, std::optional<bool> scrollBottom)
{
    showPageAt(page);
    if (scrollBottom)
        setScroll(*scrollBottom);
}

void PreviewWindow::setScroll(bool bottom)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bottom ? bar->maximum() : bar->minimum());
}

// Any zoom set here counts as the user's choice and survives a resize; applyZoomMode() is the
// exception and raises the flag again afterwards.
void PreviewWindow::setZoom(int zoom)
{
    m_zoom = zoom;
    m_zoomFromMode = false;
    showCurrentPage();
}

void PreviewWindow::applyZoomMode()
{
    setZoom(PreviewZoom::forMode(m_zoomMode, clientSize(), m_natural));
    // Must come after setZoom(), which clears it; the other way round, resizes would stop
    // refitting the page.
    m_zoomFromMode = true;
}

void PreviewWindow::zoomIn()
{
    // Starts from the zoom on screen, even if a mode worked it out, and the result no longer
    // follows the window's size.
    setZoom(PreviewZoom::zoomIn(m_zoom, m_zoomStep->value()));
}

void PreviewWindow::zoomOut()
{
    setZoom(PreviewZoom::zoomOut(m_zoom, m_zoomStep->value()));
}

void PreviewWindow::setPageList(bool shown)
{
    {
        // The box's toggled signal is connected to this method, so an unblocked setChecked() could
        // call it again from inside itself.
        const QSignalBlocker block(m_showList);
        m_showList->setChecked(shown);
    }
    m_listPanel->setVisible(shown);
    m_toggleMark->setVisible(!shown);
    m_body->layout()->activate(); // the client area's new width, before the mode is applied
    // The last mode also replaces a zoom set with the buttons, since the client area has a new
    // width.
    applyZoomMode();
}

// A page that fits is turned at once. A taller one takes two presses: the first goes to its
// bottom, the second to the top of the next page. On the last page the key just goes to the
// bottom.
void PreviewWindow::pageDown()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (m_current == m_pages.count() - 1)
        setScroll(true);
    else if (pageFits())
        moveTo(m_current + 1, std::nullopt);
    else if (bar->value() < bar->maximum())
        setScroll(true);
    else
        moveTo(m_current + 1, false);
}

// The mirror of pageDown(): a tall page goes to its top first, and the next press lands at the
// bottom of the page before, so reading backwards continues where that page ends.
void PreviewWindow::pageUp()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (m_current == 0)
        setScroll(false);
    else if (pageFits())
        moveTo(m_current - 1, std::nullopt);
    else if (bar->value() > bar->minimum())
        setScroll(false);
    else
        moveTo(m_current - 1, true);
}

void PreviewWindow::wheelTowardsUser()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // A notch moves 50/255 of the scroll range. With a range of 0 to 1020 the step is 200: from
    // the top the bar goes to 200, 400, 600, 800 and 1000, and the sixth notch would pass 1020 and
    // turns the page. A range below 6 would round the step to 0, hence the minimum of 1.
    const int step = std::max(1, (bar->maximum() - bar->minimum()) * wheelStep / 255);
    const int position = bar->value() + step;
    if (m_current == m_pages.count() - 1)
        setScroll(true);
    else if (pageFits())
        moveTo(m_current + 1, std::nullopt);
    else if (position < bar->maximum())
        bar->setValue(position);
    else
        moveTo(m_current + 1, false);
}

void PreviewWindow::wheelAwayFromUser()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int step = std::max(1, (bar->maximum() - bar->minimum()) * wheelStep / 255);
    // Going back over the same range, the bar moves from 1020 to 820, 620, 420, 220 and 20; the
    // next notch would pass the top, so it shows the bottom of the previous page.
    const int position = bar->value() - step;
    if (m_current == 0)
        setScroll(false);
    else if (pageFits())
        moveTo(m_current - 1, std::nullopt);
    else if (position > bar->minimum())
        bar->setValue(position);
    else
        moveTo(m_current - 1, true);
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        // Just the sign counts: one wheel event is one step, however large its delta. A negative
        // delta is a turn towards the user.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta < 0)
            wheelTowardsUser();
        else if (delta > 0)
            wheelAwayFromUser();
        // Ends wheel events here, sideways ones included; otherwise the scroll area would scroll
        // by its own step on top of this one.
        return true;
    }
    return win::Window::eventFilter(watched, event);
}

// To be called after a change to m_marks: the list's model is told first, then the redraw updates
// the mark button. The page image comes from the cache, as page and zoom are the same.
void PreviewWindow::marksChanged()
{
    m_model->marksChanged();
    showCurrentPage();
}

void PreviewWindow::togglePageMark()
{
    togglePageMark(m_current);
}

void PreviewWindow::togglePageMark(int page)
{
    // A double click passes on the row it hit, and an invalid index has row -1.
    if (page < 0 || page >= m_pages.count())
        return;
    m_marks.toggle(page);
    marksChanged();
}

void PreviewWindow::applyPagesToPrint()
{
    if (auto selection = PageSelection::parse(m_pagesToPrint->text(), m_pages.count()))
        m_marks.assign(*selection);
    // Runs for a blank entry too: the marks stay as they are, but the redraw clears any spaces
    // typed.
    marksChanged();
}

void PreviewWindow::searchPages()
{
    // The old results go before the text is looked at, so a blank or fruitless search leaves no
    // tag buttons that would act on an earlier search's pages.
    m_foundList->hide();
    m_tagAll->hide();
    m_untagAll->hide();
    m_foundList->clear();
    m_found.clear();
    const QString text = rt::clip(m_searchString->text());
    if (text.isEmpty())
        return;
    m_percent->setValue(0);
    m_percent->show();
    // Runs to its end before returning, with the callback moving the bar after each page read.
    m_found = m_pages.search(text, [this](int percent) { m_percent->setValue(percent); });
    m_percent->hide();
    if (m_found.empty()) {
        m_statusSearch->setText(QStringLiteral("\"%1\" não localizado").arg(text));
        return;
    }
    m_statusSearch->setText(
        QStringLiteral("Achou %1 págs. contendo \"%2\"").arg(m_found.size()).arg(text));
    for (const report::SearchHit &hit : m_found) {
        auto *item = new QTreeWidgetItem(m_foundList);
        item->setText(0, hit.foundText);
        // Stored as a number counted from 1, which the list's handlers turn back: the hit at
        // position 4 is listed as 5, and 5 - 1 is shown.
        item->setData(1, Qt::DisplayRole, hit.pageIndex + 1);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_foundList->show();
    m_tagAll->show();
    m_untagAll->show();
    m_foundList->setCurrentItem(m_foundList->topLevelItem(0));
    showPageAt(m_found.front().pageIndex);
}

// Sets every page's mark, not just those found. With hits at positions 1 and 3 of four pages, true
// marks 1 and 3 and unmarks 0 and 2; false does the reverse.
void PreviewWindow::markFoundPages(bool found)
{
    QSet<int> pages;
    for (const report::SearchHit &hit : m_found)
        pages.insert(hit.pageIndex);
    m_marks.markFound(pages, found);
    marksChanged();
}

QCoro::Task<> PreviewWindow::print(bool shownPageOnly)
{
    // Keeps the toolbar, list and menu from starting another action while the chooser is open.
    m_body->setEnabled(false);
    m_menu->setEnabled(false);
    std::optional<PrinterTarget> chosen = co_await PrinterChooser::choose(this);
    m_body->setEnabled(true);
    m_menu->setEnabled(true);
    if (isClosed())
        co_return;
    // Cancelling the dialog keeps the printer; printing goes on.
    if (chosen)
        m_chosen = chosen;
    // Narrows the marks just before closing, so "this page" uses the same printOrder path as any
    // other selection.
    if (shownPageOnly)
        m_marks.markOnly(m_current);
    finishWith(true);
}

QCoro::Task<> PreviewWindow::exportPages(int button)
{
    report::ReportOutputChooser *chooser = m_options.chooser;
    if (!chooser || chooser->count() == 0)
        co_return;
    const QString name = chooser->generatorName(button);
    // Marks count preview positions, while the export needs the recorder's indexes. With a queue
    // of 4, 7, 9 and positions 0 and 2 marked, the list becomes 4, 9.
    QList<int> pages;
    for (int position : m_marks.marked())
        pages << m_pages.recorded(position);
    report::ReportGenerator *generator = chooser->generator(name);
    // With nothing marked or no generator the export ends here, before a control has been
    // disabled.
    if (pages.isEmpty() || !generator)
        co_return;

    m_body->setEnabled(false);
    m_menu->setEnabled(false);
    // The window can be destroyed while the export is awaited. The pointer then turns null, and
    // the coroutine ends without touching a member.
    const QPointer<PreviewWindow> self(this);
    co_await saveReport(m_pages.recorder(), pages, *generator, this);
    if (!self)
        co_return;
    m_body->setEnabled(true);
    m_menu->setEnabled(true);
}

void PreviewWindow::finishWith(bool print)
{
    // Set before close(), so the answer is already in place when the close event runs.
    m_print = print;
    close();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    win::Window::resizeEvent(event);
    // A zoom that fits the page keeps fitting it (the window is maximised or placed
    // after it opened); a zoom the user chose stays as it is.
    if (m_started)
        QTimer::singleShot(0, this, [this] {
            if (isClosed())
                return;
            // Posted rather than run at once, so the layouts have taken the new size before it is
            // measured. Both branches redraw, because the sheet's centred position depends on the
            // client width.
            if (m_zoomFromMode)
                applyZoomMode();
            else
                showCurrentPage();
        });
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event; m_closing lets the saving and the helpers'
    // closing run once, while the base class still sees each event.
    if (!m_closing && !isClosed()) {
        m_closing = true;
        if (m_started) {
            ListFormat::save(m_list->header(), listFormatKey);
            ListFormat::save(m_foundList->header(), foundFormatKey);
        }
        m_helpers.close();
    }
    win::Window::closeEvent(event);
}

} // namespace ui
