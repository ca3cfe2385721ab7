#include "inventory/CatalogueCopy.h"

#include "inventory/RoomCascadeProcess.h"
#include "inventory/RoomRangeEntries.h"
#include "shell/run/RangeEntries.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/RunProcess.h"
#include "shell/run/SelectionWindow.h"
#include "stock/Carry.h"
#include "stock/OpeningPosition.h"
#include "stock/RebuildLock.h"

#include <memory>

namespace inventory {

namespace {

const QString catalogueCopyFilterSource = QStringLiteral("PRO:CODIGOFILIAL = Numero1");
const QString catalogueCopyFilterTarget = QStringLiteral("PRO:CODIGOFILIAL = Numero2");

// Starts the view at the room's first product in the order of PRO:CHAVE_01.
void catalogueRoomView(files::View &view, int32_t room, const QString &filter)
{
    using files::expr::Value;
    view.setOrder(data::PRODUTO.rec().CHAVE_01.index());
    view.setStart({Value::number(room)});
    view.setFilter(filter);
}

// The copies all go to the room the run started with, each with its stock as the
// opening of the day: the day's later movements start from it, and a rebuild keeps it.
// The opening is valued at the source's latest position, the average its movements give.
// A rebuild of the target room that began on another station since the run was chosen
// stops the copy before the slice writes: `refused` tells the message.
shell::run::ProcessDeclaration::Step copyProductRow(uint32_t target, int32_t day, bool &refused)
{
    using Step = shell::run::ProcessDeclaration::Step;
    auto &pro = data::PRODUTO.rec();
    const auto source = pro.CODIGOFILIAL.value();
    std::optional<rt::Decimal> average;
    if (const auto latest = stock::positionAtOrBefore(source, pro.CODIGOPRODUTO.clipped()))
        average = latest->end.average;
    pro.CODIGOFILIAL = target;
    refused = stock::openingRefused(day);
    const bool added = !refused && data::PRODUTO.add() && stock::writeOpening(day, average);
    pro.CODIGOFILIAL = source;
    return added ? Step::Next : Step::RowFailed;
}

QString catalogueCopyRefusal()
{
    const int32_t source = shell::SelectionRanges::Numero1;
    const int32_t target = shell::SelectionRanges::Numero2;
    if (source == 0 || target == 0)
        return QStringLiteral("Informe o Trevolandime de origem e o de destino.");
    if (source == target)
        return QStringLiteral("O Trevolandime de destino deve ser diferente do de origem.");
    QString busy = roomsUnderRebuild(source, source);
    if (busy.isEmpty())
        busy = roomsUnderRebuild(target, target);
    return busy;
}

const shell::SelectionDeclaration &catalogueCopySelection()
{
    static const shell::SelectionDeclaration declaration = [] {
        using shell::SelectionRanges;
        shell::SelectionDeclaration d =
            roomSelection("Copia_PRODUTOS", "Copia o Cadastro de Produtos para outro Trevolandime");
        d.guarded = false;
        d.helpButton = QStringLiteral("?Help");
        d.notes = {
            {QStringLiteral("?PROMPT3"),
             QStringLiteral(
                 "ATENÇÃO: Esta rotina irá transportar todos os produtos de um Trevolandime para "
                 "outro Trevolandime, mas mantendo esses produtos no Trevolandime origem. Os "
                 "produtos do Trevolandime destino serão EXCLUIDOS antes da transferência."),
             true},
            {QStringLiteral("?PROMPT4"),
             QStringLiteral("*** FAÇA BACKUP ANTES DE PROCESSAR ESTA ROTINA ***"), true, 1}};
        d.entries = {
            shell::roomRangeEntry("?Numero1", "Do Trevolandime:", "Limite menor",
                                  SelectionRanges::Numero1, "?CallLookup", "?NOMEFILIAL_1"),
            shell::roomRangeEntry("?Numero2", "Para o Trevolandime:", "Limite menor",
                                  SelectionRanges::Numero2, "?CallLookup:2", "?NOMEFILIAL_2")};
        for (shell::SelectionEntry &entry : d.entries)
            entry.field.picture = QStringLiteral("@n04");
        d.runs = {copyCatalogue};
        return d;
    }();
    return declaration;
}

} // namespace

QCoro::Task<> ExcluiProdutosDestino()
{
    RoomCascadeProcess process(data::PRODUTO, QStringLiteral("ExcluiProdutosDestino"),
                               QStringLiteral("Excluindo PRODUTOS. Aguarde..."),
                               QStringLiteral("PRODUTO"));
    process.declaration().view = [](files::View &view) {
        catalogueRoomView(view, shell::SelectionRanges::Numero2, catalogueCopyFilterTarget);
    };
    co_await process.run();
}

QCoro::Task<> TransfereProdutos()
{
    shell::run::ProcessDeclaration d;
    d.name = QStringLiteral("TransfereProdutos");
    d.userText = QStringLiteral("Transferindo PRODUTOS. Aguarde...");
    d.fileLabel = QStringLiteral("PRODUTO");
    d.primary = &data::PRODUTO;
    d.files = {&data::PRODUTO, &data::POSESTOK, &data::ABERTURA};
    // Plain adds: a slice's copies and their audit entries in one transaction, slices
    // back to back, instead of a commit a product.
    d.sliceFiles = {&data::PRODUTO, &data::POSESTOK, &data::ABERTURA};
    d.sliceMillis = 50;
    d.tickInterval = 1;
    const auto target = uint32_t(shell::SelectionRanges::Numero2);
    d.view = [](files::View &view) {
        catalogueRoomView(view, shell::SelectionRanges::Numero1, catalogueCopyFilterSource);
    };
    auto refused = std::make_shared<bool>(false);
    d.row = [target, day = rt::today(), refused] { return copyProductRow(target, day, *refused); };
    d.failureText = [refused] {
        return *refused ? stock::RebuildLock::busyMessage()
                        : QStringLiteral("Inclusão interrompida por erro: ") + files::error();
    };
    co_await shell::run::runProcess(d);
}

QCoro::Task<> copyCatalogue()
{
    const QString refusal = catalogueCopyRefusal();
    if (!refusal.isEmpty()) {
        co_await win::message(refusal);
        co_return;
    }
    co_await ExcluiProdutosDestino();
    if (rt::Context::current().resposta == 2) {
        // Copying onto a partly emptied catalogue would mix the two rooms' products.
        co_await win::message(QStringLiteral(
            "Cópia interrompida: os produtos do destino não foram todos excluídos."));
        co_return;
    }
    // After a failed product the copy still runs: a target product still there refuses
    // its copy by key and stops the copy there.
    co_await TransfereProdutos();
}

QCoro::Task<> Copia_PRODUTOS()
{
    co_await shell::runSelection(catalogueCopySelection());
}

} // namespace inventory
