/*
 * Shows the XMLCAD entries in a list that can be edited in place, with a column of buttons beside
 * it. The declaration fixes the order, the columns and which of them take typing; createControls
 * then rearranges the standard window and connects the buttons, Enter and box clicks. The buttons
 * all go through callByName, which closes the list's view around the called procedure and reloads
 * afterwards, while a click on a box goes straight to switchSent. Handlers give up while the panel
 * is busy, so one action does not start in the middle of another.
 */
#include "purchases/PesquisaNfeImportada.h"

#include "purchases/NfeSentSwitch.h"
#include "purchases/NfeTimedImport.h"

#include "shell/ProcedureWindow.h"

#include "data/files/XMLCAD.h"
#include "data/integrity/CascadeMembers.h"
#include "platform/rt/DayDate.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowsePanel.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace purchases {

using data::XMLCAD;

namespace {

// The static inside the function is built at first use, and the reference lets setClock replace it
// for the imports that start later.
std::function<int32_t()> &importClock()
{
    static std::function<int32_t()> clock = rt::clockNow;
    return clock;
}

int xmlcadField(const char *name)
{
    return XMLCAD.fieldIndex(QString::fromLatin1(name));
}

// Headers are decoded as UTF-8 because they carry accents, as in "Emissão:"; field names and
// pictures are plain ASCII, so Latin-1 is enough for them.
win::BrowseColumn nfeColumn(const char *header, const char *group, const char *field,
                            const char *picture, int width, Qt::Alignment alignment)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.group = QString::fromUtf8(group);
    c.field = xmlcadField(field);
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// Built on the first call and then shared by every window of this class, so its lambdas capture
// nothing and read XMLCAD's record when they are called.
const win::BrowseDeclaration &nfeListDeclaration()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("PesquisaNfeImportada");
        d.enterMovesOn = true;
        d.title = QStringLiteral("Pesquisa Nf-e Importada");
        d.file = &XMLCAD;
        d.iniNumber = 8;
        d.listName = QStringLiteral("List");
        d.insertChangeHidden = true;
        d.stripes = true;
        d.stripeColour = QColor(255, 255, 128);
        d.rows = 18;

        win::BrowseTab byImport;
        byImport.text = QStringLiteral("&1-Emissâo + Cliente");
        // Two sort keys, the import date and then the client in upper case. The Enter handler in
        // createControls passes a number and then a string to match them, so a change here has to
        // be made there too.
        byImport.order = QStringLiteral("+XML:DATA_IMPORTA,+UPPER(XML:CLIENTE)");
        byImport.thumb = win::ThumbKind::Numeric;
        d.tabs = {byImport};

        win::BrowseColumn sent = nfeColumn("Importar ?", "", "ENVIADO", "", 64, Qt::AlignLeft);
        // Only the value 1 shows as ticked; the test reads XMLCAD's record buffer, not a value
        // handed to it.
        sent.ticked = [] { return XMLCAD.rec().ENVIADO == 1; };
        win::BrowseColumn imported = nfeColumn("Já Importado", "", "MARCA", "", 84, Qt::AlignLeft);
        imported.ticked = [] { return XMLCAD.rec().MARCA == 1; };
        // The order here gives the column numbers used elsewhere: 0 is the import date, 1 the
        // ENVIADO box, 2 the MARCA box, 3 to 5 the name, issue date and number. Both editColumns
        // and the click test for column 1 depend on it.
        d.columns = {nfeColumn("em:", "Importada", "DATA_IMPORTA", "@d6", 86, Qt::AlignHCenter),
                     sent,
                     imported,
                     nfeColumn("Nome:", "", "DESCRICAO", "@s255", 414, Qt::AlignLeft),
                     nfeColumn("Emissão:", "NF-e", "DATA_EMISSAO", "@d6", 86, Qt::AlignHCenter),
                     nfeColumn("Número:", "NF-e", "NUM_NFE", "", 80, Qt::AlignHCenter)};
        // The two boxes are switched by clicks (and by the import), never typed.
        d.editColumns = {0, 3, 4, 5};
        d.editWrite = [] { return data::CascadeUpdate_XMLCAD(0); };
        d.keyDescriptions = {
            {XMLCAD.layout().keyIndex(QStringLiteral("CHAVE_01")), QStringLiteral("Descrição")}};
        return d;
    }();
    return d;
}

