#include "purchases/NfeImport.h"

#include "data/files/ABERTURA.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/BusyText.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"
#include "purchases/NfeMessages.h"
#include "purchases/NfeReader.h"
#include "stock/CalculaEstoque.h"
#include "stock/Carry.h"
#include "stock/OpeningNotice.h"
#include "stock/PostingRun.h"
#include "stock/PurchasePrices.h"
#include "stock/RebuildLock.h"

#include <optional>

namespace purchases {

namespace {

using namespace data;

constexpr int lockTimeoutSeconds = 2;

// The first step that stops a file: its result, with the transaction then rolled back.
using Stop = std::optional<NfeImportResult>;

NfeImportResult stopped(NfeImportResult::Outcome outcome, const QString &message)
{
    NfeImportResult result;
    result.outcome = outcome;
    result.message = message;
    return result;
}

// The item's unit price as MOVE:PRECOCUSTO holds it: four places, half away from zero.
rt::Decimal storedPrice(const NfeItem &item)
{
    return item.unitPrice.rounded(4);
}

class InvoiceWriter
{
public:
    InvoiceWriter(const QString &file, int stockRoom) : m_file(file), m_stockRoom(stockRoom) {}

    Stop write(const NfeInvoice &nfe, const NfeImport::Progress &progress)
    {
        quint32 supplier = 0;
        if (Stop stop = obtainSupplier(nfe.issuer, supplier))
            return stop;
        if (Stop stop = addHeader(nfe, supplier))
            return stop;
        if (progress)
            progress(NfeImport::Stage::Items);
        for (const NfeItem &item : nfe.items)
            if (Stop stop = addItem(nfe, supplier, item))
                return stop;
        return postingDate(nfe);
    }

    const QStringList &notes() const { return m_notes; }

private:
    Stop writeFailed(const char *operation) const
    {
        return stopped(
            NfeImportResult::WriteFailed,
            NfeMessages::writeFailure(m_file, QString::fromUtf8(operation), files::error()));
    }

    Stop refused(const QString &reason, NfePlace where = {}) const
    {
        return stopped(NfeImportResult::Refused,
                       NfeMessages::refusal(m_file, NfeRefusal{reason, where, false}));
    }

    // A supplier found by its tax number is never changed.
    Stop obtainSupplier(const NfeIssuer &issuer, quint32 &code)
    {
        auto &forn = FORNECE.rec();
        forn.clear();
        forn.CPFCGC = issuer.taxNumber;
        if (FORNECE.get(forn.CHAVE_03)) {
            code = forn.CODIGOFORNE;
            return std::nullopt;
        }
        forn.clear();
        FORNECE.setKeyOrder(forn.CHAVE_01);
        code = FORNECE.previous() ? quint32(forn.CODIGOFORNE) + 1 : 1;

        forn.clear();
        forn.CODIGOFORNE = code;
        forn.CPFCGC = issuer.taxNumber;
        forn.NOMEFORNE = issuer.name;
        forn.ENDERECOR = issuer.address;
        forn.BAIRROR = issuer.district;
        forn.CIDADER = issuer.city;
        forn.ESTADOR = issuer.state;
        forn.CEP_R = issuer.postalCode;
        forn.TELEFONES = issuer.phone;
        forn.INSCRICAOE = issuer.stateRegistration;
        if (!FORNECE.add())
            return writeFailed("Erro incluindo Fornecedor: ");
        return std::nullopt;
    }

    Stop addHeader(const NfeInvoice &nfe, quint32 supplier)
    {
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = m_stockRoom;
        com.FORNECE = supplier;
        com.NUMERONOTAF = nfe.number;
        com.SERIE = nfe.series;
        if (COMPRAS.get(com.CHAVE_01)) {
            // A cut series cannot tell this invoice from another one cut alike: both named.
            if (nfe.fileSeries != nfe.series)
                return refused(NfeMessages::cutSeriesTaken(nfe.number, nfe.fileSeries, nfe.series));
            // Two characters are also what a three-character series is stored as.
            if (nfe.series.size() == 2)
                return refused(NfeMessages::seriesMayBeCut(nfe.number, nfe.series));
            return refused(NfeMessages::alreadyImported(nfe.number, nfe.series));
        }

        rt::Decimal total;
        for (const NfeItem &item : nfe.items)
            total += item.value;
        if (!total.fitsIn(11, 2))
            return refused(
                QStringLiteral("a soma dos valores dos itens é grande demais para o valor "
                               "total da NF"),
                nfe.where);

        com.clear();
        com.CODIGOFILIAL = m_stockRoom;
        com.FORNECE = supplier;
        com.NUMERONOTAF = nfe.number;
        com.SERIE = nfe.series;
        com.DATAEMISSAO = nfe.emissionDate;
        com.DATAMOVIMENTO = nfe.emissionDate;
        com.VALORTOTALNF = total;
        com.HISTORICO = "NF-e de compra importada de arquivo XML";
        if (!COMPRAS.add())
            return writeFailed("Erro incluindo Nfe em COMPRAS: ");
        return std::nullopt;
    }

