/*
 * Runs the window in which the user picks, orders and formats the fields of one master file before
 * exporting them. m_lists holds the working state and the two views show it: handlers such as
 * Remove first read the highlights back with takeHighlights(), then change the lists, and
 * showLists() redraws both views. OK hands a copy of the chosen fields to ExportaRegistros() and
 * closes the window with a response made from its answer. Column widths and headings are kept
 * between openings in the INI file, read in opened() and written in closing(). One procedure per
 * export table is registered by name at the end.
 */
#include "exports/ExportaCadastro.h"

#include "exports/ExportFieldListModel.h"
#include "exports/ExportFieldListView.h"
#include "exports/ExportRun.h"
#include "exports/InformaFormato.h"

#include "platform/rt/Ini.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "shell/ProcedureWindow.h"
#include "ui/UiFiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace exports {

namespace {

const QString formatSection = QStringLiteral("Preferences");
constexpr int formatLimit = 1024;

// Dialog units of the window definition (MS Sans Serif 8) in pixels.
int dluX(int x)
{
    // Integer division drops the fraction: 5 units give 7 pixels and 200 give 300.
    // currentListFormat() reverses this formula, so the two must change together.
    return x * 3 / 2;
}
int dluY(int y)
{
    // A button 14 units high comes out at 22 pixels, since 14 * 13 / 8 is 22.75 before the
    // fraction is dropped.
    return y * 13 / 8;
}
QRect dluRect(int x, int y, int w, int h)
{
    return QRect(dluX(x), dluY(y), dluX(w), dluY(h));
}

const QString allHeading = QStringLiteral("Todos os Campos");
const QString exportHeading = QStringLiteral("Campos a Exportar");

// "200L(1)~Heading~@s50@": the column's width in dialog units and its heading.
QString listFormat(int width, const QString &heading)
{
    return QStringLiteral("%1L(1)~%2~@s50@").arg(width).arg(heading);
}

bool applyListFormat(const QString &format, ExportFieldListView *view, ExportFieldListModel *model)
{
    const QStringList parts = format.split(u'~');
    int digits = 0;
    while (digits < format.size() && format.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const int width = format.left(digits).toInt(&ok);
    // Everything is checked before the view is touched, so a refused format leaves width and
    // heading as they were. Text without leading digits fails toInt(), and widths outside 1 to
    // 2000 are refused too.
    if (!ok || width <= 0 || width > 2000 || parts.size() < 3)
        return false;
    view->horizontalHeader()->resizeSection(0, dluX(width));
    model->setHeading(parts.at(1));
    return true;
}

QString currentListFormat(const ExportFieldListView *view, const ExportFieldListModel *model)
{
    // Adding 1 before dividing by 3 makes up for the fraction dluX() dropped, so that a stored
    // width does not shrink from one opening to the next: 201 units are 301 pixels, and (602 + 1)
    // / 3 gives 201 again, where 602 / 3 would give 200.
    return listFormat((view->horizontalHeader()->sectionSize(0) * 2 + 1) / 3, model->heading());
}

const QString helpText = QStringLiteral(
    "Após incluir um campo na coluna da direita e clicar no botão \"Formato\" uma tela será "
    "mostrada com o formato do campo a ser exportado. Normalmente não é uma tela será mostrada "
    "com o formato do campo a ser exportado. Normalmente não é preciso fazer nada, mas nos "
    "campos com data, se o formato mostrado NÃO for \"@D06\", então digite esse formato você "
    "mesmo. Com isso fica garantido que esse campo com uma data será exportado no formato "
    "correto de DD/MM/AAAA (ex: 10/11/2011). Caso contrário um número com 5 dígitos será "
    "exportado, visto que é assim que o sistema armazena esses tipos de campos.");

// The button belongs to its parent, which deletes it; callers use the pointer only to connect the
// click.
QPushButton *button(QWidget *parent, const char *name, const QString &text, QRect where)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(where);
    return b;
}

} // namespace