// Enter on the list, and a click in the "Importar ?" column.
class NfeListEvents : public QObject
{
public:
    // The list becomes the parent, so the filter is deleted with it and nobody has to keep the
    // pointer. It is installed twice because keys reach the view itself while mouse events reach
    // its viewport.
    NfeListEvents(QTableView *list, std::function<void()> enter, std::function<void(int)> clicked)
        : QObject(list), m_list(list), m_viewport(list->viewport()), m_enter(std::move(enter)),
          m_clicked(std::move(clicked))
    {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Return is the main key and Enter the one on the keypad. With Ctrl held the key
            // passes on to the list; otherwise it is consumed here.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ControlModifier)) {
                m_enter();
                return true;
            }
        }
        if (watched == m_viewport && event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The event's position is in viewport coordinates, which indexAt expects. A click
            // below the last row gives an invalid index and is ignored; the release itself is
            // never consumed, so the view still handles it.
            const QModelIndex under = m_list->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && under.isValid())
                m_clicked(under.column());
        }
        return false;
    }

private:
    QTableView *m_list;
    QObject *m_viewport; // compared only: the list may be going away
    std::function<void()> m_enter;
    std::function<void(int)> m_clicked;
};

} // namespace

PesquisaNfeImportada::PesquisaNfeImportada() : shell::StandardBrowse(nfeListDeclaration()) {}

void PesquisaNfeImportada::setClock(std::function<int32_t()> clock)
{
    // An empty function puts the real clock back, so the stored clock can always be called.
    importClock() = clock ? std::move(clock) : std::function<int32_t()>(rt::clockNow);
}

void PesquisaNfeImportada::createControls(shell::ProcedureWindow &window)
{
    // Has to run first: the code below relies on the panel and on the window's vertical layout
    // being there.
    shell::StandardBrowse::createControls(window);
    auto *layout = static_cast<QVBoxLayout *>(window.layout());
    // Taking the panel out of the layout does not delete it. It goes into a row with stretch 1, so
    // it takes the spare width beside the buttons.
    layout->removeWidget(panel());
    auto *row = new QHBoxLayout;
    row->addWidget(panel(), 1);
    auto *side = new QVBoxLayout;
    side->setContentsMargins(0, 8, 8, 8);
    auto *advice = new QLabel(
        QStringLiteral("A importação dos XML das notas fiscais pode demandar muito tempo. Não só "
                       "os cabeçalhos das notas devem ser importados, mas todos os itens também. "
                       "Por isso é recomendável selecionar lotes de no máximo 100 notas a cada vez "
                       "que for importar. Ao selecionar a pasta todos os XML que estiverem ali são "
                       "incluídos na lista, mas só são importados quando selecionar e clicar no "
                       "botão \"Importa Nf-e\""),
        &window);
    advice->setObjectName(QStringLiteral("?PROMPT1"));
    advice->setWordWrap(true);
    advice->setFixedWidth(220);
    QFont bold = advice->font();
    bold.setBold(true);
    advice->setFont(bold);
    side->addWidget(advice);
    auto button = [&](const char *name, const char *text, const char *icon) {
        auto *b = new QPushButton(&window);
        b->setObjectName(QString::fromLatin1(name));
        setButton(b, QString::fromUtf8(text), {}, QString::fromLatin1(icon));
        // In a dialog, Enter can press an auto-default button, and here Enter belongs to the list.
        b->setAutoDefault(false);
        side->addWidget(b);
        return b;
    };
    QPushButton *folder = button("?ButtonSelDir", "Selecionar Pasta", "descripto.ico");
    QPushButton *importButton = button("?ButtonImporta", "Importa NF-e", "Importar.ico");
    QPushButton *tree = button("?ButtonEstrutura", "Vê Estrutura XML", "Consulta.gif");
    // Stays empty until import() writes the elapsed time into it.
    m_demora = new QLabel(&window);
    m_demora->setObjectName(QStringLiteral("?LOC:DEMORA"));
    QFont large = m_demora->font();
    large.setPointSize(20);
    large.setBold(true);
    m_demora->setFont(large);
    m_demora->setAlignment(Qt::AlignCenter);
    side->addWidget(m_demora);
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row);

    window.on(folder, &QPushButton::clicked, [this]() { return selectFolder(); });
    window.on(importButton, &QPushButton::clicked, [this]() { return import(); });
    window.on(tree, &QPushButton::clicked, [this]() { return structure(); });
    new NfeListEvents(
        panel()->list(),
        [this] {
            // The locator of the first order: Enter is no digit, so the list starts again
            // from its first entry.
            if (!panel()->busy())
                panel()->locateValues(
                    {files::expr::Value::number(0), files::expr::Value::string(QString())});
        },
        [this](int column) {
            // Column 1 is the "Importar ?" box. The explicit this-> is needed because the
            // parameter named window hides the method of that name.
            if (!panel()->busy() && column == 1)
                this->window()->run([this, column]() { return boxClicked(column); });
        });
}

