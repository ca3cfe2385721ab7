/*
 * Fills WORK_6 with grid cells, one record for each uncancelled item of the VENDAS or COMPRAS
 * documents that match the filter window's selection. An entry point passes its kind to buildGrid,
 * which runs the window and goes on only when the answer is 1. fillGridWork then turns the kind's
 * table entry into a process declaration whose callbacks build the index, set up the view and
 * handle one document at a time. The callbacks work through the global file records, so a document
 * must be current before its names and items are read. Name lookups are remembered for the length
 * of one run.
 */
#include "grids/GridBuilders.h"

#include "grids/GridCells.h"
#include "grids/GridFilters.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/RunProcess.h"
#include "shell/run/SelectionWindow.h"

#include "data/DocumentItems.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_6.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"

#include <map>
#include <memory>

namespace grids {

using namespace data;
using files::expr::Value;
using Step = shell::run::ProcessDeclaration::Step;

namespace {

// One grid's builder as data.
struct GridMember
{
    GridKind kind;
    const char *procedure;
    bool purchases;               // COMPRAS / MOVENTRA, else VENDAS / MOVVENDA
    const files::Key &(*index)(); // of the documents, built at run time
    // Serves twice: the index is built from this text and the view is ordered by it, so the two
    // can't drift apart.
    const char *components;
    // At most 3, the number of values gridProcess prepares; a larger number would pad the start
    // with default values.
    int startValues; // the index's components the read starts from
    // Handed to gridRowText with the product name and the second name to form the row's text.
    QChar separator;
    const char *filter;
};

// The table keeps the function's address, so the record is reached only when the pass builds its
// index.
const files::Key &runTimeIndex()
{
    return VENDAS.rec().INDICERUNTIME;
}

const files::Key &purchaseIndex()
{
    return COMPRAS.rec().INDICE_02;
}

// Entries must stand in the order of GridKind's values, counted from 0, because memberOf uses the
// kind as the subscript. The filters differ in what they do with the last numbers: Consumidor
// matches Numero3 and Numero4 exactly, Departamento matches Numero3 alone, Produto uses neither,
// and Compras takes them as the two ends of a supplier range.
const GridMember gridMembers[] = {
    {GridKind::Consumidor, "GeraGradeSaidasConsumidor", false, runTimeIndex,
     "+VEN:CODIGOFILIAL,+VEN:DATAMOVIMENTO,+VEN:CODIGOCLIENTE", 3, u'^',
     "VEN:CODIGOFILIAL = Numero1 AND VEN:DATAMOVIMENTO >= Data1 AND VEN:DATAMOVIMENTO <= Data2 "
     "AND VEN:Cancelada = '' AND VEN:CODIGOCLIENTE = Numero3 AND VEN:CODIGOVENDED = Numero4"},
    {GridKind::Departamento, "GeraGradeSaidasDepartamento", false, runTimeIndex,
     "+VEN:CODIGOFILIAL,+VEN:DATAMOVIMENTO,+VEN:CODIGOCLIENTE", 3, u'^',
     "VEN:CODIGOFILIAL = Numero1 AND VEN:DATAMOVIMENTO >= Data1 AND VEN:DATAMOVIMENTO <= Data2 "
     "AND VEN:Cancelada = '' AND VEN:CODIGOCLIENTE = Numero3"},
    {GridKind::Produto, "GeraGradeSaidasProduto", false, runTimeIndex,
     "+VEN:CODIGOFILIAL,+VEN:DATAMOVIMENTO", 2, u'-',
     "VEN:CODIGOFILIAL = Numero1 AND VEN:DATAMOVIMENTO >= Data1 AND VEN:DATAMOVIMENTO <= Data2 "
     "AND VEN:Cancelada = ''"},
    {GridKind::Compras, "GeraGradeCompras", true, purchaseIndex,
     "+COM:CODIGOFILIAL,+COM:DATAMOVIMENTO,+COM:FORNECE", 3, u'-',
     "COM:CODIGOFILIAL = Numero1 AND COM:DATAMOVIMENTO >= Data1 AND COM:DATAMOVIMENTO <= Data2 "
     "AND COM:Cancelada = '' AND COM:FORNECE >= Numero3 AND COM:FORNECE <= Numero4"},
};

// No range check: a kind without an entry would read past the table.
const GridMember &memberOf(GridKind kind)
{
    return gridMembers[int(kind)];
}

files::DataFile &documentsOf(const GridMember &m)
{
    return m.purchases ? static_cast<files::DataFile &>(COMPRAS)
                       : static_cast<files::DataFile &>(VENDAS);
}

// In the order the builders open them; the work file last.
std::vector<files::DataFile *> filesOf(const GridMember &m)
{
    // Compras leaves the switch and takes the list after it, and so would a new kind without a
    // case of its own.
    switch (m.kind) {
    case GridKind::Consumidor:
        return {&HISTORIC, &MOVVENDA, &PRODUTO, &VENDAS, &WORK_6};
    case GridKind::Departamento:
    case GridKind::Produto:
        return {&CLIENTES, &MOVVENDA, &PRODUTO, &VENDAS, &WORK_6};
    case GridKind::Compras:
        break;
    }
    return {&COMPRAS, &FORNECE, &MOVENTRA, &PRODUTO, &WORK_6};
}

// Product names read during one run, by stock room and code as the key compares them:
// a stock room has far fewer products than items, so each is read once.
class ProductNames
{
public:
    // Moves the PRODUTO record only on the first request for a pair. After a remembered answer the
    // record still holds some earlier product, so callers should use the returned text and not the
    // record.
    QString of(uint32_t room, const QString &code)
    {
        const auto key = std::make_pair(room, code);
        if (const auto known = m_names.find(key); known != m_names.end())
            return known->second;
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = room;
        pro.CODIGOPRODUTO = code;
        // A product that isn't found leaves a cleared record, and its name is remembered like any
        // other, so a missing product is looked up once too.
        if (!PRODUTO.get(pro.CHAVE_01))
            pro.clear();
        return m_names.emplace(key, pro.NOMEPRODUTO.text()).first->second;
    }

private:
    std::map<std::pair<uint32_t, QString>, QString> m_names;
};

// The second name of the row: the document's consumer, department or supplier; blank
// when it is gone.
QString secondName(GridKind kind)
{
    // Reads the current document's record, so the result depends on which document the pass stands
    // on. For Compras this record is not used; the supplier code comes from COMPRAS.
    const auto &ven = VENDAS.rec();
    switch (kind) {
    case GridKind::Consumidor: {
        auto &his = HISTORIC.rec();
        // The document's CODIGOCLIENTE serves as the group and CODIGOVENDED as the code within it;
        // both are needed to find the name.
        his.GRUPOHISTORICO = ven.CODIGOCLIENTE.value();
        his.CODIGOHISTORICO = ven.CODIGOVENDED.value();
        if (!HISTORIC.get(his.CHAVE_01))
            his.clear();
        return his.NOMEHISTORICO.text();
    }
    case GridKind::Departamento:
    case GridKind::Produto: {
        auto &cli = CLIENTES.rec();
        cli.CODIGOCLIENTE = ven.CODIGOCLIENTE.value();
        if (!CLIENTES.get(cli.CHAVE_01))
            cli.clear();
        return cli.NOMECLIENTE.text();
    }
    case GridKind::Compras:
        break;
    }
    auto &forne = FORNECE.rec();
    forne.CODIGOFORNE = COMPRAS.rec().FORNECE.value();
    if (!FORNECE.get(forne.CHAVE_01))
        forne.clear();
    return forne.NOMEFORNE.text();
}

// Second names read during one run, by the codes the document finds them with: a run's
// documents name far fewer departments, consumers or suppliers than there are documents.
class SecondNames
{
public:
    QString of(GridKind kind)
    {
        const auto key = keyOf(kind);
        if (const auto known = m_names.find(key); known != m_names.end())
            return known->second;
        return m_names.emplace(key, secondName(kind)).first->second;
    }

private:
    // Must use the same document fields as the lookup in secondName. If that lookup gained a field
    // that is missing here, documents differing only in it would share the first one's name.
    static std::pair<qint64, qint64> keyOf(GridKind kind)
    {
        const auto &ven = VENDAS.rec();
        switch (kind) {
        case GridKind::Consumidor:
            return {ven.CODIGOCLIENTE.value(), ven.CODIGOVENDED.value()};
        case GridKind::Departamento:
        case GridKind::Produto:
            return {ven.CODIGOCLIENTE.value(), 0};
        case GridKind::Compras:
            break;
        }
        return {COMPRAS.rec().FORNECE.value(), 0};
    }

