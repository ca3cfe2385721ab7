/*
 * Shows deliveries under the consumer and department highlighted in two lists above them, and lets
 * the clerk tag deliveries and print the tagged ones. The declaration is filled by the
 * DeliveryBrowseParts constructor, which runs before RelatedBrowse is built from it. Its callbacks
 * read the tags and the show mode again while rows are being read, so an action that changes
 * either must rebuild the list, which reloadDeliveries does. The department and consumer in force
 * are taken from the lists' reset values, not from the record buffers, which column callbacks
 * overwrite.
 */
#include "epi/DeliveryBrowse.h"

#include "epi/DeliveryForm.h"
#include "epi/EpiBrowseNote.h"
#include "epi/ImpressaoEPI.h"

#include "audit/AuditRecordInspection.h"
#include "shell/AuditKeys.h"
#include "shell/NeatMessageOptions.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include "data/audit/AuditSearchKey.h"
#include "data/files/CLIENTES.h"
#include "data/files/EPI.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace epi {

using data::CLIENTES;
using data::EPI;
using data::HISTORIC;
using data::PRODUTO;

namespace {

// Looks the field up by name once, here, so the column carries an index into this file's layout
// and belongs to that file alone.
win::BrowseColumn deliveryColumn(files::DataFile &file, const char *header, const char *field,
                                 const char *picture, int width,
                                 Qt::Alignment alignment = Qt::AlignHCenter)
{
    win::BrowseColumn c;
    // Headers hold accented letters ("Código:") and so are read as UTF-8; field names and pictures
    // are plain Latin-1.
    c.header = QString::fromUtf8(header);
    c.field = file.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// The departments' and the consumers' lists: one order each, a letter strip, stripes.
documents::RelatedListDeclaration partiesList(files::DataFile &file, const char *sheet,
                                              const char *tab, const char *list, const char *help,
                                              const char *letters, const QColor &stripe,
                                              const win::BrowseTab &order,
                                              std::vector<win::BrowseColumn> columns)
{
    documents::RelatedListDeclaration related;
    related.sheet = QString::fromLatin1(sheet);
    related.sheetTabs = {QString::fromLatin1(tab)};
    // A reference into the result: what is set on d below lands in related.list.
    win::BrowseDeclaration &d = related.list;
    d.procedure = QStringLiteral("PesquisaMovimentoEPI");
    d.file = &file;
    d.iniNumber = 12;
    d.listName = QString::fromLatin1(list);
    d.setListHelp(QString::fromUtf8(help));
    d.alphabetTab = 0;
    d.letterSheet = QString::fromLatin1(letters);
    d.rows = 8;
    d.stripes = true;
    d.stripeColour = stripe;
    d.tabs = {order};
    d.columns = std::move(columns);
    return related;
}

// Space on the deliveries list toggles the tag of its row.
class TagKey : public QObject
{
public:
    // The filter is a child of the list it watches and is destroyed with it; the browse is held by
    // reference and must outlive both.
    TagKey(DeliveryBrowse &browse, QObject *parent) : QObject(parent), m_browse(browse) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            // The event stops here, so the table does not also act on Space with a selection
            // change of its own.
            m_browse.toggleTag();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DeliveryBrowse &m_browse;
};

// Opens the form for the main list. The note it leaves, the context's id and tab 1, is what
// DeliveryForm::readMove compares before it positions the file on the current delivery, so it must
// be written before the form runs.
QCoro::Task<> changeOrInsertDelivery()
{
    // The form's record moves start from the delivery this browse shows.
    epiBrowseNote() = {rt::Context::current().id(), 1};
    co_await CadastraMovimentoEPI();
}

// The product of the delivery in the buffer: the first of the working stock room with
// its CA; none leaves the name blank.
QString productName()
{
    auto &pro = PRODUTO.rec();
    // Clearing first keeps parts of the previously read product out of the key; stock room and CA
    // are then the values searched for.
    pro.clear();
    pro.CODIGOFILIAL = shell::ShellGlobals::filialAtual;
    pro.CA = EPI.rec().CA.value();
    // A failed read leaves the searched values in the buffer, so it is cleared and the name comes
    // out empty instead of belonging to another row's product.
    if (!PRODUTO.get(pro.CHAVE_08))
        pro.clear();
    return pro.NOMEPRODUTO.clipped();
}

} // namespace

// Builds the declaration of the three lists. The lambdas capture this object and are merely stored
// here: `browse` is still null at this point and is set by the DeliveryBrowse constructor, so none
// of them may run earlier.
DeliveryBrowseParts::DeliveryBrowseParts()
{
    documents::RelatedBrowseDeclaration &r = declaration;
    win::BrowseDeclaration &d = r.main;
    d.procedure = QStringLiteral("PesquisaMovimentoEPI");
    d.enterMovesOn = true;
    d.title = QStringLiteral("Pesquisa Movimento de EPI");
    d.setListHelp(QStringLiteral("Pesquisa Registros"));
    d.file = &EPI;
    d.files = {&PRODUTO};
    d.iniNumber = 12;
    d.closeText = QStringLiteral("&Saída");
    d.changeMenuText = QStringLiteral("F4 Altera/Cancela");
    d.menuItems = {win::BrowseMenuItem::Select};
    d.stripes = true;
    d.stripeColour = QColor(181, 255, 181);
    d.form = changeOrInsertDelivery;
    d.rows = 12;
    // Judges the delivery in the EPI buffer against the show mode at the moment the row is read. A
    // later change of mode or tags does not reach rows already listed until the list is rebuilt.
    d.rowFilter = [this] {
        return DeliveryTags::shows(show, tags.isTagged(DeliveryTags::ofBuffer()));
    };
    win::BrowseTab byDate;
    byDate.text = QStringLiteral("&1-Nome");
    byDate.key = EPI.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byDate.rangeField = QStringLiteral("EPI:CODIGOEMPRESA");
    // Both parts are needed, since a consumer's number counts within its department: for
    // department 3, consumer 7, a delivery of department 4, consumer 7 must stay out. The prefix
    // BRW1 agrees with the main list's default number, 1.
    byDate.filter = QStringLiteral(
        "EPI:CODIGOEMPRESA = BRW1::Sort1:Reset:HIS:GrupoHistorico AND EPI:MATRICULA = "
        "BRW1::Sort1:Reset:HIS:CodigoHistorico");
    // The range field covers the department; this supplies the second key part. Index 0 is the
    // main list and index 1 the second name in mainFollows, the consumer's code.
    byDate.heldValues = [this] {
        // The consumer the list was last read for.
        return std::vector<files::expr::Value>{browse->lists().resetValue(0, 1)};
    };
    d.tabs = {byDate};
    // The mark has no field of its own: text and tick are both computed from the tag of the
    // delivery in the buffer, so two rows that give the same tag are marked together. It must
    // remain the first column, because createControls treats a click in column 0 as a toggle.
    win::BrowseColumn mark;
    mark.computed = [this] {
        return tags.isTagged(DeliveryTags::ofBuffer()) ? QStringLiteral("*") : QString();
    };
    mark.ticked = [this] { return tags.isTagged(DeliveryTags::ofBuffer()); };
    mark.width = 36;
    mark.alignment = Qt::AlignHCenter;
    win::BrowseColumn name;
    name.header = QStringLiteral("Nome do Produto:");
    name.computed = productName;
    name.width = 300;
    win::BrowseColumn cancelled = deliveryColumn(EPI, "Cancelada:", "CANCELADA", "@s1", 70);
    // Sets the selected colours as well as the plain ones, so that the highlight does not hide a
    // cancellation.
    cancelled.colours = [] {
        // A cancelled delivery shows a white "C" on red, on any row.
        win::CellColours c;
        if (EPI.rec().CANCELADA.clipped() == u"C") {
            c.foreground = c.selectedForeground = Qt::white;
            c.background = c.selectedBackground = Qt::red;
        } else {
            c.background = Qt::white; // never striped
        }
        return c;
    };
    d.columns = {mark, deliveryColumn(EPI, "CA:", "CA", "@n05", 60), name,
                 deliveryColumn(EPI, "Data entrega:", "DATAENTREGA", "@D06", 90), cancelled};
    d.detail = {{QStringLiteral("Quantidade:"),
                 EPI.fieldIndex(QStringLiteral("QUANTIDADE")),
                 QStringLiteral("@n10"),
                 {},
                 {},
                 {},
                 {}},
                {QStringLiteral("Validade:"),
                 EPI.fieldIndex(QStringLiteral("VALIDADE")),
                 QStringLiteral("@n3"),
                 {},
                 {},
                 {},
                 QStringLiteral("Meses")},
                {QStringLiteral("Próxima Troca:"),
                 EPI.fieldIndex(QStringLiteral("PROXIMATROCA")),
                 QStringLiteral("@d06"),
                 {},
                 {},
                 {},
                 {}}};
    // The order matters beyond the filter: resetValue(0, 0) is read as the department and
    // resetValue(0, 1) as the consumer in heldValues, consumersDeliveries and print.
    r.mainFollows = {QStringLiteral("HIS:GrupoHistorico"), QStringLiteral("HIS:CodigoHistorico")};

    win::BrowseTab byCode;
    byCode.key = HISTORIC.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byCode.rangeField = QStringLiteral("HIS:GrupoHistorico");
    // Limits the consumers to the highlighted department. The number in BRW23 has to equal
    // parentNumber below, or the filter names a value that is not bound.
    byCode.filter = QStringLiteral("HIS:GrupoHistorico = BRW23::Sort1:Reset:CLI:CODIGOCLIENTE");
    byCode.locator = win::LocatorKind::Step;
    r.parent = partiesList(HISTORIC, "SHEET2", "Tab2", "List", "Matrícula do funcionário",
                           "LocatorSheet", QColor(255, 255, 193), byCode,
                           {deliveryColumn(HISTORIC, "Código:", "CODIGOHISTORICO", "@N03", 50),
                            deliveryColumn(HISTORIC, "Nome do Consumidor:", "NOMEHISTORICO", "@S40",
                                           220, Qt::AlignLeft)});
    r.parentFollows = {QStringLiteral("CLI:CODIGOCLIENTE")};
    r.noParentListsBlankKey = true;
    // Must agree with the BRW23 prefix in the consumers' filter.
    r.parentNumber = 23;

    win::BrowseTab byName;
    // Departments are sorted by an expression instead of a file key; upper-casing makes "alfa" and
    // "ALFA" sort as equals. There is no filter, as this list follows no other.
    byName.order = QStringLiteral("+UPPER(CLI:NOMECLIENTE)");
    byName.locator = win::LocatorKind::Step;
    r.grandparent = partiesList(CLIENTES, "SHEET1", "Tab1", "List:2", "Código numérico da empresa",
                                "LocatorSheet:2", QColor(255, 255, 176), byName,
                                {deliveryColumn(CLIENTES, "Código:", "CODIGOCLIENTE", "@n06", 60),
                                 deliveryColumn(CLIENTES, "Nome do Departamento:", "NOMECLIENTE",
                                                "@s50", 220, Qt::AlignLeft)});
}

// DeliveryBrowseParts is the first base, so the declaration is complete when RelatedBrowse
// receives it. RelatedBrowse holds a declaration by value, and the copied lambdas still point at
// this same object.
DeliveryBrowse::DeliveryBrowse() : documents::RelatedBrowse(DeliveryBrowseParts::declaration)
{
    // From here on heldValues can ask the window for its reset values; this has to happen before a
    // list is read.
    DeliveryBrowseParts::browse = this;
}

void DeliveryBrowse::createControls(shell::ProcedureWindow &window)
{
    // The base goes first: until it has run there is no panel or list to rearrange.
    RelatedBrowse::createControls(window);
    win::BrowsePanel *main = panel();
    // The departments and the consumers side by side above the deliveries.
    if (auto *layout = qobject_cast<QVBoxLayout *>(main->layout())) {
        auto *top = new QHBoxLayout;
        for (QWidget *sheet : {static_cast<QWidget *>(grandparentList()->parentWidget()),
                               static_cast<QWidget *>(parentList()->parentWidget())}) {
            // The list sits somewhere inside its sheet, so the walk goes up the parents to the
            // enclosing tab widget. If there is none the walk ends at null and that list stays
            // where the base put it.
            while (sheet && !qobject_cast<QTabWidget *>(sheet))
                sheet = sheet->parentWidget();
            if (!sheet)
                continue;
            // Taken out of the vertical layout before it joins the row, as a widget may be managed
            // by one layout at a time.
            layout->removeWidget(sheet);
            // As high as their rows: never clipped below them, the rest to the deliveries.
            sheet->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // Equal stretch gives the two sheets the same share of the width.
            top->addWidget(sheet, 1);
        }
        layout->insertLayout(0, top);
    }
    const auto relabel = [&window](const char *name, const char *text, const char *tip) {
        // A button the window does not have is passed over, so the list of labels below may name
        // more than the window shows.
        if (auto *button = window.findChild<QPushButton *>(QString::fromLatin1(name)))
            setButton(button, QString::fromUtf8(text), QString::fromUtf8(tip));
    };
    relabel("?Select", "F5 Este", "Pressione F5 para escolher o item iluminado");
    relabel("?Insert", "F2 Inclui", "Pressione F2 para incluir um item");
    relabel("?Change", "F4 Altera/Cancela", "Pressione F4 para alterar o item iluminado");
    relabel("?Delete", "F6 Exclui", "Pressione F6 para excluir o item iluminado");
    relabel("?Close", "&Saída", "Clique aqui para fechar esta tela");
    relabel("?Help", "Ajuda", "Clique aqui para obter ajuda");

    auto *tagging = new QHBoxLayout;
    const auto button = [&](const char *name, const char *text, auto action) {
        auto *b = new QPushButton(QString::fromUtf8(text), main);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, Enter in a dialog could press a tagging button that happens to have the
        // focus.
        b->setAutoDefault(false);
        tagging->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, main, action);
        return b;
    };
    button("?DASTAG", "Marcar", [this] { toggleTag(); });
    button("?DASTAGAll", "Marcar Tudo", [this] { tagAll(); });
    button("?DASREVTAG", "Reverter", [this] { reverseTags(); });
    // The button must be stored before nameShowMode runs, because that method writes through
    // m_showButton.
    m_showButton = button("?DASSHOWTAG", DeliveryTags::caption(show), [this] { nextShowMode(); });
    nameShowMode();
    button("?DASUNTAGALL", "Desmarcar Tudo", [this] { untagAll(); });
    auto *print = new QPushButton(QStringLiteral("Imprime EPI"), main);
    print->setObjectName(QStringLiteral("?ImpressaoEPI"));
    print->setAutoDefault(false);
    tagging->addStretch();
    tagging->addWidget(print);
    // Printing is a coroutine, so its task is returned to the window's own `on`; the tagging
    // actions above finish at once and use plain connections.
    window.on(print, &QPushButton::clicked, [this]() { return this->print(); });
    // Goes in just before the panel's last item: with four items, indexes 0 to 3, the row takes
    // index 3 and the old last item moves to 4.
    if (auto *layout = qobject_cast<QVBoxLayout *>(main->layout()))
        layout->insertLayout(layout->count() - 1, tagging);

