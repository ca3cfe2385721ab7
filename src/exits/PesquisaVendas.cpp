/*
 * Runs the exits browse: a list of stock rooms, the exits of the highlighted room and the items of
 * the highlighted exit. A declaration, built once, describes the three lists and which fields each
 * follows; RelatedBrowse works from it, and ExitsBrowse adds the room and series fields, the print
 * button and F11. The lists and the report share the global record buffers, so printing first
 * re-reads the highlighted exit, copies its key out and afterwards restores the position in
 * VENDAS. A successful print closes the browse with answer 1.
 */
#include "exits/PesquisaVendas.h"

#include "exits/CadastraVendas.h"
#include "exits/ExitGlobals.h"
#include "exits/ImprimePedidos.h"

#include "documents/RelatedBrowse.h"
#include "shell/ProcedureWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "platform/rt/Picture.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace exits {

using data::CLIENTES;
using data::FILIAIS;
using data::MOVVENDA;
using data::PRODUTO;
using data::VENDAS;

namespace {

const QString exitsBrowseName = QStringLiteral("PesquisaVendas");
const QString roomCodeTip = QStringLiteral("Código numérico da filial");
// Bit 4, the place of Imprime in the rights template of the main list, counting Access as 0.
// Moving a label there means changing this as well.
constexpr unsigned exitsPrintRight = 1u << 4; // "Imprime"

win::BrowseColumn exitsColumn(files::DataFile &file, const char *header, const char *field,
                              const char *picture, int width,
                              Qt::Alignment alignment = Qt::AlignLeft)
{
    // The field is looked up by name in the given file, so the file must be the one the list reads
    // from.
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = file.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// The department's name of the row, read for it (blank when it is gone).
QString departmentName()
{
    // Called as a computed column, it takes the code from VENDAS's buffer, which must hold the row
    // being drawn. It overwrites CLIENTES's buffer; clearing after a failed read keeps a leftover
    // of the key from being taken for a department.
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = VENDAS.rec().CODIGOCLIENTE.value();
    if (!CLIENTES.get(cli.CHAVE_01))
        cli.clear();
    return cli.NOMECLIENTE.clipped();
}

// The counterpart for the item list: the key is the item's room and product code together, both
// from MOVVENDA's buffer. A product no longer on file gives a blank name, and PRODUTO's buffer is
// overwritten either way.
QString productName()
{
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = MOVVENDA.rec().CODIGOFILIAL.value();
    pro.CODIGOPRODUTO = MOVVENDA.rec().CODIGOPRODUTO.text();
    if (!PRODUTO.get(pro.CHAVE_01))
        pro.clear();
    return pro.NOMEPRODUTO.clipped();
}

// Insert starts at the highlighted stock room (the form primes the working one).
QCoro::Task<> exitForm()
{
    // Only an insert takes the room from the rooms list; for other requests the exit keeps the
    // room its own record holds.
    if (rt::Context::current().solicitacao == 1)
        VENDAS.rec().CODIGOFILIAL = FILIAIS.rec().CODIGOFILIAL.value();
    co_await CadastraVendas();
}

documents::RelatedBrowseDeclaration declareExitsBrowse()
{
    documents::RelatedBrowseDeclaration d;
    win::BrowseDeclaration &main = d.main;
    main.procedure = exitsBrowseName;
    main.enterMovesOn = true;
    main.title = QStringLiteral("Pesquisa SAÍDAS");
    main.file = &VENDAS;
    main.files = {&CLIENTES, &PRODUTO, &data::USUARIO};
    main.accessName = exitsBrowseName;
    // Bit numbers follow the order of the labels: Inclui is 1, Altera 2, Exclui 3 and Imprime 4,
    // which gives the values 2, 4, 8 and 16. The 27 bars bring the template to 32 places.
    main.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui|Imprime") + QString(27, u'|');
    main.insertRight = 1u << 1;
    main.changeRight = 1u << 2;
    main.deleteRight = 1u << 3;
    main.iniNumber = 11;
    main.selectButton = false;
    main.closeText = QStringLiteral("&Saída");
    main.form = exitForm;
    main.rows = 10;
    main.stripes = true;
    main.stripeColour = QColor(255, 255, 0);
    win::BrowseTab exits;
    exits.text = QStringLiteral("&Vendas");
    // The range is the room alone, and mainFollows below ties it to the highlighted record of the
    // rooms list.
    exits.key = VENDAS.layout().keyIndex(u"CHAVE_05");
    exits.rangeField = QStringLiteral("VEN:CODIGOFILIAL");
    exits.locator = win::LocatorKind::Entry;
    exits.entry = {
        QStringLiteral("?VEN:NUMERONOTAF"),      QStringLiteral("@n11."),
        QStringLiteral("Número da nota fiscal"), {},
        QStringLiteral("Nº do pedido:"),         QStringLiteral("Número da nota fiscal")};
    main.tabs = {exits};
    main.listStatus = QStringLiteral("Pesquisando Registros");
    win::BrowseColumn room = exitsColumn(VENDAS, "Trevolandime:", "CODIGOFILIAL", "@n03", 95);
    room.colours = [] { // the list's own colours, never the stripes
        win::CellColours c;
        c.background = QColor(Qt::white);
        return c;
    };
    win::BrowseColumn name;
    name.header = QStringLiteral("Nome:");
    name.computed = departmentName;
    name.picture = QStringLiteral("@s50"); // the department's name, shown in part
    name.width = 220;
    win::BrowseColumn cancelled =
        exitsColumn(VENDAS, "Cancelada:", "CANCELADA", "@s1", 75, Qt::AlignCenter);
    // Evaluated for each cell from VENDAS's buffer, so it depends on the row being loaded there.
    // Both branches set a background, which keeps the stripes out of this column.
    cancelled.colours = [] {
        win::CellColours c;
        c.background =
            VENDAS.rec().CANCELADA.clipped() == u"C" ? QColor(255, 0, 0) : QColor(Qt::white);
        return c;
    };
    main.columns = {
        room,
        exitsColumn(VENDAS, "Data:", "DATAEMISSAO", "@d06", 85, Qt::AlignCenter),
        exitsColumn(VENDAS, "Pedido:", "NUMERONOTAF", "@n_8", 70, Qt::AlignRight),
        exitsColumn(VENDAS, "Departamento:", "CODIGOCLIENTE", "@n06", 100, Qt::AlignRight),
        name,
        cancelled};
    // A row puts its whole key back into the buffer, the series the items follow with it
    // (blanked for the locators after every refresh).
    for (const char *field : {"SERIE", "NUMEROPEDIDO", "SERIEPEDIDO"}) {
        // The print needs two of these, NUMEROPEDIDO and SERIEPEDIDO, when it takes the
        // highlighted exit from the buffer.
        main.columns.push_back(exitsColumn(VENDAS, "", field, "", 0));
        main.columns.back().hidden = true;
    }
    d.mainFollows = {QStringLiteral("FIL:CODIGOFILIAL")};

    documents::RelatedListDeclaration items;
    items.list.procedure = exitsBrowseName;
    items.list.iniNumber = 11;
    items.list.file = &MOVVENDA;
    items.list.listName = QStringLiteral("List");
    items.list.listTip = QStringLiteral("Data do vencimento da conta");
    items.list.listStatus = items.list.listTip;
    items.list.rows = 5;
    items.list.stripes = true;
    items.list.stripeColour = QColor(255, 255, 189);
    win::BrowseTab byExit;
    byExit.key = MOVVENDA.layout().keyIndex(u"CHAVE_01");
    byExit.rangeField = QStringLiteral("MOVV:CODIGOFILIAL");
    // The key range narrows the items to the stock room only; department, number and series are
    // left to this filter. The series is compared in upper case on both sides, so a and A count as
    // the same one.
    byExit.filter = QStringLiteral(
        "MOVV:CodigoCliente = BRW15::Sort1:Reset:VEN:CODIGOCLIENTE AND MOVV:NUMERONOTAF = "
        "BRW15::Sort1:Reset:VEN:NUMERONOTAF AND UPPER(MOVV:Serie) = "
        "UPPER(BRW15::Sort1:Reset:VEN:SERIE)");
    items.list.tabs = {byExit};
    win::BrowseColumn product;
    product.header = QStringLiteral("Nome do Produto:");
    product.computed = productName;
    product.picture = QStringLiteral("@s50"); // the product's name, shown in part
    product.width = 282;
    items.list.columns = {
        exitsColumn(MOVVENDA, "Produto:", "CODIGOPRODUTO", "@s15", 100), product,
        exitsColumn(MOVVENDA, "Quantidade:", "QUANTIDADE", "@n-13..4", 90, Qt::AlignRight),
        exitsColumn(MOVVENDA, "Preço de Custo:", "PRECO", "@n-15.`2", 100, Qt::AlignRight),
        exitsColumn(MOVVENDA, "Valor Total:", "VALORTOTAL", "@n-15.`2", 100, Qt::AlignRight),
        // Read, not shown: the first-character locator works on the department.
        exitsColumn(MOVVENDA, "", "CODIGOCLIENTE", "@n06", 0)};
    // Counted from 0, this is the hidden CODIGOCLIENTE at the end of the columns above. A column
    // added before it shifts the index.
    items.keyColumn = 5;
    items.sheet = QStringLiteral("SHEET1");
    items.sheetTabs = {QStringLiteral("Itens")};
    // The declaration is copied here, so settings made on items after this line would not reach d.
    // The same goes for rooms further down.
    d.detail = items;
    // The room is the item list's range and the other three are the values its filter compares, so
    // a change in any of them means other items.
    d.detailFollows = {QStringLiteral("VEN:CODIGOFILIAL"), QStringLiteral("VEN:CODIGOCLIENTE"),
                       QStringLiteral("VEN:NUMERONOTAF"), QStringLiteral("VEN:SERIE")};
    // The same 15 stands in the BRW15 names of the item filter; change them together.
    d.detailNumber = 15;

    documents::RelatedListDeclaration rooms;
    rooms.list.procedure = exitsBrowseName;
    rooms.list.iniNumber = 11;
    rooms.list.file = &FILIAIS;
    rooms.list.listName = QStringLiteral("List:2");
    rooms.list.listTip = roomCodeTip;
    rooms.list.listStatus = roomCodeTip;
    rooms.list.rows = 5;
    rooms.list.alphabetTab = 0;
    rooms.list.digitTabs = true;
    rooms.list.letterSheet = QStringLiteral("LocatorSheet");
    win::BrowseTab byCode;
    byCode.key = FILIAIS.layout().keyIndex(u"CHAVE_01");
    byCode.locator = win::LocatorKind::Step;
    rooms.list.tabs = {byCode};
    rooms.list.columns = {exitsColumn(FILIAIS, "Trevolandime:", "CODIGOFILIAL", "@n03", 80),
                          exitsColumn(FILIAIS, "Nome:", "NOMEFILIAL", "@s20", 200)};
    rooms.sheet = QStringLiteral("SHEET2");
    rooms.sheetTabs = {QStringLiteral("Trevolandimes")};
    d.parent = rooms;
    d.arrowsMoveMainList = true;
    return d;
}

const documents::RelatedBrowseDeclaration &exitsBrowse()
{
    // Built on the first call, not at start-up, and the same object serves each later browse.
    static const documents::RelatedBrowseDeclaration d = declareExitsBrowse();
    return d;
}

// The layout (itself or one within it) that holds this widget.
QBoxLayout *rowHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    // Here indexOf finds only widgets placed directly in this layout, so nested layouts are
    // searched one by one below.
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && box->indexOf(widget) >= 0)
        return box;
    // An item that is a widget or a spacer has no layout and gives null, which the test at the top
    // turns into not found. Layouts set on child widgets are not entered, so callers start from
    // the layout of the widget's own parent.
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout *found = rowHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

// The exits browse with its order print (F11 and the "F11 Imprime  Pedido" button).
class ExitsBrowse : public documents::RelatedBrowse
{
public:
    ExitsBrowse() : RelatedBrowse(exitsBrowse()) { setAutoEntry(true); }

protected:
    void createControls(shell::ProcedureWindow &window) override
    {
        // The base comes first: it makes the panel and the entry fields that the code below looks
        // up by name.
        RelatedBrowse::createControls(window);
        // Only the series is remembered by the entry history.
        for (QLineEdit *entry : window.findChildren<QLineEdit *>())
            entry->setProperty("autoEntry", false);
        // Without the number field, or if no box layout holds it, neither extra field is made and
        // m_room stays null; listsRefreshed allows for that.
        if (auto *number = panel()->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF")))
            if (QBoxLayout *row = rowHolding(number->parentWidget()->layout(), number)) {
                // The highlighted exit's stock room before its number, never typed in.
                m_room = new QLineEdit(number->parentWidget());
                m_room->setObjectName(QStringLiteral("?VEN:CODIGOFILIAL"));
                m_room->setEnabled(false);
                m_room->setToolTip(roomCodeTip);
                m_room->setStatusTip(roomCodeTip);
                m_room->setProperty("autoEntry", false);
                m_room->setMaximumWidth(40);
                // The place of the number is asked for again after each insertion. If it stood at
                // 3, the room goes to 3 and moves it to 4, and the series then goes to 5, right
                // behind it.
                row->insertWidget(row->indexOf(number), m_room);
                auto *series = new QLineEdit(number->parentWidget());
                series->setObjectName(QStringLiteral("?VEN:Serie"));
                series->setMaxLength(2);
                series->setMaximumWidth(40);
                series->setToolTip(QStringLiteral("Série do pedido"));
                series->setStatusTip(series->toolTip());
                series->setProperty("autoEntryValues", 6);
                row->insertWidget(row->indexOf(number) + 1, series);
            }
        m_print = new QPushButton(panel());
        m_print->setObjectName(QStringLiteral("?Imprime"));
        setButton(m_print, QStringLiteral("F11 Imprime  Pedido"),
                  QStringLiteral("Imprime o pedido da saída iluminada"),
                  QStringLiteral("Pedido.ico"));
        m_print->setAutoDefault(false);
        // The print button goes just before the close button. If that one is not found, the button
        // still exists on the panel but is in no row.
        if (auto *close = panel()->findChild<QPushButton *>(QStringLiteral("?Close")))
            if (QBoxLayout *row = rowHolding(close->parentWidget()->layout(), close))
                row->insertWidget(row->indexOf(close), m_print);
        window.on(m_print, &QPushButton::clicked, [this]() { return print(); });
        auto *key = new QShortcut(QKeySequence(Qt::Key_F11), &window);
        // F11 works while the window or one of its children has the focus. It does not pass
        // through the button, so a disabled button does not stop it; print() therefore checks the
        // rights itself.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(key, &QShortcut::activated, &window,
                         [this, &window] { window.run([this]() { return print(); }); });
    }
    QCoro::Task<> windowShown() override
    {
        co_await RelatedBrowse::windowShown();
        // The keyboard starts on the number (the stock room before it is never typed).
        if (auto *number = panel()->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF"));
            number && number->isEnabled())
            number->setFocus(Qt::OtherFocusReason);
    }
    void closing() override
    {
        // The answer is set after the base has done its closing, so that it is the last one given
        // here.
        RelatedBrowse::closing();
        if (m_printed)
            setResponse(1);
    }
    void gainedFocus() override
    {
        RelatedBrowse::gainedFocus();
        // The rights are asked for again each time the focus returns. The button is null until
        // createControls has made it.
        if (m_print)
            m_print->setEnabled(mayPrint());
    }