    // The kind is not part of the key, so one object may serve only one kind. Client 12 under
    // Departamento and supplier 12 under Compras both give (12, 0), and the second would get the
    // first one's name.
    std::map<std::pair<qint64, qint64>, QString> m_names;
};

// What one run reads once.
struct RunNames
{
    ProductNames products;
    SecondNames seconds;
};

// One cell of the grid.
bool addCell(int32_t date, const QString &row, const rt::Decimal &quantity)
{
    // Clearing first keeps values of the previous cell out of the fields not set here. Nothing is
    // summed at this point: two items of the same product and date are added as two records.
    auto &wk = WORK_6.rec();
    wk.clear();
    wk.NOMEGRUPO = gridColumnKey(date);
    wk.NOMEPRODUTO = row;
    wk.PRECOVENDA = quantity; // two places, rounded half away from zero
    return WORK_6.add();
}

// Handles the current VENDAS document. The second name depends on the document alone, so it is
// fetched once before the items; the seek must come before the loop, which loads one item after
// another into the MOVVENDA record.
Step exitItems(const GridMember &m, RunNames &names)
{
    const auto &ven = VENDAS.rec();
    const auto &movv = MOVVENDA.rec();
    const QString second = names.seconds.of(m.kind);
    data::seekItemsOf(ven);
    while (data::nextItemOf(ven)) {
        // The documents' filter tests only the document's own mark, so items cancelled singly are
        // dropped here.
        if (!movv.CANCELADA.clipped().isEmpty())
            continue;
        const QString row = gridRowText(names.products.of(movv.CODIGOFILIAL, movv.CODIGOPRODUTO),
                                        m.separator, second);
        // A failed add ends the document at once; its remaining items are not read, and the cells
        // already added are not taken back here.
        if (!addCell(ven.DATAMOVIMENTO, row, movv.QUANTIDADE))
            return Step::AddFailed;
    }
    return Step::Next;
}

// The same walk as exitItems, over COMPRAS and its MOVENTRA items.
Step purchaseItems(const GridMember &m, RunNames &names)
{
    const auto &com = COMPRAS.rec();
    const auto &move = MOVENTRA.rec();
    const QString second = names.seconds.of(m.kind);
    data::seekItemsOf(com);
    while (data::nextItemOf(com)) {
        if (!move.CANCELADA.clipped().isEmpty())
            continue;
        const QString row = gridRowText(names.products.of(move.CODIGOFILIAL, move.CODIGOPRODUTO),
                                        m.separator, second);
        if (!addCell(com.DATAMOVIMENTO, row, move.QUANTIDADE))
            return Step::AddFailed;
    }
    return Step::Next;
}

// The pass over the documents, with the selection as the filter window's OK left it.
shell::run::ProcessDeclaration gridProcess(const GridMember &m, const shell::SelectionCopy &ranges)
{
    files::DataFile &documents = documentsOf(m);
    shell::run::ProcessDeclaration d;
    d.name = QString::fromLatin1(m.procedure);
    d.userText = QStringLiteral("Gerando Arquivo de Trabalho...");
    d.files = filesOf(m);
    d.primary = &documents;
    d.workFiles = {&WORK_6};
    // A slice's cells go in one transaction of the work file's.
    d.sliceFiles = {&WORK_6};
    d.fileLabel = documents.label();
    d.indexText = QStringLiteral("Pode levar alguns minutos.");
    // An empty text means success; otherwise the file error's text is returned. Capturing the
    // entry by reference is sound because it lives in the static table.
    d.buildIndex = [&documents, &m]() -> QString {
        if (documents.buildIndex(m.index(), QString::fromLatin1(m.components)))
            return {};
        return files::error();
    };
    d.view = [&m, ranges](files::View &view) {
        view.setOrder(QString::fromLatin1(m.components)); // the order of the index built above
        // The values follow the index's components: branch, first date, then 0, which sorts before
        // any positive client or supplier code. With branch 2 and three start values the read
        // begins at (2, Data1, 0); Produto's index has two components, so the resize cuts it to
        // (2, Data1).
        std::vector<Value> start = {Value::number(ranges.Numero1), Value::number(ranges.Data1),
                                    Value::number(0)};
        start.resize(size_t(m.startValues));
        view.setStart(std::move(start));
        view.setFilter(QString::fromLatin1(m.filter));
    };
    // The name stores are created once with the declaration and shared by copies of this callback,
    // so they last across documents but start empty for the next run.
    d.row = [&m, names = std::make_shared<RunNames>()] {
        return m.purchases ? purchaseItems(m, *names) : exitItems(m, *names);
    };
    return d;
}

} // namespace

// Any answer other than 1 ends here, before the process is even declared.
QCoro::Task<> buildGrid(GridKind kind)
{
    co_await shell::runSelection(gridFilter(kind));
    if (rt::Context::current().resposta != 1)
        co_return;
    co_await fillGridWork(kind);
}

// Shows no filter window, so it works with whatever selection is current when it is called.
QCoro::Task<> fillGridWork(GridKind kind)
{
    // The start values come from this copy while the filter text names the selection's fields, so
    // both must see the same values. Don't put a co_await between this line and runProcess, where
    // the selection could change.
    const shell::SelectionCopy ranges; // the runner binds its own copy at the same moment
    const shell::run::ProcessDeclaration process = gridProcess(memberOf(kind), ranges);
    co_await shell::run::runProcess(process);
}

// The entry points take no arguments and differ only in the kind they pass on.
QCoro::Task<> GeraGradeSaidasConsumidor()
{
    co_await buildGrid(GridKind::Consumidor);
}

QCoro::Task<> GeraGradeSaidasDepartamento()
{
    co_await buildGrid(GridKind::Departamento);
}

QCoro::Task<> GeraGradeSaidasProduto()
{
    co_await buildGrid(GridKind::Produto);
}

QCoro::Task<> GeraGradeCompras()
{
    co_await buildGrid(GridKind::Compras);
}

} // namespace grids