    // Only the stock, the cost price and the average cost of a product already there
    // change. The stock moves as a typed purchase moves it, with the day's position; the
    // item sets the cost price of its day (the highest of the day's invoices).
    Stop addItem(const NfeInvoice &nfe, quint32 supplier, const NfeItem &item)
    {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = m_stockRoom;
        pro.CODIGOPRODUTO = item.code;
        // The product's key ignores case: "abc" in the file is the product "ABC", and
        // the item is stored under "ABC", as every reader of the items looks it up.
        const bool known = PRODUTO.get(pro.CHAVE_05);
        const QString code = known ? pro.CODIGOPRODUTO.text() : item.code;
        const rt::Decimal costBefore =
            known ? pro.PRECOCUSTO.value() : stock::costPriceOf(storedPrice(item));
        if (known) {
            const rt::Decimal size(qint64(pro.QUANTEMBALAGEM.value()));
            // The file counts units, the product packages: a fraction says nothing there.
            if (size > rt::Decimal(1) && item.quantity.truncated() != item.quantity)
                return refused(QStringLiteral("o item %1 tem quantidade fracionada (%2) e o "
                                              "produto %3 é contado em embalagens de %4 "
                                              "unidades")
                                   .arg(item.number)
                                   .arg(item.quantity.toString().replace(u'.', u','))
                                   .arg(pro.CODIGOPRODUTO.clipped())
                                   .arg(size.toInt64()),
                               item.where);
            const auto stock =
                stock::CalculaEstoque(u"+", size, item.quantity, pro.ESTOQUEATUAL.value());
            if (!stock || !stock->fitsIn(11, 4))
                return refused(
                    QStringLiteral("o estoque do produto %1 ficaria grande demais para o "
                                   "campo com o item %2")
                        .arg(item.code)
                        .arg(item.number),
                    item.where);
            pro.ESTOQUEATUAL = *stock;
        } else {
            pro.clear();
            pro.CODIGOFILIAL = m_stockRoom;
            pro.CODIGOPRODUTO = item.code;
            pro.NOMEPRODUTO = item.name;
            pro.CODIGOFORNE = supplier;
            pro.CODFABRICANTE = 1;
            pro.CODIGOGRUPO = 1;
            pro.EMBALAGEM = QStringLiteral("CX");
            pro.QUANTEMBALAGEM = 1;
            pro.SITUACAO = QStringLiteral("ATIVO");
            pro.ESTOQUEATUAL = item.quantity;
            pro.PRECOCUSTO = stock::costPriceOf(storedPrice(item));
        }
        // The item first: the day's cost price is read from the day's items, this one too.
        auto &move = MOVENTRA.rec();
        move.clear();
        move.CODIGOFILIAL = m_stockRoom;
        move.FORNECEDOR = supplier;
        move.NUMERONOTAF = nfe.number;
        move.SERIE = nfe.series;
        move.CODIGOPRODUTO = code;
        move.QUANTIDADE = item.quantity;
        move.PRECOCUSTO = storedPrice(item);
        move.VALORTOTAL = item.value;
        move.DATAMOVIMENTO = nfe.emissionDate;
        move.DATAEMISSAO = nfe.emissionDate;
        if (!MOVENTRA.add())
            return writeFailed("Erro incluindo Item em COMPRAS: ");
        // The posting sets the cost price as the purchases in date order leave it.
        if (Stop stop = postPosition(nfe, item, costBefore))
            return stop;
        if (!(known ? PRODUTO.put() : PRODUTO.add()))
            return writeFailed("Erro incluindo Item em PRODUTOS: ");
        return std::nullopt;
    }

    // The item's entry into the day's position and the product's average cost.
    Stop postPosition(const NfeInvoice &nfe, const NfeItem &item, const rt::Decimal &costBefore)
    {
        stock::DayMovement m;
        m.stockRoom = quint32(m_stockRoom);
        m.product = PRODUTO.rec().CODIGOPRODUTO.clipped();
        m.day = nfe.emissionDate;
        m.quantity = item.quantity;
        m.unitPrice = storedPrice(item); // valued as it is stored, so a rebuild finds the same
        m.direction = stock::DayMovement::Entry;
        m.costEffect = stock::DayMovement::SetsCost;
        m.costPrice = stock::costPriceOf(m.unitPrice);
        m.costBefore = costBefore;
        stock::PostingRun run(1);
        if (!run.dayPosition(m))
            return runFailed("Erro gravando a posição do estoque: ");
        if (const int32_t opening = run.openingAfter(m))
            m_notes << QStringLiteral("Item %1 (produto %2): %3")
                           .arg(item.number)
                           .arg(m.product,
                                stock::beforeOpeningText(m.stockRoom, m.product, opening));
        return std::nullopt;
    }