    QTableView *list = main->list();
    list->installEventFilter(new TagKey(*this, list));
    QObject::connect(list, &QTableView::clicked, main, [this](const QModelIndex &index) {
        if (index.column() == 0)
            toggleTag();
    });
    // Tags start empty whenever the controls are created, so none is carried into a new showing of
    // the window.
    DeliveryBrowseParts::tags.clear();
    window.resize(820, 720);
}

// Collects the tags of the consumer's deliveries straight from the file, not from the visible
// rows, so those hidden by the present show mode are included. EPI's state is saved and restored
// around the reading because the browse uses the same file.
std::vector<DeliveryTag> DeliveryBrowse::consumersDeliveries() const
{
    std::vector<DeliveryTag> out;
    rt::ContextScope scope(window()->context());
    const qint64 department = lists().resetValue(0, 0).toNumber().toInt64();
    const qint64 consumer = lists().resetValue(0, 1).toNumber().toInt64();
    const auto saved = EPI.saveState();
    auto &epi = EPI.rec();
    // With the record cleared and the first two key parts filled in, the reading starts ahead of
    // the consumer's first delivery.
    epi.clear();
    epi.CODIGOEMPRESA = department;
    epi.MATRICULA = consumer;
    EPI.set(epi.CHAVE_01);
    // The key keeps a consumer's deliveries together, so the first record of someone else ends the
    // loop: for department 3, consumer 7, reading (3, 8) stops it. It ends at the end of the file
    // too, and a consumer without deliveries gives an empty list.
    while (EPI.next() && epi.CODIGOEMPRESA == department && epi.MATRICULA == consumer)
        out.push_back(DeliveryTags::ofBuffer());
    EPI.restoreState(saved);
    return out;
}