// The table is kept by reference and must outlive the window. When exportFile() gives no file,
// none is added.
ExportaCadastro::ExportaCadastro(const ExportTable &table)
    : WindowProcedure(QLatin1String(table.procedure)), m_table(table)
{
    if (files::DataFile *file = exportFile(table))
        addFile(*file); // held open for the window's life; the run reads it
}

ExportaCadastro::~ExportaCadastro() = default;

QString ExportaCadastro::formatKey(bool exportList) const
{
    // name() is part of the key, so each export keeps its own pair of list formats.
    return QStringLiteral("ktBrowseFormat4_%1_%2")
        .arg(name(),
             exportList ? QStringLiteral("ExportFieldsList") : QStringLiteral("AllFieldsList"));
}

QString ExportaCadastro::designedFormat(bool exportList)
{
    return listFormat(200, exportList ? exportHeading : allHeading);
}

QCoro::Task<bool> ExportaCadastro::prepare()
{
    m_lists.CarregaCampos(m_table);
    co_return true;
}

void ExportaCadastro::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Selecione Campos a Exportar"));
    // The check box's text is wider in our fonts than in the designed one: the buttons go
    // one line lower so that it reads whole.
    window.setFixedSize(dluRect(0, 0, 312, 194).size());

    m_allView = new ExportFieldListView(&window);
    m_allView->setObjectName(QStringLiteral("?AllFieldsList"));
    m_allView->setGeometry(dluRect(5, 8, 100, 150));
    m_allModel = new ExportFieldListModel(m_lists.all, allHeading, m_allView);
    m_allView->setModel(m_allModel);
    m_allView->horizontalHeader()->resizeSection(0, dluX(200));

    m_exportView = new ExportFieldListView(&window);
    m_exportView->setObjectName(QStringLiteral("?ExportFieldsList"));
    m_exportView->setGeometry(dluRect(207, 8, 100, 127));
    m_exportModel = new ExportFieldListModel(m_lists.exported, exportHeading, m_exportView);
    m_exportView->setModel(m_exportModel);
    m_exportView->horizontalHeader()->resizeSection(0, dluX(200));

    auto *add =
        button(&window, "?AddButton", QStringLiteral("&Incluir ->"), dluRect(131, 25, 50, 14));
    auto *remove =
        button(&window, "?RemoveButton", QStringLiteral("&Remover"), dluRect(131, 43, 50, 14));
    auto *up =
        button(&window, "?ShiftUpButton", QStringLiteral("Para &Cima"), dluRect(131, 69, 50, 14));
    auto *down = button(&window, "?ShiftDownButton", QStringLiteral("Para &Baixo"),
                        dluRect(131, 87, 50, 14));
    auto *picture =
        button(&window, "?PictureButton", QStringLiteral("&Formato"), dluRect(131, 113, 50, 14));

    auto *group = new QGroupBox(QStringLiteral("Formato"), &window);
    group->setObjectName(QStringLiteral("?PICTUREGROUP"));
    group->setGeometry(dluRect(206, 136, 100, 22));
    m_format = new QLabel(&window);
    m_format->setObjectName(QStringLiteral("?EXPORTPICTURE"));
    m_format->setGeometry(dluRect(210, 147, 94, 10));

    m_header = new QCheckBox(QStringLiteral("Inclui Cabeçalho com os &Nomes dos Campos"), &window);
    m_header->setObjectName(QStringLiteral("?IncludeHeaderRecord"));
    m_header->move(dluX(5), dluY(163));
    m_header->adjustSize();

    auto *ok = button(&window, "?OkButton", QStringLiteral("&OK"), dluRect(177, 176, 40, 14));
    ok->setDefault(true);
    auto *cancel =
        button(&window, "?CancelButton", QStringLiteral("&Cancela"), dluRect(221, 176, 40, 14));
    auto *help = button(&window, "?HelpButton", QStringLiteral("Ajuda"), dluRect(265, 176, 40, 14));

    QObject::connect(m_allView, &ExportFieldListView::gestured, &window,
                     [this](ListGesture g) { gesture(false, g); });
    QObject::connect(m_exportView, &ExportFieldListView::gestured, &window,
                     [this](ListGesture g) { gesture(true, g); });
    // This must come after setModel(), which gives the view a new selection model; a connection
    // made earlier would stay on the old one.
    QObject::connect(m_exportView->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     &window, [this](const QModelIndex &current) {
                         // When no row is current the stored highlight stays, so that showLists()
                         // can still put it back.
                         if (!current.isValid())
                             return;
                         // The lists count rows from 1 and Qt from 0, so the first row sets
                         // highlighted to 1.
                         m_lists.exported.highlighted = current.row() + 1;
                         m_lists.MostraTipoCampo();
                         m_format->setText(m_lists.formatText);
                     });
    // IncluiCampos() and RemoveCampos() tell by the Focus they return which list gets the keyboard
    // afterwards; the two move buttons stay on the export list.
    window.on(add, &QPushButton::clicked, [this] { showLists(m_lists.IncluiCampos()); });
    window.on(remove, &QPushButton::clicked, [this] {
        takeHighlights();
        showLists(m_lists.RemoveCampos());
    });
    window.on(up, &QPushButton::clicked, [this] {
        takeHighlights();
        m_lists.SobeCampo();
        showLists(ExportFieldLists::Focus::ExportFields);
    });
    window.on(down, &QPushButton::clicked, [this] {
        takeHighlights();
        m_lists.DesceCampo();
        showLists(ExportFieldLists::Focus::ExportFields);
    });
    window.on(picture, &QPushButton::clicked,
              [this]() -> QCoro::Task<> { co_await alteraFormato(); });
    window.on(ok, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await confirm(); });
    window.on(cancel, &QPushButton::clicked, [this] {
        takeHighlights();
        close();
    });
    window.on(help, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await showHelp(); });
}

