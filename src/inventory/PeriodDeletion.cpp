/*
 * Deletes the purchases, exits and stock adjustments of a range of stock rooms and days. The
 * selection window runs the three deletions in turn, and they take their limits from the shared
 * SelectionRanges globals. Each deletion describes its file in a static kind and passes it to one
 * common routine, which builds an index for the run, reads the range through it and has a hook
 * write openings for later days before a record goes. A cancel comes back as 2 in the context's
 * resposta.
 */
#include "inventory/PeriodDeletion.h"

#include "inventory/DeletedMovementDays.h"
#include "inventory/RoomCascadeProcess.h"
#include "inventory/RoomRangeEntries.h"
#include "shell/run/RangeEntries.h"

#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

namespace inventory {

namespace {

// One deletion: its file, run-time index, filter and texts.
struct PeriodDeletionKind
{
    files::DataFile &file;
    // A function, because the kinds are static and filled once: a stored reference would stay tied
    // to the record current at that first call.
    const files::Key &(*index)(); // of this context's record
    const char *name;
    const char *userText;
    const char *order;
    const char *filter;
    const char *label;
    bool (*keepDaysAfter)(const DeletedPeriod &period, QString &file);
};

// Holds the kind by reference while suspended, so it must outlive the run, as the callers' static
// ones do.
QCoro::Task<> deletePeriod(const PeriodDeletionKind &kind)
{
    RoomCascadeProcess process(kind.file, QString::fromLatin1(kind.name),
                               QString::fromUtf8(kind.userText), QString::fromLatin1(kind.label));
    shell::run::ProcessDeclaration &d = process.declaration();
    // The days after the period keep their start: the openings go with each record.
    d.files.push_back(&data::ABERTURA);
    d.files.push_back(&data::POSESTOK);
    d.files.push_back(&data::PRODUTO);
    // Copied once, so that every record's openings are worked out against the same two days. With
    // a period of days 100 to 130, a purchase moved on day 110 needs an opening on day 131; one
    // issued on day 130 but moved on day 132 needs them on days 132 and 133.
    const DeletedPeriod period{shell::SelectionRanges::Data1, shell::SelectionRanges::Data2};
    const auto keep = kind.keepDaysAfter;
    process.beforeDelete = [keep, period](QString &file) { return keep(period, file); };
    const auto index = kind.index;
    files::DataFile *file = &kind.file;
    const QString order = QString::fromLatin1(kind.order);
    // An empty text means the index was built; otherwise the text is the error.
    d.buildIndex = [file, index, order]() -> QString {
        if (file->buildIndex(index(), order))
            return {};
        return files::error();
    };
    const QString filter = QString::fromLatin1(kind.filter);
    d.view = [order, filter](files::View &view) {
        using files::expr::Value;
        view.setOrder(order); // the order of the index just built
        // Only where reading begins: with rooms 1 to 3 from day 100, room 2's day 50 still comes
        // later in the index, and the filter alone keeps it out.
        view.setStart({Value::number(shell::SelectionRanges::Numero1),
                       Value::number(shell::SelectionRanges::Data1)});
        view.setFilter(filter);
    };
    co_await process.run();
}

// Every deletion shares this answer, so it is read straight after each one, before the next can
// change it.
bool periodDeletionCancelled()
{
    return rt::Context::current().resposta == 2;
}

const shell::SelectionDeclaration &periodDeletionSelection()
{
    static const shell::SelectionDeclaration declaration = [] {
        using shell::SelectionRanges;
        shell::SelectionDeclaration d =
            roomSelection("ExclusaoEstoque", "Seleção do Período a Excluir");
        d.rightsTemplate = QStringLiteral("Access") + QString(31, u'|');
        d.helpButton = QStringLiteral("?Ajuda");
        d.entries = {
            shell::roomRangeEntry("?Numero1", "Trevolandime, de:", "Limite menor",
                                  SelectionRanges::Numero1, "?LookupButton", "?LOC:FILIAL_1"),
            shell::roomRangeEntry("?Numero2", "Até:", "Limite superior", SelectionRanges::Numero2,
                                  "?LookupButton:2", "?LOC:FILIAL_2"),
            shell::dateRangeEntry("?Data1", "Data, de:", SelectionRanges::Data1),
            shell::dateRangeEntry("?Data2", "Até:", SelectionRanges::Data2)};
        d.runs = {deletePeriodMovements};
        return d;
    }();
    return declaration;
}

} // namespace

// Chosen by issue date, while the openings go by movement date. Cancelled purchases go too, as the
// filter does not test CANCELADA.
QCoro::Task<> ExcluiComprasPeriodo()
{
    static const PeriodDeletionKind kind{
        data::COMPRAS,
        []() -> const files::Key & { return data::COMPRAS.rec().INDICE_01; },
        "ExcluiComprasPeriodo",
        "Excluindo COMPRAS. Aguarde...",
        "+COM:CODIGOFILIAL,+COM:DATAEMISSAO",
        "COM:CODIGOFILIAL >= Numero1 AND COM:CODIGOFILIAL <= Numero2 AND COM:DATAEMISSAO >= "
        "Data1 AND COM:DATAEMISSAO <= Data2",
        "MOVENTRA",
        keepDaysAfterPurchase};
    co_await deletePeriod(kind);
}

QCoro::Task<> ExcluiSaidasPeriodo()
{
    static const PeriodDeletionKind kind{
        data::VENDAS,
        []() -> const files::Key & { return data::VENDAS.rec().INDICE_01; },
        "ExcluiSaidasPeriodo",
        "Excluindo SAÍDAS. Aguarde...",
        "+VEN:CODIGOFILIAL,+VEN:DATAEMISSAO",
        "VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2 AND VEN:DATAEMISSAO >= "
        "Data1 AND VEN:DATAEMISSAO <= Data2",
        "VENDAS",
        keepDaysAfterExit};
    co_await deletePeriod(kind);
}

// Filter and openings use the same date here, so no adjustment falls after the period and only the
// day after its end can need an opening.
QCoro::Task<> ExcluiAcertosPeriodo()
{
    static const PeriodDeletionKind kind{
        data::ACERTBAL,
        []() -> const files::Key & { return data::ACERTBAL.rec().INDICE_01; },
        "ExcluiAcertosPeriodo",
        "Excluindo ACERTOS de BALANÇO. Aguarde...",
        "+ACE:CODIGOFILIAL,+ACE:DATAMOVIMENTO",
        "ACE:CODIGOFILIAL >= Numero1 AND ACE:CODIGOFILIAL <= Numero2 AND ACE:DATAMOVIMENTO >= "
        "Data1 AND ACE:DATAMOVIMENTO <= Data2",
        "ACERTBAL",
        keepDaysAfterAdjustment};
    co_await deletePeriod(kind);
}

// The rooms are checked once, before anything is deleted. Stopping at a later deletion does not
// bring back what the earlier ones removed.
QCoro::Task<> deletePeriodMovements()
{
    const QString busy =
        roomsUnderRebuild(shell::SelectionRanges::Numero1, shell::SelectionRanges::Numero2);
    if (!busy.isEmpty()) {
        co_await win::message(busy);
        co_return;
    }
    co_await ExcluiComprasPeriodo();
    if (periodDeletionCancelled())
        co_return; // the user stopped the clearing-out: exits and adjustments stay
    co_await ExcluiSaidasPeriodo();
    if (periodDeletionCancelled())
        co_return;
    co_await ExcluiAcertosPeriodo();
}

QCoro::Task<> ExclusaoEstoque()
{
    co_await shell::runSelection(periodDeletionSelection());
}

} // namespace inventory