// Rebuilds the deliveries around the highlighted position so the clerk keeps the place. It is the
// common last step of the tagging and show mode actions.
void DeliveryBrowse::reloadDeliveries()
{
    win::BrowsePanel *main = panel();
    rt::ContextScope scope(window()->context());
    const int row = main->model().highlighted();
    // With no highlighted row the position passed is 0.
    main->model().rebuild(row >= 0 ? main->model().positionAt(row) : 0);
    main->refresh();
    // A click on a tagging button moved the focus away; it goes back to the list so Space and the
    // arrows work again.
    main->list()->setFocus();
}

void DeliveryBrowse::toggleTag()
{
    win::BrowsePanel *main = panel();
    if (!main->hasRecord())
        return;
    rt::ContextScope scope(window()->context());
    // The tag is made from the buffer, which may hold whichever row was read last, so the
    // highlighted record is read again first.
    main->model().regetHighlighted();
    DeliveryBrowseParts::tags.toggle(DeliveryTags::ofBuffer());
    reloadDeliveries(); // the rows that share the tag show it too
}

void DeliveryBrowse::tagAll()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes the consumer's whole set from the file, hidden rows included. The wait cursor covers
    // this reading and is removed before the list is rebuilt.
    DeliveryBrowseParts::tags.tagOnly(consumersDeliveries());
    QApplication::restoreOverrideCursor();
    reloadDeliveries();
}