void ExportaCadastro::opened()
{
    showLists(ExportFieldLists::Focus::AllFields); // the lists filled before the window opened
    loadFormats();
}

void ExportaCadastro::refreshControls()
{
    // AtualizaJanela: the format box, then every control from its value.
    m_lists.MostraTipoCampo();
    m_format->setText(m_lists.formatText);
}

void ExportaCadastro::closing()
{
    storeFormats();
}

void ExportaCadastro::takeHighlights()
{
    // The lists act on their own highlighted values, not on the views, so these must be fresh
    // before an operation that depends on them.
    m_lists.all.highlighted = m_allView->highlightedRow();
    m_lists.exported.highlighted = m_exportView->highlightedRow();
    m_lists.SincronizaSelecao();
}

void ExportaCadastro::showLists(ExportFieldLists::Focus focus)
{
    // The models are shown anew (RedesenhaLista), each with its highlight and its column
    // width put back.
    for (auto [view, model] :
         {std::pair{m_allView, m_allModel}, std::pair{m_exportView, m_exportModel}}) {
        const int width = view->horizontalHeader()->sectionSize(0);
        model->reload();
        view->horizontalHeader()->resizeSection(0, width);
    }
    // The highlights go back only after both reloads. Setting the one of the export list can fire
    // the currentRowChanged handler, which just stores the same row number again.
    m_allView->setHighlightedRow(m_lists.all.highlighted);
    m_exportView->setHighlightedRow(m_lists.exported.highlighted);
    (focus == ExportFieldLists::Focus::ExportFields ? m_exportView : m_allView)->setFocus();
    refreshControls();
}

void ExportaCadastro::gesture(bool exportList, ListGesture gesture)
{
    // Only the list the gesture came from has its highlight read. When applyGesture() returns
    // false, nothing is redrawn and the focus does not move.
    ExportFieldList &list = exportList ? m_lists.exported : m_lists.all;
    list.highlighted = (exportList ? m_exportView : m_allView)->highlightedRow();
    if (!applyGesture(list, gesture))
        return;
    showLists(exportList ? ExportFieldLists::Focus::ExportFields
                         : ExportFieldLists::Focus::AllFields);
}