QCoro::Task<> PesquisaNfeImportada::auditKey(int)
{
    co_return; // no audit trail behind this list
}

// The common path of the three buttons. The view is closed before the call and reopened after it,
// and the reload comes last so that it shows what the procedure wrote. A name that is not
// registered skips the call but still reloads the list.
QCoro::Task<> PesquisaNfeImportada::callByName(QString name)
{
    win::BrowsePanel *list = panel();
    if (list->busy())
        co_return;
    if (list->hasRecord())
        list->model().regetHighlighted();
    const win::Procedure procedure = win::NamedProcedures::find(name);
    if (procedure) {
        // No read of the list stays open while the called window writes the file.
        list->model().closeView();
        co_await win::call(0, procedure);
        list->model().openView();
    }
    fullRefresh();
}

void PesquisaNfeImportada::fullRefresh()
{
    // The window may have been closed while the called procedure ran; the panel is then left
    // alone.
    if (!window() || window()->isClosed())
        return;
    panel()->refresh();
    panel()->list()->setFocus();
}

QCoro::Task<> PesquisaNfeImportada::selectFolder()
{
    co_await callByName(QStringLiteral("ImportaNFeLote"));
}

QCoro::Task<> PesquisaNfeImportada::import()
{
    // callByName makes the same test, but by then the timing would have begun and the label would
    // show a time for an import that never ran.
    if (panel()->busy())
        co_return;
    // The clock and the process are locals of this coroutine, so they stay alive while the import
    // is suspended. The copy also keeps a later setClock from replacing the clock held here.
    const std::function<int32_t()> clock = importClock();
    const std::function<QCoro::Task<>()> process = [this]() -> QCoro::Task<> {
        co_await callByName(QStringLiteral("ImportaNFeProcesso"));
    };
    auto timed = runTimedImport(clock, process);
    const QString elapsed = co_await std::move(timed);
    // Checked after the wait, since the window can be closed during a long import.
    if (m_demora && !window()->isClosed())
        m_demora->setText(elapsed);
}

QCoro::Task<> PesquisaNfeImportada::structure()
{
    co_await callByName(QStringLiteral("ArvoreXML"));
}

// The column is not used, because the click handler starts this only for column 1.
QCoro::Task<> PesquisaNfeImportada::boxClicked(int)
{
    win::BrowsePanel *list = panel();
    if (list->busy() || !list->hasRecord())
        co_return;
    // The entry is handed over by its position in the file, taken from the highlighted row, rather
    // than through the record buffer.
    const qint64 position = list->model().positionAt(list->model().highlighted());
    // A failed write was reported by the update; the reload shows what is stored.
    co_await switchSent(position);
    list->refresh();
}

QCoro::Task<> runPesquisaNfeImportada()
{
    // Lives in this coroutine's frame, so the object outlasts the whole run of its window.
    PesquisaNfeImportada procedure;
    co_await procedure.run();
}

} // namespace purchases