void DeliveryBrowse::untagAll()
{
    // Empties the window's whole set, including tags made while other consumers were highlighted.
    DeliveryBrowseParts::tags.clear();
    reloadDeliveries();
}

void DeliveryBrowse::reverseTags()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Reversal works on the present consumer's deliveries as read from the file, not on the rows
    // visible in the current mode.
    DeliveryBrowseParts::tags.reverse(consumersDeliveries());
    QApplication::restoreOverrideCursor();
    reloadDeliveries();
}

void DeliveryBrowse::nextShowMode()
{
    show = DeliveryTags::next(show);
    nameShowMode();
    // The row filter reads `show` while rows are fetched, so the new mode takes effect with this
    // rebuild.
    reloadDeliveries();
}

void DeliveryBrowse::nameShowMode()
{
    // Caption, tip and status text all name the mode.
    const QString name = QString::fromLatin1(DeliveryTags::caption(show));
    m_showButton->setText(name);
    m_showButton->setToolTip(name);
    m_showButton->setStatusTip(name);
}

QCoro::Task<> DeliveryBrowse::print()
{
    // Nothing tagged means nothing to print: the clerk is told how to tag, and the lists stay as
    // they are.
    if (DeliveryBrowseParts::tags.isEmpty()) {
        shell::NeatMessageOptions::fontStyle() = 700;
        shell::NeatMessageOptions::useColor() = 1;
        shell::NeatMessageOptions::color() = 0xFFFF; // yellow
        co_await win::message(
            QStringLiteral("Não há nenhum item selecionado para impressão !||Use a barra de "
                           "espaço ou o mouse para marcar um ou vários itens."),
            QStringLiteral("Aviso"), win::Icon::Warning);
        co_return;
    }
    // The consumer the deliveries list was read for last: the one highlighted.
    const int department = int(lists().resetValue(0, 0).toNumber().toInt64());
    const int consumer = int(lists().resetValue(0, 1).toNumber().toInt64());
    // A copy held in the coroutine's frame: the window's own set may change while the print is
    // awaited, and the print keeps the selection it began with.
    const DeliveryTags tags = DeliveryBrowseParts::tags;
    co_await ImpressaoEPI(department, consumer, tags);
    // The window can be closed during the wait, in which case its lists must not be touched.
    if (!window()->isOpen())
        co_return;
    refreshLists(true);
}

QCoro::Task<> DeliveryBrowse::auditKey(int keyCode)
{
    // The trail of the highlighted department.
    if (keyCode != shell::AuditKeys::inspectRecord)
        co_return;
    // The key comes from the CLIENTES buffer, so this depends on the departments list leaving its
    // highlighted record there.
    const QString key = data::AuditSearchKey(CLIENTES.rec().image(), u"CLIENTES");
    co_await audit::BrowseAuditRecord(QStringLiteral("CLIENTES"), key);
}

QCoro::Task<> PesquisaMovimentoEPI()
{
    // The browse lives in this coroutine's frame until run() completes, which keeps the pointers
    // held by its callbacks valid.
    DeliveryBrowse browse;
    co_await browse.run();
}

} // namespace epi