QCoro::Task<> ExportaCadastro::alteraFormato()
{
    takeHighlights();
    ExportFieldLists::Focus focus = ExportFieldLists::Focus::AllFields;
    // rowToFormat() gives the row and, through focus, the list to return to. With a row of 0 no
    // format is asked for and the lists are just shown again.
    const int row = m_lists.rowToFormat(focus);
    if (row > 0) {
        const QString picture = co_await InformaFormato(m_lists.exported.row(row).picture);
        // A cancelled format window gives blank text, which AlteraFormato() receives like any
        // other answer.
        m_lists.AlteraFormato(row, picture);
    }
    showLists(focus);
}

QCoro::Task<> ExportaCadastro::confirm()
{
    takeHighlights();
    if (m_lists.exported.rows.empty()) {
        co_await win::message(
            QStringLiteral("Você deve selecionar um ou mais campos para exportar."),
            QStringLiteral("Sem Campos Selecionados para Exportar !"), win::Icon::Information);
        m_allView->setFocus();
        co_return;
    }
    // The co_await below goes back to the event loop, so OK can be clicked again during a run; the
    // flag lets only one export start.
    if (m_running)
        co_return;
    m_running = true;
    // The run works on its own copy, so changes to the list while it is suspended cannot reach it.
    const ExportFieldQueue fields = m_lists.exported.rows;
    const int answer = co_await ExportaRegistros(m_table, fields, m_header->isChecked());
    m_running = false;
    // Only an answer of 1 gives response 1; 0 or any other value becomes 2. The window closes
    // either way.
    setResponse(answer == 1 ? 1 : 2);
    close();
}

QCoro::Task<> ExportaCadastro::showHelp()
{
    takeHighlights();
    co_await win::message(helpText, QStringLiteral("Aviso"), win::Icon::Warning);
}

void ExportaCadastro::loadFormats()
{
    for (bool exportList : {false, true}) {
        const QString key = formatKey(exportList);
        const QString designed = designedFormat(exportList);
        const QString saved = rt::getIni(formatSection, key, QString(), ui::galveroIni);
        const QString savedDesign =
            rt::getIni(formatSection, key + QStringLiteral("_Default"), QString(), ui::galveroIni);
        // A saved format counts only while the design stored beside it equals the present one, so
        // changing the design in the program discards older settings. A saved format that cannot
        // be applied is dropped the same way, and the column keeps what createControls() gave it.
        if (!saved.isEmpty() && savedDesign == designed &&
            applyListFormat(saved, exportList ? m_exportView : m_allView,
                            exportList ? m_exportModel : m_allModel))
            continue;
        // Recording the present design under "_Default" is what lets the format written by
        // storeFormats() be accepted at the next opening. Designs over 1024 characters are not
        // recorded; these two have about 30.
        if (designed.size() <= formatLimit)
            rt::putIni(formatSection, key + QStringLiteral("_Default"), designed, ui::galveroIni);
    }
}

void ExportaCadastro::storeFormats()
{
    rt::putIni(formatSection, formatKey(false), currentListFormat(m_allView, m_allModel),
               ui::galveroIni);
    rt::putIni(formatSection, formatKey(true), currentListFormat(m_exportView, m_exportModel),
               ui::galveroIni);
}

namespace {

template <size_t N> QCoro::Task<> runExport()
{
    // The procedure lives in this coroutine's frame, so it stays valid until run() has finished,
    // however often that suspends.
    ExportaCadastro procedure(exportTables()[N]);
    co_await procedure.run();
}

} // namespace

void registerExportProcedures()
{
    // The table index is a template argument, so the entries have to be spelled out.
    // exportTables() may hold no more than seven tables, because the loop below follows its size
    // and indexes this array; a further table needs its own runExport entry here.
    const win::Procedure procedures[] = {runExport<0>, runExport<1>, runExport<2>, runExport<3>,
                                         runExport<4>, runExport<5>, runExport<6>};
    for (size_t i = 0; i < exportTables().size(); ++i)
        win::NamedProcedures::add(QLatin1String(exportTables()[i].procedure), procedures[i]);
}

} // namespace exports