    Stop postingDate(const NfeInvoice &nfe)
    {
        stock::PostingRun run(1);
        if (run.postingDate(nfe.emissionDate))
            return std::nullopt;
        return runFailed("Erro gravando a data de lançamento: ");
    }

    // A posting step rolled back: the import says why in its own message.
    Stop runFailed(const char *operation) const
    {
        return stopped(NfeImportResult::WriteFailed,
                       NfeMessages::writeFailure(m_file, QString::fromUtf8(operation),
                                                 stock::PostingRun::takeFailureText()));
    }

    QString m_file;
    int m_stockRoom;
    QStringList m_notes;
};

// Why the import cannot start in this stock room; nullopt when it can. A read refused by
// another station's lock is not a missing stock room.
Stop stockRoomRefusal(int stockRoom)
{
    if (stockRoom >= 0 && stockRoom <= 0xFFFF) {
        auto &fil = FILIAIS.rec();
        fil.clear();
        fil.CODIGOFILIAL = stockRoom;
        if (FILIAIS.get(fil.CHAVE_01))
            return std::nullopt;
        if (files::errorCode() == files::FileLocked)
            return stopped(NfeImportResult::Busy, files::busyText(FILIAIS.label()));
    }
    return stopped(NfeImportResult::StockRoomMissing, NfeMessages::stockRoomRequired());
}

} // namespace

std::vector<files::DataFile *> NfeImport::dataFiles()
{
    return {&FILIAIS, &FORNECE, &PRODUTO, &COMPRAS, &MOVENTRA, &POSESTOK, &LASTLANC, &ABERTURA};
}

NfeImportResult NfeImport::importFile(const QString &path, int stockRoom, const Progress &progress)
{
    if (Stop stop = stockRoomRefusal(stockRoom))
        return *stop;
    if (progress)
        progress(Stage::Reading);
    NfeReadResult read = NfeReader::readFile(path);
    if (read.refusal)
        return stopped(NfeImportResult::Refused, NfeMessages::refusal(path, *read.refusal));
    return importInvoices(path, read.invoices, stockRoom, progress);
}

NfeImportResult NfeImport::importInvoices(const QString &file,
                                          const std::vector<NfeInvoice> &invoices, int stockRoom,
                                          const Progress &progress)
{
    if (Stop stop = stockRoomRefusal(stockRoom))
        return *stop;
    // Any failed write stops the file and rolls it all back.
    files::Transaction tx({&FORNECE, &PRODUTO, &COMPRAS, &MOVENTRA, &POSESTOK, &LASTLANC},
                          lockTimeoutSeconds, files::Transaction::AllOrNothing);
    if (!tx.active() && files::errorCode() == files::FileLocked) // named as every busy file
        return stopped(NfeImportResult::Busy, files::busyText(FORNECE.label()));
    if (!tx.active()) // a full disk, a damaged file: its own cause
        return stopped(NfeImportResult::WriteFailed,
                       NfeMessages::writeFailure(file, QStringLiteral("Erro gravando a NF-e: "),
                                                 files::error()));
    // Inside the transaction, as a posting checks it: a rebuild taking the room now waits
    // for the import, and one already running would lose or double its stock.
    if (stock::RebuildLock::busy(quint32(stockRoom), QString()))
        return stopped(NfeImportResult::Busy, stock::RebuildLock::busyMessage());
    NfeImportResult result;
    InvoiceWriter writer(file, stockRoom);
    for (const NfeInvoice &nfe : invoices) {
        if (Stop stop = writer.write(nfe, progress))
            return *stop; // rolled back as tx ends
        ++result.invoices;
        result.items += static_cast<int>(nfe.items.size());
    }
    if (!tx.commit())
        return stopped(NfeImportResult::WriteFailed,
                       NfeMessages::writeFailure(file, QStringLiteral("Erro gravando a NF-e: "),
                                                 files::error()));
    result.notes = writer.notes();
    return result;
}

QString beforeOpeningHeading()
{
    return QStringLiteral("Itens importados com data anterior à abertura do estoque:");
}

} // namespace purchases