    // The number and series locators start afresh after every full refresh.
    void listsRefreshed() override
    {
        // The room is shown from the buffer, then number and series are blanked in that same
        // buffer. From here on VENDAS no longer describes the highlighted exit in full, which is
        // why print() has to read it again.
        if (m_room)
            m_room->setText(
                rt::Picture::parse(u"@n03").format(qint64(VENDAS.rec().CODIGOFILIAL.value())));
        VENDAS.rec().NUMERONOTAF = 0u;
        VENDAS.rec().SERIE = QString();
        if (auto *number = panel()->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF")))
            number->setText(QStringLiteral("0"));
        if (auto *series = panel()->findChild<QLineEdit *>(QStringLiteral("?VEN:Serie")))
            series->clear();
    }

private:
    bool mayPrint() const
    {
        return win::BrowseServices::instance().rights(exitsBrowseName) & exitsPrintRight;
    }

    // The highlighted exit's order; the browse closes with answer 1 after it, unless the
    // printer refused it.
    QCoro::Task<> print()
    {
        win::BrowsePanel *browse = panel();
        // The order of the tests counts: the panel must exist before its model is asked, and the
        // re-read comes last, when there is a row to read. It reloads VENDAS's buffer, on which
        // all the lines below rely.
        if (m_printing || !browse || !mayPrint() || browse->model().rowCount() == 0 ||
            !browse->model().regetHighlighted())
            co_return;
        const auto &ven = VENDAS.rec();
        if (ven.NUMEROPEDIDO == 0u)
            co_return;
        // Set only after the last early return, so none of them can leave it on. While the report
        // is awaited the event loop keeps running, and a second click or F11 would otherwise start
        // another print.
        m_printing = true;
        // Has to precede ImprimePedidos, which decides on the preview and the second copy before
        // it awaits anything.
        readExitOrderOptions();
        // Copies, because ven refers to the shared buffer and the report writes its own key into
        // it and reads through the same file.
        const qint32 room = ven.CODIGOFILIAL;
        const qint32 number = static_cast<qint32>(ven.NUMEROPEDIDO.value());
        const QString series = ven.SERIEPEDIDO.text().leftJustified(32, u' ');
        const qint64 position = VENDAS.pointer();
        const bool printed = co_await ImprimePedidos(room, number, series);
        // The position is put back before the result is looked at, so the browse finds VENDAS
        // where it left it after a refusal too.
        VENDAS.getPosition(position);
        m_printing = false;
        if (!printed)
            co_return; // the browse stays for another try once the printer is there
        // Must be set before close(), since closing() reads it to give the answer.
        m_printed = true;
        close();
    }

    QPushButton *m_print = nullptr;
    QLineEdit *m_room = nullptr;
    bool m_printing = false;
    bool m_printed = false;
};

QCoro::Task<> PesquisaVendas()
{
    // The browse lives in this coroutine's frame, so it outlasts the awaited run and the callbacks
    // that hold its address while the window is open.
    ExitsBrowse browse;
    co_await browse.run();
}

} // namespace exits
