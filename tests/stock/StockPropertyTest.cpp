#include "../purchases/NfeText.h"
#include "NfeSamples.h"
#include "StockFixture.h"

#include "data/FileUse.h"
#include "inventory/CatalogueCopy.h"
#include "inventory/PeriodDeletion.h"
#include "purchases/NfeImport.h"
#include "purchases/NfeReader.h"
#include "shell/ProgramGlobals.h"

#include "stock/BalanceRebuild.h"
#include "stock/CalculaEstoque.h"
#include "stock/DeliveryPostings.h"
#include "stock/ExitPostings.h"
#include "stock/GravaAcertoBalanco.h"
#include "stock/PurchasePostings.h"
#include "stock/PurchasePrices.h"
#include "stock/StockGlobals.h"

#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/integrity/CascadeRoutines.h"

#include "platform/files/CreateRoots.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <limits>
#include <map>
#include <random>

using namespace data;
using rt::Decimal;

namespace {

constexpr int32_t firstDay = 81000;
constexpr quint32 copyRoom = 3; // takes room 1's catalogue by the copy, dated today

struct Product
{
    quint32 room;
    const char *code;
    quint32 size;
    const char *opening; // stock the product arrives with on the first day
    const char *average;
    qint32 ca;
    bool recorded = true; // its stock has an opening; else no record explains it
};

// A CA held by products of every room; package sizes of 1 and above. Room 3's products
// arrive by the catalogue copy, with room 1's stock as their opening; room 2's Q3 holds a
// stock that no record explains.
const Product products[] = {
    {1, "P1", 1, "20", "5.00", 900},
    {1, "P2", 12, "0", "0", 0},
    {1, "P3", 1, "0", "0", 0},
    {2, "P1", 1, "8", "6.00", 900},
    {2, "Q2", 10, "3", "4.00", 0},
    {copyRoom, "P1", 1, "", "", 900},
    {copyRoom, "P2", 12, "", "", 0},
    {copyRoom, "P3", 1, "", "", 0},
    {2, "Q3", 1, "15", "3.00", 0, false},
};

constexpr quint32 rooms[] = {1, 2, copyRoom};

// A folder in memory when the system has one: every posting commits, and waiting for
// the disk is not what this test measures.
QString memoryFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/trev-XXXXXX");
}

// Random movements of every kind, generated once and posted twice through the postings
// the forms and the NF-e import call, with the buffers as they leave them: in date order
// into rooms 1 to 3, and in a shuffled order into rooms 11 to 13 (each room's twin, whose
// catalogue copy goes from 11 to 13). What the sequence holds is printed on failure.
class StockPropertyTest : public StockFixture
{
protected:
    QString dataFolder() const override
    {
        return m_memory.isValid() ? m_memory.path() : StockFixture::dataFolder();
    }

    void SetUp() override
    {
        StockFixture::SetUp();
        FORNECE.setName(QDir(dataFolder()).filePath(FORNECE.label()));
        {
            rt::Context setup;
            rt::ContextScope in(setup);
            ASSERT_TRUE(FORNECE.create());
        }
        createCascadeFiles(); // the period deletion reaches them
        shell::bindProgramGlobals();
        for (files::DataFile *file :
             {static_cast<files::DataFile *>(&COMPRAS), static_cast<files::DataFile *>(&MOVENTRA),
              static_cast<files::DataFile *>(&VENDAS), static_cast<files::DataFile *>(&MOVVENDA),
              static_cast<files::DataFile *>(&ACERTBAL), static_cast<files::DataFile *>(&EPI)})
            hold(*file);
        for (const quint32 shift : {0u, twinShift})
            for (quint32 room : rooms) {
                data::FileUse::take(FILIAIS);
                auto &fil = FILIAIS.rec();
                fil.clear();
                fil.CODIGOFILIAL = static_cast<quint16>(room + shift);
                fil.NOMEFILIAL = QStringLiteral("Sala %1").arg(room + shift);
                EXPECT_TRUE(FILIAIS.add()) << qPrintable(files::error());
                data::FileUse::release(FILIAIS);
            }
        for (const Product &p : products) {
            const bool copied = p.room == copyRoom;
            for (const quint32 shift : {0u, twinShift}) {
                if (copied)
                    continue;
                const quint32 room = p.room + shift;
                addProduct(room, QString::fromLatin1(p.code), p.size, p.opening, p.average);
                if (d(p.opening) > Decimal() && p.recorded)
                    addOpening(room, QString::fromLatin1(p.code), firstDay, p.opening, p.average);
                if (p.ca)
                    setCa(room, p.code, p.ca);
            }
            m_stock.push_back(copied ? Decimal() : d(p.opening));
            m_present.push_back(!copied);
            m_opened.push_back(false);
        }
        ASSERT_TRUE(work.isValid());
    }

    void setCa(quint32 room, const char *code, qint32 ca)
    {
        readProduct(room, QString::fromLatin1(code));
        PRODUTO.rec().CA = ca;
        ASSERT_TRUE(PRODUTO.put()) << qPrintable(files::error());
    }

    static constexpr quint32 twinShift = 10;
    quint32 roomOf(int product) const { return products[product].room + m_shift; }

    // The stock a movement leaves, as the forms compute it (from `from`, else what the
    // product holds by now).
    std::optional<Decimal> moved(int product, bool in, const Decimal &quantity,
                                 std::optional<Decimal> from = {})
    {
        const Product &p = products[product];
        const Decimal size(p.size);
        const Decimal stock = from.value_or(m_stock[product]);
        if (p.size == 1)
            return in ? stock + quantity : stock - quantity;
        return stock::CalculaEstoque(in ? u"+" : u"-", size, quantity, stock);
    }

    Decimal quantity(int product)
    {
        const Product &p = products[product];
        if (p.size == 1)
            return Decimal::fromUnits(pick(1, 1500), 2);
        const int places = p.size < 10 ? 1 : 2;
        const qint64 loose = pick(0, qint64(p.size) - 1);
        const Decimal q = Decimal(pick(0, 3)) + Decimal::fromUnits(loose, places);
        return q.isZero() ? Decimal(1) : q;
    }

    qint64 pick(qint64 low, qint64 high)
    {
        return std::uniform_int_distribution<qint64>(low, high)(m_random);
    }

    // A product that is in its room by now.
    int presentProduct()
    {
        int product = 0;
        do
            product = int(pick(0, std::size(products) - 1));
        while (!m_present[size_t(product)]);
        return product;
    }

    // The room's movements start after its opening: the first day, or the copy's day.
    int32_t openingDay(quint32 room) const { return room == copyRoom ? m_copyDay : firstDay; }
    int32_t &lastDay(quint32 room) { return room == copyRoom ? m_lastCopyRoomDay : m_lastDay; }
    // A movement dated before its product's opening stands in its day: the opening counts
    // the stock afresh, so what the product holds now does not move. The copy opens only
    // the products it brings a stock.
    bool beforeOpening(int product, int32_t day) const
    {
        return products[product].room == copyRoom && day < m_copyDay && m_opened[size_t(product)];
    }

    int32_t postingDay(quint32 room)
    {
        int32_t &last = lastDay(room);
        if (room == copyRoom && pick(0, 4) == 0)
            return int32_t(pick(m_copyDay - 10, m_copyDay - 1)); // before the opening
        if (pick(0, 6) == 0)
            return int32_t(pick(openingDay(room) + 1, last)); // backdated
        last += int32_t(pick(0, 2));
        return last;
    }

    void note(const QString &what) { m_log << what; }
    void noteMovement(const QString &kind, int32_t day, int product, const Decimal &q,
                      const Decimal &price)
    {
        note(QStringLiteral("%1 dia %2 %3/%4 %5 a %6")
                 .arg(kind)
                 .arg(day)
                 .arg(roomOf(product))
                 .arg(QString::fromLatin1(products[product].code), q.toString(), price.toString()));
    }

    bool readProductOf(int product)
    {
        readProduct(roomOf(product), QString::fromLatin1(products[product].code));
        return !HasFatalFailure();
    }

    struct PurchaseLine
    {
        int product;
        Decimal quantity;
        Decimal price;
    };

    // One generated movement, posted later in either order.
    struct Move
    {
        enum Kind
        {
            Purchase,
            Nfe,
            Exit,
            Delivery,
            Adjustment,
            Cancel,
            Copy,
        } kind = Purchase;
        int32_t day = 0;
        quint32 room = 0; // of the first room set
        std::vector<PurchaseLine> lines;
        int product = 0;
        Decimal quantity, price;
        bool in = false;       // an adjustment's entry
        int32_t cancelDay = 0; // a delivery cancelled (given back) on that day
        quint32 number = 0;    // the document; a cancellation's target
        bool purchase = false; // a cancellation's document kind
        bool whole = false;
        int index = 0;             // a cancelled item within its document
        std::vector<size_t> after; // moves that must be posted first
    };

    // One to two products of the room of `product`, that one first.
    std::vector<int> documentProducts(int product)
    {
        std::vector<int> others;
        for (size_t k = 0; k < std::size(products); ++k)
            if (products[k].room == products[product].room && int(k) != product)
                others.push_back(int(k));
        if (pick(0, 1) == 0)
            return {product};
        return {product, others[size_t(pick(0, qint64(others.size()) - 1))]};
    }

    void generatePurchase(bool nfe)
    {
        const int product = presentProduct();
        Move m;
        m.kind = nfe ? Move::Nfe : Move::Purchase;
        m.room = products[product].room;
        m.day = postingDay(m.room);
        m.number = ++m_number;
        for (const int which : documentProducts(product)) {
            // An NF-e of a product of one unit a package takes a weighed quantity, a box
            // whole ones.
            const Decimal q = !nfe                        ? quantity(which)
                              : products[which].size == 1 ? Decimal::fromUnits(pick(1, 150000), 4)
                                                          : Decimal(pick(1, 3));
            // An invoice's price may carry more places than the item stores.
            const Decimal price = nfe ? Decimal::fromUnits(pick(1000000, 50000000), 6)
                                      : Decimal::fromUnits(pick(100, 5000), 2);
            m.lines.push_back({which, q, price});
        }
        for (size_t i = 0; i < m.lines.size(); ++i) {
            if (!beforeOpening(m.lines[i].product, m.day))
                m_stock[size_t(m.lines[i].product)] =
                    *moved(m.lines[i].product, true, m.lines[i].quantity);
            m_live.push_back(
                {true, m.number, int(i), m.lines[i].product, m.lines[i].quantity, m_moves.size()});
        }
        const int32_t day = m.day;
        m_moves.push_back(std::move(m));
        // Now and then a delivery beside it, the product's first day maybe.
        if (pick(0, 2) == 0)
            generateDelivery(product, day, m_moves.size() - 1);
    }

    void generateExitOrDelivery(bool delivery)
    {
        const int product = presentProduct();
        const quint32 room = products[product].room;
        if (delivery) {
            generateDelivery(product, postingDay(room), noMove);
            return;
        }
        const Decimal q = quantity(product);
        const auto after = moved(product, false, q);
        if (!after || after->isNegative() || q.isZero())
            return; // the forms refuse a negative stock
        Move m;
        m.kind = Move::Exit;
        m.room = room;
        m.day = postingDay(m.room);
        m.product = product;
        m.quantity = q;
        m.price = Decimal::fromUnits(pick(100, 5000), 2);
        if (!beforeOpening(m.product, m.day))
            m_stock[size_t(product)] = *after;
        m.number = ++m_number;
        m_live.push_back({false, m.number, 0, product, q, m_moves.size()});
        m_moves.push_back(std::move(m));
    }

    // A delivery of whole packages, after the move `follows` when there is one; one in
    // four is cancelled, that day or on the room's last one.
    void generateDelivery(int product, int32_t day, size_t follows)
    {
        const Decimal q(pick(1, 3));
        const auto after = moved(product, false, q);
        if (!after || after->isNegative())
            return; // the form refuses a negative stock
        Move m;
        m.kind = Move::Delivery;
        m.room = products[product].room;
        m.day = day;
        m.product = product;
        m.quantity = q;
        if (follows != noMove)
            m.after.push_back(follows);
        if (pick(0, 3) == 0)
            m.cancelDay = std::max(day, pick(0, 1) == 0 ? day : lastDay(m.room));
        Decimal stock = m_stock[size_t(product)];
        if (!beforeOpening(product, day))
            stock = *after;
        if (m.cancelDay && !beforeOpening(product, m.cancelDay))
            stock = *moved(product, true, q, stock);
        m_stock[size_t(product)] = stock;
        m_moves.push_back(std::move(m));
    }

    void generateAdjustment()
    {
        const int product = presentProduct();
        const bool in = pick(0, 1) == 0;
        const Decimal q = quantity(product);
        const auto after = moved(product, in, q);
        if (!after || after->isNegative() || q.isZero())
            return;
        Move m;
        m.kind = Move::Adjustment;
        m.room = products[product].room;
        m.day = postingDay(m.room);
        m.product = product;
        m.quantity = q;
        m.in = in;
        m.price = Decimal::fromUnits(pick(100, 3000), 2);
        if (!beforeOpening(m.product, m.day))
            m_stock[size_t(product)] = *after;
        m_moves.push_back(std::move(m));
    }

    // Cancels a live item, or its whole document, on the room's last posting day.
    void generateCancellation()
    {
        if (m_live.empty())
            return;
        const size_t which = size_t(pick(0, qint64(m_live.size()) - 1));
        const LiveItem live = m_live[which];
        const bool whole = pick(0, 2) == 0;
        std::vector<LiveItem> gone;
        for (size_t k = 0; k < m_live.size(); ++k) {
            const LiveItem &other = m_live[k];
            const bool sameDocument = other.purchase == live.purchase &&
                                      other.number == live.number &&
                                      products[other.product].room == products[live.product].room;
            if (whole ? sameDocument : k == which)
                gone.push_back(other);
        }
        // A cancellation the stock cannot give back is refused by the forms.
        std::vector<Decimal> after = m_stock;
        for (const LiveItem &g : gone) {
            std::swap(after, m_stock);
            const auto next = moved(g.product, !live.purchase, g.quantity);
            std::swap(after, m_stock);
            if (!next || next->isNegative())
                return;
            after[size_t(g.product)] = *next;
        }
        Move m;
        m.kind = Move::Cancel;
        m.room = products[live.product].room;
        m.day = lastDay(m.room);
        m.product = live.product;
        m.number = live.number;
        m.purchase = live.purchase;
        m.whole = whole;
        m.index = live.index;
        // After the document, and after whatever was cancelled of it before.
        m.after.push_back(live.move);
        for (size_t k = 0; k < m_moves.size(); ++k)
            if (m_moves[k].kind == Move::Cancel && m_moves[k].number == live.number &&
                m_moves[k].purchase == live.purchase && m_moves[k].room == m.room)
                m.after.push_back(k);
        m_stock = after;
        std::erase_if(m_live, [&](const LiveItem &l) {
            return std::any_of(gone.begin(), gone.end(), [&](const LiveItem &g) {
                return g.purchase == l.purchase && g.number == l.number && g.index == l.index &&
                       products[g.product].room == products[l.product].room;
            });
        });
        m_moves.push_back(std::move(m));
    }

    // Room 1's catalogue copied into room 3 today: its products arrive with room 1's
    // stock as their opening, after room 1's movements so far and before its later ones.
    void generateCopy()
    {
        m_copyDay = rt::today();
        m_lastCopyRoomDay = m_copyDay + 1;
        Move m;
        m.kind = Move::Copy;
        m.room = copyRoom;
        m.day = m_copyDay;
        for (size_t k = 0; k < m_moves.size(); ++k)
            if (m_moves[k].room == 1)
                m.after.push_back(k);
        for (size_t k = 0; k < std::size(products); ++k) {
            if (products[k].room != copyRoom)
                continue;
            for (size_t source = 0; source < std::size(products); ++source)
                if (products[source].room == 1 && !qstrcmp(products[source].code, products[k].code))
                    m_stock[k] = m_stock[source];
            m_present[k] = true;
            m_opened[k] = !m_stock[k].isZero();
        }
        m_copyMove = m_moves.size();
        m_moves.push_back(std::move(m));
    }

    void generate(unsigned seed, int movements)
    {
        m_random.seed(seed);
        const int copyAt = int(pick(0, movements - 1));
        for (int i = 0; i < movements; ++i) {
            const size_t before = m_moves.size();
            if (i == copyAt) {
                generateCopy();
                continue;
            }
            switch (pick(0, 10)) {
            case 0:
            case 1:
                generatePurchase(false);
                break;
            case 2:
            case 3:
                generatePurchase(true);
                break;
            case 4:
            case 5:
                generateExitOrDelivery(false);
                break;
            case 6:
            case 7:
                generateExitOrDelivery(true);
                break;
            case 8:
                generateAdjustment();
                break;
            default:
                generateCancellation();
            }
            // Room 1's movements after the copy come after it; room 3's too.
            for (size_t k = before; k < m_moves.size() && m_copyMove != noMove; ++k)
                if (m_moves[k].room == 1 || m_moves[k].room == copyRoom)
                    m_moves[k].after.push_back(m_copyMove);
        }
    }

    // An order of the moves that keeps every "after": at each step the available move that
    // `better` prefers.
    template <class Better> std::vector<size_t> orderBy(Better better)
    {
        std::vector<size_t> order;
        std::vector<bool> posted(m_moves.size(), false);
        while (order.size() < m_moves.size()) {
            size_t chosen = noMove;
            for (size_t k = 0; k < m_moves.size(); ++k) {
                if (posted[k] || !std::all_of(m_moves[k].after.begin(), m_moves[k].after.end(),
                                              [&](size_t a) { return posted[a]; }))
                    continue;
                if (chosen == noMove || better(k, chosen))
                    chosen = k;
            }
            posted[chosen] = true;
            order.push_back(chosen);
        }
        return order;
    }

    std::vector<size_t> dateOrder()
    {
        return orderBy([this](size_t a, size_t b) {
            return std::pair(m_moves[a].day, a) < std::pair(m_moves[b].day, b);
        });
    }

    std::vector<size_t> shuffledOrder()
    {
        std::vector<qint64> rank(m_moves.size());
        for (qint64 &r : rank)
            r = pick(0, 1'000'000);
        return orderBy([&rank](size_t a, size_t b) { return rank[a] < rank[b]; });
    }

    void post(const std::vector<size_t> &order, quint32 shift)
    {
        m_shift = shift;
        note(QStringLiteral("-- lançados nas salas +%1:").arg(shift));
        for (const size_t k : order) {
            const Move &m = m_moves[k];
            switch (m.kind) {
            case Move::Purchase:
                postPurchase(m.day, m.lines, m.number);
                break;
            case Move::Nfe:
                postNfe(m);
                break;
            case Move::Exit:
            case Move::Delivery:
                postExitOrDelivery(m.kind == Move::Delivery, m.product, m.day, m.quantity, m.price,
                                   m.number);
                m_exitNumbers[{shift, k}] = m_exitNumber;
                if (m.cancelDay && !HasFatalFailure())
                    cancelDelivery(m);
                break;
            case Move::Adjustment:
                postAdjustment(m);
                break;
            case Move::Cancel:
                postCancellation(m);
                break;
            case Move::Copy:
                postCopy();
                break;
            }
            if (HasFatalFailure())
                return;
        }
        m_shift = 0;
    }

    // An NF-e of the room, imported as the import window imports it.
    void postNfe(const Move &m)
    {
        QString items;
        int n = 0;
        for (const PurchaseLine &line : m.lines)
            items +=
                QStringLiteral("<det nItem=\"%1\"><prod><cProd>%2</cProd><xProd>ITEM</xProd>"
                               "<qCom>%3</qCom><vUnCom>%4</vUnCom><vProd>%5</vProd></prod>"
                               "</det>\n")
                    .arg(++n)
                    .arg(QString::fromLatin1(products[line.product].code), line.quantity.toString(),
                         line.price.toString(), (line.quantity * line.price).toString(2));
        QString xml = nfeText();
        const qsizetype from = xml.indexOf(u"<det ");
        xml.replace(from, xml.indexOf(u"</infNFe>") - from, items);
        xml.replace(u"<nNF>123</nNF>"_qs, QStringLiteral("<nNF>%1</nNF>").arg(m.number));
        xml.replace(u"2024-03-15"_qs, rt::toQDate(m.day).toString(Qt::ISODate));
        QFile file(QDir(dataFolder()).filePath(QStringLiteral("nfe-%1.xml").arg(m.number)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        file.close();
        const purchases::NfeImportResult result = importFile(file.fileName(), m.room + m_shift);
        file.remove();
        ASSERT_TRUE(result.imported()) << qPrintable(result.message) << '\n'
                                       << qPrintable(m_log.join(u'\n'));
        for (const PurchaseLine &line : m.lines)
            noteMovement(QStringLiteral("NF-e %1").arg(m.number), m.day, line.product,
                         line.quantity, line.price);
    }

    // An NF-e file imported into `room` as the import window imports it.
    static purchases::NfeImportResult importFile(const QString &path, quint32 room)
    {
        std::vector<files::DataFile *> taken = purchases::NfeImport::dataFiles();
        for (files::DataFile *f : taken)
            data::FileUse::take(*f);
        const purchases::NfeImportResult result = purchases::NfeImport::importFile(path, int(room));
        for (files::DataFile *f : taken)
            data::FileUse::release(*f);
        return result;
    }

    void postCopy()
    {
        shell::SelectionRanges::Numero1 = 1 + m_shift;
        shell::SelectionRanges::Numero2 = copyRoom + m_shift;
        QCoro::waitFor(inventory::copyCatalogue());
        ASSERT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.front().text);
        note(QStringLiteral("cópia do catálogo %1 para %2 dia %3")
                 .arg(1 + m_shift)
                 .arg(copyRoom + m_shift)
                 .arg(m_copyDay));
    }

    // A hand-made sequence's copy, posted at once.
    void catalogueCopy()
    {
        generateCopy();
        postCopy();
    }

    void postPurchase(int32_t day, const std::vector<PurchaseLine> &lines, quint32 number = 0)
    {
        const quint32 room = roomOf(lines.front().product);
        if (number == 0)
            number = ++m_number;
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = room;
        com.FORNECE = 100;
        com.NUMERONOTAF = number;
        com.SERIE = "A";
        com.DATAEMISSAO = day;
        com.DATAMOVIMENTO = day;
        ASSERT_EQ(QCoro::waitFor(stock::GravaCompra()), 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int which = lines[i].product;
            const Decimal q = lines[i].quantity;
            const Decimal price = lines[i].price;
            auto &move = MOVENTRA.rec();
            move.clear();
            move.CODIGOFILIAL = static_cast<quint16>(room);
            move.FORNECEDOR = 100;
            move.NUMERONOTAF = number;
            move.SERIE = "A";
            move.CODIGOPRODUTO = QString::fromLatin1(products[which].code);
            move.QUANTIDADE = q;
            move.PRECOCUSTO = price;
            move.VALORTOTAL = q * price;
            com.VALORNOTAFISCAL += q * price;
            com.VALORTOTALNF += q * price;
            if (!readProductOf(which))
                return;
            auto &pro = PRODUTO.rec();
            pro.ESTOQUEATUAL = *stock::CalculaEstoque(
                u"+", Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)), q, pro.ESTOQUEATUAL);
            pro.PRECOCUSTO = price;
            ASSERT_EQ(QCoro::waitFor(stock::GravaCompraItem(1)), 0) << qPrintable(m_log.join('\n'));
            noteMovement(QStringLiteral("compra %1").arg(number), day, which, q, price);
        }
    }

    void postExitOrDelivery(bool delivery, int product, int32_t day, const Decimal &q,
                            std::optional<Decimal> exitPrice = {}, quint32 number = 0)
    {
        const Product &p = products[product];
        if (!readProductOf(product))
            return;
        auto &pro = PRODUTO.rec();
        const Decimal price = exitPrice ? *exitPrice : pro.PRECOCUSTOMEDIO.value();
        const Decimal after = *stock::CalculaEstoque(
            u"-", Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)), q, pro.ESTOQUEATUAL);
        if (delivery) {
            auto &epi = EPI.rec();
            epi.clear();
            epi.CODIGOEMPRESA = 1;
            epi.MATRICULA = static_cast<quint16>(1 + m_log.size() % 50);
            epi.DATAENTREGA = day;
            epi.CA = p.ca;
            epi.QUANTIDADE = qint32(q.truncated().toInt64());
            pro.ESTOQUEATUAL = after;
            ASSERT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 0);
        } else {
            if (number == 0)
                number = ++m_number;
            auto &ven = VENDAS.rec();
            ven.clear();
            ven.CODIGOFILIAL = roomOf(product);
            ven.CODIGOCLIENTE = 10;
            ven.NUMERONOTAF = number;
            ven.SERIE = "U";
            ven.CODIGOVENDED = 3;
            ven.DATAEMISSAO = day;
            ven.DATAMOVIMENTO = day;
            ASSERT_EQ(QCoro::waitFor(stock::GravaSaida(1)), 0);
            m_exitNumber = quint32(ven.NUMERONOTAF); // the room's next order number
            auto &movv = MOVVENDA.rec();
            movv.clear();
            movv.CODIGOFILIAL = static_cast<quint16>(roomOf(product));
            movv.CODIGOCLIENTE = 10;
            movv.NUMERONOTAF = static_cast<quint32>(ven.NUMERONOTAF);
            movv.SERIE = ven.SERIE.text();
            movv.CODIGOPRODUTO = QString::fromLatin1(p.code);
            movv.QUANTIDADE = q;
            movv.PRECO = price;
            movv.VALORTOTAL = q * price;
            if (!readProductOf(product))
                return;
            pro.ESTOQUEATUAL = after;
            ASSERT_EQ(QCoro::waitFor(stock::GravaSaidaItem(1)), 0);
        }
        noteMovement(delivery ? u"entrega"_qs : QStringLiteral("saída %1").arg(number), day,
                     product, q, price);
    }

    // The delivery just posted, cancelled as its form cancels it: the stored quantity back.
    void cancelDelivery(const Move &m)
    {
        auto &epi = EPI.rec();
        epi.CANCELADA = "C";
        epi.DATACANCELA = m.cancelDay;
        if (!readProductOf(m.product))
            return;
        auto &pro = PRODUTO.rec();
        pro.ESTOQUEATUAL = *stock::CalculaEstoque(
            u"+", Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)), m.quantity, pro.ESTOQUEATUAL);
        ASSERT_EQ(QCoro::waitFor(stock::GravaAlteracaoMovimentoEPI(m.quantity.toInt64())), 0);
        noteMovement(u"entrega cancelada"_qs, m.cancelDay, m.product, m.quantity, Decimal());
    }

    void postAdjustment(const Move &m)
    {
        auto &ace = ACERTBAL.rec();
        ace.clear();
        ace.SEQUENCIA = ++m_sequence;
        ace.CODIGOFILIAL = roomOf(m.product);
        ace.DATAMOVIMENTO = m.day;
        ace.TIPOMOVIMENTO = "E";
        ASSERT_TRUE(ACERTBAL.add());
        ace.CODIGOPRODUTO = QString::fromLatin1(products[m.product].code);
        ace.QUANTIDADE = m.quantity;
        ace.PRECOCUSTO = m.price;
        ace.TIPOMOVIMENTO = m.in ? "E" : "S";
        if (!readProductOf(m.product))
            return;
        auto &pro = PRODUTO.rec();
        pro.ESTOQUEATUAL = *stock::CalculaEstoque(m.in ? u"+" : u"-",
                                                  Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)),
                                                  m.quantity, pro.ESTOQUEATUAL);
        pro.PRECOCUSTO = m.price;
        ASSERT_EQ(QCoro::waitFor(stock::GravaAcertoBalanco(1)), 0);
        noteMovement(m.in ? u"acerto E"_qs : u"acerto S"_qs, m.day, m.product, m.quantity, m.price);
    }

    // Reads the document and, for an item, the n-th of its items, watched, as the forms do.
    template <class Doc, class Item>
    void readDocument(files::File<Doc> &docs, files::File<Item> &items, const Move &m, bool item)
    {
        const quint32 room = m.room + m_shift;
        // An exit is numbered by its room as it is posted.
        const quint32 number = m.purchase ? m.number : m_exitNumbers[{m_shift, m.after.front()}];
        auto &doc = docs.rec();
        docs.setRecordOrder();
        while (docs.next())
            if (doc.NUMERONOTAF == number && doc.CODIGOFILIAL == room)
                break;
        ASSERT_EQ(quint32(doc.NUMERONOTAF), number);
        const qint64 at = docs.pointer();
        docs.watch();
        ASSERT_TRUE(docs.getPosition(at));
        if (!item)
            return;
        auto &it = items.rec();
        it.clear();
        it.CODIGOFILIAL = static_cast<quint16>(doc.CODIGOFILIAL);
        it.NUMERONOTAF = static_cast<quint32>(doc.NUMERONOTAF);
        it.SERIE = doc.SERIE.text();
        if constexpr (std::is_same_v<Item, MoventraRecord>)
            it.FORNECEDOR = static_cast<quint32>(doc.FORNECE);
        else
            it.CODIGOCLIENTE = static_cast<quint32>(doc.CODIGOCLIENTE);
        items.set(it.CHAVE_01);
        for (int i = 0; i <= m.index; ++i)
            ASSERT_TRUE(items.next());
        const qint64 itemAt = items.pointer();
        items.watch();
        ASSERT_TRUE(items.getPosition(itemAt));
    }

    void postCancellation(const Move &m)
    {
        stock::setDataMov(rt::dayToDigits(m.day));
        if (m.purchase) {
            readDocument(COMPRAS, MOVENTRA, m, !m.whole);
            if (HasFatalFailure())
                return;
            if (!m.whole) {
                if (!readProductOf(m.product))
                    return;
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompraItem(1)), 0);
            } else {
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompra(1)), 0);
            }
        } else {
            readDocument(VENDAS, MOVVENDA, m, !m.whole);
            if (HasFatalFailure())
                return;
            if (!m.whole)
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaidaItem(1)), 0);
            else
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaida(1)), 0);
        }
        note(QStringLiteral("cancela %1 %2 %3 dia %4")
                 .arg(m.whole ? u"documento" : u"item")
                 .arg(m.purchase ? u"compra" : u"saída")
                 .arg(m.number)
                 .arg(m.day));
    }

    // The products' stock, average and cost price and every position's balance and average
    // (`positions`) and whole (`lines`, with its cost price) of one set of rooms, told by
    // the first set's numbers.
    struct State
    {
        QStringList products;
        QStringList positions;
        QStringList lines;
    };

    State state(quint32 shift)
    {
        State s;
        for (size_t k = 0; k < std::size(products); ++k) {
            if (!m_present[k])
                continue;
            const Product &p = products[k];
            const ProductRow row = product(p.room + shift, QString::fromLatin1(p.code));
            s.products << QStringLiteral("%1/%2 %3 %4 %5")
                              .arg(p.room)
                              .arg(QString::fromLatin1(p.code), row.stock.toString(),
                                   row.average.toString(), row.cost.toString());
        }
        for (const QString &line : positions()) {
            const quint32 room = line.section(u'/', 0, 0).toUInt();
            const bool ours = shift == 0 ? room < twinShift : room >= twinShift;
            if (!ours)
                continue;
            const QString told = QString::number(room - shift) + line.mid(line.indexOf(u'/'));
            s.positions << told.section(u' ', 0, 2);
            s.lines << told;
        }
        return s;
    }

    // Each product's average and cost price are its latest position's (a product without one
    // keeps its own).
    void checkOneAverage(const QString &log)
    {
        std::map<QString, QString> latest; // "room/code": the average and cost of its last position
        for (const QString &line : positions())
            latest[line.section(u'/', 0, 1).toUpper()] = line.section(u' ', 2, 3);
        for (const quint32 shift : {0u, twinShift})
            for (size_t k = 0; k < std::size(products); ++k) {
                if (!m_present[k])
                    continue;
                const Product &p = products[k];
                const QString key = QStringLiteral("%1/%2")
                                        .arg(p.room + shift)
                                        .arg(QString::fromLatin1(p.code).toUpper());
                if (!latest.count(key))
                    continue;
                const ProductRow row = product(p.room + shift, QString::fromLatin1(p.code));
                EXPECT_EQ(row.average.toString() + u' ' + row.cost.toString(), latest[key])
                    << qPrintable(key) << '\n'
                    << qPrintable(log);
            }
    }

    bool rebuildRoom(quint32 room, int32_t from, int32_t to)
    {
        stock::BalanceRebuild run(room, from, to, work.path());
        run.sliceMillis = 50;
        return QCoro::waitFor(run.run());
    }

    // No average below 0; an average after entries alone (from an empty product of one unit
    // a package) within half a cent of the band of their prices.
    void checkAverages(const QString &log)
    {
        for (const QString &line : positions())
            EXPECT_FALSE(line.section(u' ', 2, 2).startsWith(u'-')) << qPrintable(line) << '\n'
                                                                    << qPrintable(log);
        for (size_t k = 0; k < std::size(products); ++k) {
            const Product &p = products[k];
            if (p.room == copyRoom || p.size != 1 || d(p.opening) > Decimal())
                continue;
            std::map<int32_t, std::pair<Decimal, Decimal>> band; // day: lowest, highest
            std::optional<std::pair<Decimal, Decimal>> running;
            std::vector<std::pair<int32_t, Decimal>> entries; // by day
            int32_t firstOut = std::numeric_limits<int32_t>::max();
            for (const Move &m : m_moves) {
                if (m.kind == Move::Purchase || m.kind == Move::Nfe) {
                    for (const PurchaseLine &line : m.lines)
                        if (line.product == int(k))
                            entries.push_back({m.day, line.price});
                } else if (m.kind == Move::Adjustment && m.product == int(k) && m.in) {
                    entries.push_back({m.day, m.price});
                } else if (m.product == int(k) && m.kind != Move::Copy) {
                    firstOut = std::min(firstOut, m.day); // anything else takes away
                } else if (m.kind == Move::Cancel) {
                    firstOut = std::min(firstOut, m.day);
                }
            }
            std::sort(entries.begin(), entries.end());
            for (const auto &[day, price] : entries) {
                if (day >= firstOut)
                    break;
                running = running ? std::pair(std::min(running->first, price),
                                              std::max(running->second, price))
                                  : std::pair(price, price);
                band[day] = *running;
            }
            for (const auto &[day, limits] : band) {
                const auto row = position(p.room, QString::fromLatin1(p.code), day);
                ASSERT_TRUE(row) << day << '\n' << qPrintable(log);
                EXPECT_GE(row->average, limits.first - d("0.005")) << p.code << ' ' << day << '\n'
                                                                   << qPrintable(log);
                EXPECT_LE(row->average, limits.second + d("0.005")) << p.code << ' ' << day << '\n'
                                                                    << qPrintable(log);
            }
        }
    }

    // The days on which `product` was bought among `moves` (all when none given), with their
    // prices as the items store them.
    std::map<int32_t, stock::DayPrices> purchaseDays(int product, size_t before = noMove) const
    {
        std::map<int32_t, stock::DayPrices> days;
        for (size_t k = 0; k < m_moves.size() && k < before; ++k) {
            const Move &m = m_moves[k];
            if (m.kind != Move::Purchase && m.kind != Move::Nfe)
                continue;
            for (const PurchaseLine &line : m.lines)
                if (line.product == product)
                    days[m.day].add(m.kind == Move::Nfe, stock::costPriceOf(line.price.rounded(4)));
        }
        return days;
    }

    static Decimal costAfter(const std::map<int32_t, stock::DayPrices> &days, Decimal cost,
                             int32_t from = 0)
    {
        for (const auto &[day, prices] : days)
            if (day >= from)
                cost = prices.costAfter(cost);
        return cost;
    }

    // The cost price each product ends with, figured from the generated purchases in date
    // order: an NF-e sets its day's highest, a typed item raises it, from the product's own
    // (0) or, in the copy's room, from what the copy brought (from its opening's day on,
    // where it opened a stock).
    void checkCostPrices(const QString &log)
    {
        for (size_t k = 0; k < std::size(products); ++k) {
            if (!m_present[k])
                continue;
            const Product &p = products[k];
            Decimal expected = costAfter(purchaseDays(int(k)), Decimal());
            if (p.room == copyRoom) {
                size_t source = 0;
                while (products[source].room != 1 || qstrcmp(products[source].code, p.code))
                    ++source;
                const Decimal copied = costAfter(purchaseDays(int(source), m_copyMove), Decimal());
                expected = costAfter(purchaseDays(int(k)), copied, m_opened[k] ? m_copyDay : 0);
            }
            for (const quint32 shift : {0u, twinShift})
                EXPECT_EQ(product(p.room + shift, QString::fromLatin1(p.code)).cost, expected)
                    << p.room + shift << '/' << p.code << '\n'
                    << qPrintable(log);
        }
    }

    void checkSequence(unsigned seed)
    {
        const QString log = QStringLiteral("semente %1:\n").arg(seed) + m_log.join(u'\n');
        for (const quint32 shift : {0u, twinShift})
            for (size_t i = 0; i < std::size(products); ++i) {
                if (!m_present[i])
                    continue;
                const ProductRow row =
                    product(products[i].room + shift, QString::fromLatin1(products[i].code));
                EXPECT_EQ(row.stock, m_stock[i]) << products[i].code << '\n' << qPrintable(log);
                EXPECT_FALSE(row.average.isNegative()) << products[i].code << '\n'
                                                       << qPrintable(log);
            }
        checkAverages(log);
        checkOneAverage(log);
        checkCostPrices(log);
        // Either order of posting gives the same positions and products, cost prices too.
        const State inDateOrder = state(0);
        const State shuffled = state(twinShift);
        EXPECT_EQ(shuffled.products, inDateOrder.products) << qPrintable(log);
        EXPECT_EQ(shuffled.positions, inDateOrder.positions) << qPrintable(log);
        EXPECT_EQ(shuffled.lines, inDateOrder.lines) << qPrintable(log);
        // A rebuild of the whole period, then of a part of it, changes nothing.
        for (int round = 0; round < 2; ++round) {
            for (const quint32 room : rooms) {
                const int32_t last = lastDay(room);
                const int32_t middle = openingDay(room) + (last - openingDay(room)) / 2;
                if (room != copyRoom || m_copyDay) {
                    ASSERT_TRUE(rebuildRoom(room, round == 0 ? firstDay : middle, last))
                        << qPrintable(log);
                }
            }
            const State rebuilt = state(0);
            EXPECT_EQ(rebuilt.products, inDateOrder.products) << round << '\n' << qPrintable(log);
            EXPECT_EQ(rebuilt.lines, inDateOrder.lines) << round << '\n' << qPrintable(log);
        }
    }

    // The documents of `shift`'s rooms issued (adjustments: moved) up to `lastDay`, each
    // deleted by its cascade alone: nothing written in their place.
    template <class Record>
    void deleteBare(files::File<Record> &file, quint32 shift, int32_t lastDay,
                    const std::function<int32_t(const Record &)> &day)
    {
        std::vector<qint64> doomed;
        auto &rec = file.rec();
        file.setRecordOrder();
        while (file.next())
            if (rec.CODIGOFILIAL >= shift + 1 && rec.CODIGOFILIAL <= shift + copyRoom &&
                day(rec) <= lastDay)
                doomed.push_back(file.pointer());
        for (const qint64 at : doomed) {
            ASSERT_TRUE(file.getPosition(at));
            ASSERT_EQ(QCoro::waitFor(data::CascadeDelete(file)), 0);
        }
    }

    static QStringList after(const QStringList &lines, int32_t lastDay)
    {
        QStringList later;
        for (const QString &line : lines)
            if (line.section(u'/', 2, 2).section(u' ', 0, 0).toInt() > lastDay)
                later << line;
        return later;
    }

    void rebuildRooms(quint32 shift, int32_t from, int32_t to, const QString &log)
    {
        for (const quint32 room : rooms)
            if (room != copyRoom || m_copyDay)
                ASSERT_TRUE(rebuildRoom(room + shift, from, std::min(to, lastDay(room))))
                    << qPrintable(log);
    }

    // The movements up to a random day deleted: in rooms 1 to 3 by the deletion, whose
    // openings keep the later days, so rebuilds over every day and over the deleted ones
    // change no later position and no product; in their twins by the bare cascade, where
    // the first rebuild records what no movement explains and the next change nothing.
    void checkDeletion(const QString &log)
    {
        const int32_t lastDeleted = int32_t(pick(firstDay, m_lastDay - 1));
        const QString told = log + QStringLiteral("\nexcluídos até o dia %1").arg(lastDeleted);
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Numero2 = copyRoom;
        shell::SelectionRanges::Data1 = firstDay;
        shell::SelectionRanges::Data2 = lastDeleted;
        QCoro::waitFor(inventory::deletePeriodMovements());
        ASSERT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.front().text);
        deleteBare<ComprasRecord>(COMPRAS, twinShift, lastDeleted,
                                  [](const ComprasRecord &r) { return r.DATAEMISSAO.value(); });
        deleteBare<VendasRecord>(VENDAS, twinShift, lastDeleted,
                                 [](const VendasRecord &r) { return r.DATAEMISSAO.value(); });
        deleteBare<AcertbalRecord>(ACERTBAL, twinShift, lastDeleted,
                                   [](const AcertbalRecord &r) { return r.DATAMOVIMENTO.value(); });
        if (HasFatalFailure())
            return;
        const State deleted = state(0);
        const int32_t everyDay = 1; // the openings of what no record explained included
        for (const auto &[from, to] : {std::pair(everyDay, std::numeric_limits<int32_t>::max() - 1),
                                       std::pair(lastDeleted - 3, lastDeleted + 3)}) {
            rebuildRooms(0, from, to, told);
            const State rebuilt = state(0);
            EXPECT_EQ(rebuilt.products, deleted.products) << from << '\n' << qPrintable(told);
            EXPECT_EQ(after(rebuilt.lines, lastDeleted), after(deleted.lines, lastDeleted))
                << from << '\n'
                << qPrintable(told);
        }
        rebuildRooms(twinShift, everyDay, std::numeric_limits<int32_t>::max() - 1, told);
        const State bare = state(twinShift);
        rebuildRooms(twinShift, everyDay, std::numeric_limits<int32_t>::max() - 1, told);
        EXPECT_EQ(state(twinShift).lines, bare.lines) << qPrintable(told);
        EXPECT_EQ(state(twinShift).products, bare.products) << qPrintable(told);
        checkOneAverage(told);
    }

    void runSequence(unsigned seed, int movements)
    {
        generate(seed, movements);
        post(dateOrder(), 0);
        if (!HasFatalFailure())
            post(shuffledOrder(), twinShift);
        if (!HasFatalFailure())
            checkSequence(seed);
        if (!HasFatalFailure())
            checkDeletion(QStringLiteral("semente %1:\n").arg(seed) + m_log.join(u'\n'));
    }

    struct LiveItem
    {
        bool purchase;
        quint32 number; // the document
        int index;      // the item within it, from 0
        int product;
        Decimal quantity;
        size_t move; // the move that posted it
    };

    static constexpr size_t noMove = std::numeric_limits<size_t>::max();
    std::mt19937 m_random;
    std::vector<Decimal> m_stock; // what the generated movements leave
    std::vector<bool> m_present;  // room 3's products arrive with the copy
    std::vector<bool> m_opened;   // the copy opened them with a stock
    std::vector<LiveItem> m_live;
    std::vector<Move> m_moves;
    size_t m_copyMove = noMove;
    quint32 m_shift = 0; // the set of rooms posted to
    quint32 m_exitNumber = 0;
    std::map<std::pair<quint32, size_t>, quint32> m_exitNumbers; // by rooms and move
    QStringList m_log;
    int32_t m_lastDay = firstDay + 1;
    int32_t m_copyDay = 0;
    int32_t m_lastCopyRoomDay = 0;
    quint32 m_number = 0;
    quint32 m_sequence = 0;
    QTemporaryDir m_memory{memoryFolder()};
    files::CreateRoot m_memoryRoot{m_memory.path()}; // the files are made there
    QTemporaryDir work{QDir(dataFolder()).filePath(QStringLiteral("rebuild-XXXXXX"))};
};

// Each seed on a folder of its own: the catalogue copy replaces room 3's products once.
class StockPropertySeedTest : public StockPropertyTest, public testing::WithParamInterface<unsigned>
{
};

TEST_P(StockPropertySeedTest, RandomMovementsKeepStockAndAverageAndARebuildChangesNothing)
{
    runSequence(GetParam(), 40);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StockPropertySeedTest,
                         testing::Values(11u, 2027u, 77u, 5u, 19u, 303u, 4242u));

// Buy 10 at 10,00 and 5 at 13,00: 11,00; deliver 2: stock 13, still 11,00; a rebuild
// keeps both, and a second one changes nothing.
TEST_F(StockPropertyTest, HandComputedPurchasesDeliveryAndRebuild)
{
    const int p3 = 2; // room 1, P3: no stock, no average yet
    postPurchase(firstDay + 1, {{p3, Decimal(10), Decimal(10)}});
    postPurchase(firstDay + 2, {{p3, Decimal(5), Decimal(13)}});
    EXPECT_EQ(product(1, u"P3"_qs).average, d("11.00"));
    postExitOrDelivery(true, p3, firstDay + 3, Decimal(2));
    EXPECT_EQ(product(1, u"P3"_qs).stock, d("13"));
    EXPECT_EQ(product(1, u"P3"_qs).average, d("11.00"));
    const QStringList before = positions();
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(rebuildRoom(1, firstDay, firstDay + 3));
        EXPECT_EQ(product(1, u"P3"_qs).stock, d("13"));
        EXPECT_EQ(product(1, u"P3"_qs).average, d("11.00"));
        EXPECT_EQ(positions(), before);
    }
}

} // namespace

namespace {

// Gloves bought 20 at 15,00 and 3 delivered the same day, then sent out twice at 15,00:
// every day and the product stay at 15,00, and a rebuild keeps them.
TEST_F(StockPropertyTest, ADeliveryOnTheFirstPurchaseDayKeepsItsPrice)
{
    const int gloves = 2; // room 1, P3: nothing yet
    postPurchase(firstDay + 1, {{gloves, Decimal(20), d("15.00")}});
    postExitOrDelivery(true, gloves, firstDay + 1, Decimal(3));
    postExitOrDelivery(false, gloves, firstDay + 2, Decimal(2), d("15.00"));
    postExitOrDelivery(false, gloves, firstDay + 3, Decimal(2), d("15.00"));
    const QStringList expected{"1/P3/81001 17.0000 15.00 15.00", "1/P3/81002 15.0000 15.00 15.00",
                               "1/P3/81003 13.0000 15.00 15.00"};
    EXPECT_EQ(positions().filter(u"1/P3/"_qs), expected);
    EXPECT_EQ(product(1, u"P3"_qs).stock, d("13"));
    EXPECT_EQ(product(1, u"P3"_qs).average, d("15.00"));
    ASSERT_TRUE(rebuildRoom(1, firstDay, firstDay + 3));
    EXPECT_EQ(positions().filter(u"1/P3/"_qs), expected);
    EXPECT_EQ(product(1, u"P3"_qs).average, d("15.00"));
}

// 2 at 10,00, then on one day a delivery of 2 and a purchase of 10 at 20,00: 10 at 18,33,
// posted in either order (room 1 one way, its twin the other).
TEST_F(StockPropertyTest, ADeliveryBesideAPurchaseGivesOneDayInEitherOrder)
{
    const int p3 = 2; // room 1, P3: nothing yet
    for (const quint32 shift : {0u, twinShift}) {
        m_shift = shift;
        postPurchase(firstDay + 1, {{p3, Decimal(2), d("10.00")}});
        if (shift == 0)
            postExitOrDelivery(true, p3, firstDay + 2, Decimal(2));
        postPurchase(firstDay + 2, {{p3, Decimal(10), d("20.00")}});
        if (shift != 0)
            postExitOrDelivery(true, p3, firstDay + 2, Decimal(2));
        const auto day = position(1 + shift, u"P3"_qs, firstDay + 2);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->saldo, d("10"));
        EXPECT_EQ(day->average, d("18.33"));
        EXPECT_EQ(product(1 + shift, u"P3"_qs).average, d("18.33"));
    }
    m_shift = 0;
}

// A box of 12 bought 2,06 at 24,00, sent out 0,08 at 24,00 and adjusted out 0,02 at its
// cost of 24,00: the days run 24,00, 43,20, 43,56 (notation × price), and the product
// holds the last of them, before a rebuild, after it and in the copy of its catalogue.
TEST_F(StockPropertyTest, AnAdjustmentMovesTheProductsAverageWithItsDay)
{
    const int box = 1; // room 1, P2: a box of 12, nothing yet
    postPurchase(firstDay + 1, {{box, d("2.06"), d("24.00")}});
    postExitOrDelivery(false, box, firstDay + 2, d("0.08"), d("24.00"));
    Move adjustment;
    adjustment.kind = Move::Adjustment;
    adjustment.product = box;
    adjustment.day = firstDay + 3;
    adjustment.quantity = d("0.02");
    adjustment.price = d("24.00");
    postAdjustment(adjustment);
    const QStringList expected{"1/P2/81001 2.0600 24.00 24.00", "1/P2/81002 1.1000 43.20 24.00",
                               "1/P2/81003 1.0800 43.56 24.00"};
    // The ABC values a product at its cost price × its average: 24,00 × 43,56.
    const auto abcValue = [this] {
        const ProductRow row = product(1, u"P2"_qs);
        return (row.cost * row.average).rounded(2);
    };
    EXPECT_EQ(positions().filter(u"1/P2/"_qs), expected);
    EXPECT_EQ(product(1, u"P2"_qs).average, d("43.56"));
    EXPECT_EQ(abcValue(), d("1045.44"));
    ASSERT_TRUE(rebuildRoom(1, firstDay, firstDay + 3));
    EXPECT_EQ(positions().filter(u"1/P2/"_qs), expected);
    EXPECT_EQ(product(1, u"P2"_qs).stock, d("1.08"));
    EXPECT_EQ(product(1, u"P2"_qs).average, d("43.56"));
    EXPECT_EQ(abcValue(), d("1045.44"));
    catalogueCopy();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(product(copyRoom, u"P2"_qs).stock, d("1.08"));
    EXPECT_EQ(product(copyRoom, u"P2"_qs).average, d("43.56"));
    const auto opening = position(copyRoom, u"P2"_qs, m_copyDay);
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->average, d("43.56"));
    EXPECT_EQ(product(1, u"P2"_qs).average, d("43.56"));
}

// Room 1's 12 at 5,07 copied into room 3; a purchase of 5 at 3,00 there dated six days
// before the copy stands in its day, and the opening counts the stock afresh: 12 at 5,07,
// and so after a rebuild. The copy brought the cost price 5,07, which 3,00 does not raise.
TEST_F(StockPropertyTest, APurchaseBeforeTheOpeningLeavesTheCountedStock)
{
    const int p3 = 2, copied = 7; // room 1's P3 and its copy in room 3
    postPurchase(firstDay + 1, {{p3, Decimal(12), d("5.07")}});
    catalogueCopy();
    ASSERT_FALSE(HasFatalFailure());
    postPurchase(m_copyDay - 6, {{copied, Decimal(5), d("3.00")}});
    const auto roomThree = [this] { return positions().filter(u"3/P3/"_qs); };
    const QStringList expected{QStringLiteral("3/P3/%1 5.0000 3.00 5.07").arg(m_copyDay - 6),
                               QStringLiteral("3/P3/%1 12.0000 5.07 5.07").arg(m_copyDay)};
    EXPECT_EQ(roomThree(), expected);
    EXPECT_EQ(product(copyRoom, u"P3"_qs).stock, d("12"));
    EXPECT_EQ(product(copyRoom, u"P3"_qs).average, d("5.07"));
    ASSERT_TRUE(rebuildRoom(copyRoom, firstDay, m_copyDay));
    EXPECT_EQ(roomThree(), expected);
    EXPECT_EQ(product(copyRoom, u"P3"_qs).stock, d("12"));
    EXPECT_EQ(product(copyRoom, u"P3"_qs).average, d("5.07"));
}

// Invoices arrive out of date order: 2 at 2,9717 on day 8, then 6 at 7,155 on day 7,
// then 2 more at 2,9717 on day 8. Day 7: 6 at 7,16; day 8: (6 x 7,16 + 2 x 5,9434) / 10.
// The cost price: 7,16 from day 7 on, which day 8's typed 2,97 does not raise.
TEST_F(StockPropertyTest, BackdatedPurchaseCarriesIntoTheLaterDay)
{
    const int p3 = 2; // room 1, P3: no stock, no average yet
    const int32_t day7 = firstDay + 7, day8 = firstDay + 8;
    postPurchase(day8, {{p3, Decimal(2), d("2.9717")}});
    postPurchase(day7, {{p3, Decimal(6), d("7.155")}});
    postPurchase(day8, {{p3, Decimal(2), d("2.9717")}});
    EXPECT_EQ(positions().filter(u"1/P3/"_qs),
              (QStringList{"1/P3/81007 6.0000 7.16 7.16", "1/P3/81008 10.0000 5.48 7.16"}));
    EXPECT_EQ(product(1, u"P3"_qs).cost, d("7.16"));
    EXPECT_EQ(product(1, u"P3"_qs).stock, d("10"));
    EXPECT_EQ(product(1, u"P3"_qs).average, d("5.48"));
}

// An invoice prices one unit at 2,4849999; the item stores 2,4850 and the day is valued so:
// 2,49 at the import and after a rebuild, where the unrounded price gave 2,48 and then 2,49.
// The cost price comes from the stored price too: 2,49, where the unrounded one gave 2,48.
TEST_F(StockPropertyTest, AnInvoicePriceIsValuedAtTheFourPlacesItsItemStores)
{
    const int p3 = 2; // room 1, P3: nothing yet
    Move invoice;
    invoice.kind = Move::Nfe;
    invoice.room = 1;
    invoice.day = firstDay + 1;
    invoice.number = ++m_number;
    invoice.lines = {{p3, Decimal(1), d("2.4849999")}};
    postNfe(invoice);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(product(1, u"P3"_qs).average, d("2.49"));
    const QStringList imported = positions().filter(u"1/P3/"_qs);
    EXPECT_EQ(imported, (QStringList{u"1/P3/81001 1.0000 2.49 2.49"_qs}));
    EXPECT_EQ(product(1, u"P3"_qs).cost, d("2.49"));
    ASSERT_TRUE(rebuildRoom(1, firstDay, firstDay + 1));
    EXPECT_EQ(positions().filter(u"1/P3/"_qs), imported);
    EXPECT_EQ(product(1, u"P3"_qs).average, d("2.49"));
    EXPECT_EQ(product(1, u"P3"_qs).cost, d("2.49"));
}

// The copy opens room 3 today with room 1's stock; an exit and a delivery there the same
// day move from that opening, and a rebuild of the room keeps all of it.
TEST_F(StockPropertyTest, MovementsOnTheCopysDayStartFromItsOpening)
{
    const int copied = 5; // room 3, P1: arrives with room 1's 20 at 5,00
    catalogueCopy();
    ASSERT_FALSE(HasFatalFailure());
    postExitOrDelivery(false, copied, m_copyDay, Decimal(2)); // at 5,00
    postExitOrDelivery(true, copied, m_copyDay, Decimal(1));
    const QString day = QString::number(m_copyDay);
    const QStringList expected{"3/P1/" + day + " 17.0000 5.00 0.00"};
    const auto roomThree = [this] {
        QStringList lines;
        for (const QString &line : positions())
            if (line.startsWith(u"3/"))
                lines << line;
        return lines;
    };
    EXPECT_EQ(roomThree(), expected);
    EXPECT_EQ(product(copyRoom, u"P1"_qs).stock, d("17"));
    recorder.messages.clear();
    ASSERT_TRUE(rebuildRoom(copyRoom, firstDay, m_copyDay));
    EXPECT_EQ(roomThree(), expected);
    EXPECT_EQ(product(copyRoom, u"P1"_qs).stock, d("17"));
    EXPECT_EQ(product(copyRoom, u"P1"_qs).average, d("5.00"));
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.front().text);
}

} // namespace

namespace {

// Every product of `room` with its stock, average and cost price, and every position of
// it, the room told as room 1 (its twin's positions lined up with room 1's).
struct RoomCosts
{
    QStringList products;
    QStringList positions;
};

// The real invoices and a set of the test's own, posted in date order into room 1 and in
// the reverse order into its twin, 11: every product's cost price and every day's are the
// same, and a rebuild of every day then changes nothing. The set: P3 bought by NF-e and
// by hand on three days (5,00 and 4,00; 9,00; two invoices at 2,4849999 and 3,10 and a
// typed 3,00 on one day), P1 bought by an invoice dated before its count.
TEST_F(StockPropertyTest, CostPricesFollowThePurchasesInDateOrderWhateverTheOrderOfPosting)
{
    const int p1 = 0, p3 = 2;
    m_number = 9000; // numbers no real invoice of the room holds
    const auto purchase = [&](Move::Kind kind, int32_t day, int product, const char *quantity,
                              const char *price) {
        Move m;
        m.kind = kind;
        m.room = 1;
        m.day = day;
        m.number = ++m_number;
        m.lines = {{product, d(quantity), d(price)}};
        m_moves.push_back(m);
    };
    purchase(Move::Nfe, firstDay + 1, p3, "10", "5.00");
    purchase(Move::Purchase, firstDay + 1, p3, "2", "4.00");
    purchase(Move::Purchase, firstDay + 3, p3, "3", "9.00");
    purchase(Move::Nfe, firstDay + 5, p3, "1", "2.4849999");
    purchase(Move::Nfe, firstDay + 5, p3, "4", "3.10");
    purchase(Move::Purchase, firstDay + 5, p3, "1", "3.00");
    purchase(Move::Nfe, firstDay - 3, p1, "5", "11.00"); // before the count of the first day
    purchase(Move::Purchase, firstDay + 2, p1, "1", "7.00");
    const std::vector<size_t> inDateOrder = dateOrder();
    post(inDateOrder, 0);
    ASSERT_FALSE(HasFatalFailure());
    post({inDateOrder.rbegin(), inDateOrder.rend()}, twinShift);
    ASSERT_FALSE(HasFatalFailure());

    // The real invoices, oldest first into room 1 and newest first into 11 (one of them is
    // the same invoice as another, refused the second time in either order).
    int invoices = 0;
    if (nfeSamplesPresent()) {
        std::vector<std::pair<int32_t, QString>> dated;
        for (const QFileInfo &file :
             QDir(nfeSamplesFolder()).entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
            const purchases::NfeReadResult read =
                purchases::NfeReader::readFile(file.absoluteFilePath());
            ASSERT_FALSE(read.refusal) << qPrintable(file.fileName());
            dated.push_back({read.invoices.front().emissionDate, file.absoluteFilePath()});
        }
        std::sort(dated.begin(), dated.end());
        for (const quint32 room : {1u, 1u + twinShift}) {
            int imported = 0;
            const auto one = [&](const QString &path) {
                const purchases::NfeImportResult result = importFile(path, room);
                EXPECT_TRUE(result.imported() ||
                            result.outcome == purchases::NfeImportResult::Refused)
                    << qPrintable(result.message);
                imported += result.imported() ? 1 : 0;
            };
            if (room == 1)
                for (const auto &[day, path] : dated)
                    one(path);
            else
                for (auto at = dated.rbegin(); at != dated.rend(); ++at)
                    one(at->second);
            EXPECT_EQ(imported, int(dated.size()) - 1); // the one invoice twice
            invoices = imported;
        }
    } else {
        std::cout << "no real NF-e invoices in " << nfeSamplesFolder().toStdString()
                  << ": the test's own set alone\n";
    }

    const auto costs = [this](quint32 room) {
        RoomCosts c;
        for (const QString &line : dump(PRODUTO, [] {
                 auto &pro = PRODUTO.rec(); // the reading context's
                 return QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(pro.CODIGOFILIAL.value())
                     .arg(pro.CODIGOPRODUTO.clipped(), pro.ESTOQUEATUAL.value().toString(),
                          pro.PRECOCUSTOMEDIO.value().toString(),
                          pro.PRECOCUSTO.value().toString());
             }))
            if (line.section(u' ', 0, 0).toUInt() == room)
                c.products << line.section(u' ', 1);
        c.products.sort();
        for (const QString &line : positions())
            if (line.section(u'/', 0, 0).toUInt() == room)
                c.positions << line.mid(line.indexOf(u'/'));
        return c;
    };
    const RoomCosts dateOrdered = costs(1);
    const RoomCosts reversed = costs(1 + twinShift);
    EXPECT_EQ(reversed.products, dateOrdered.products);
    EXPECT_EQ(reversed.positions, dateOrdered.positions);
    // The test's own set, figured by hand.
    EXPECT_EQ(product(1, u"P3"_qs).cost, d("3.10"));
    EXPECT_EQ(positions()
                  .filter(QRegularExpression(u"^1/P3/"_qs))
                  .replaceInStrings(QRegularExpression(u" .* "_qs), u" "_qs),
              (QStringList{QStringLiteral("1/P3/%1 5.00").arg(firstDay + 1),
                           QStringLiteral("1/P3/%1 9.00").arg(firstDay + 3),
                           QStringLiteral("1/P3/%1 3.10").arg(firstDay + 5)}));
    EXPECT_EQ(position(1, u"P1"_qs, firstDay - 3)->cost, d("11.00"));
    EXPECT_EQ(product(1, u"P1"_qs).cost, d("7.00")); // from the count's own 0,00
    std::cout << "preço de custo igual nas duas ordens: " << dateOrdered.products.size()
              << " produtos, " << dateOrdered.positions.size() << " posições (" << invoices
              << " NF-e reais)\n";

    for (const quint32 room : {1u, 1u + twinShift})
        ASSERT_TRUE(rebuildRoom(room, 1, std::numeric_limits<int32_t>::max() - 1));
    EXPECT_EQ(costs(1).products, dateOrdered.products);
    EXPECT_EQ(costs(1).positions, dateOrdered.positions);
    EXPECT_EQ(costs(1 + twinShift).products, dateOrdered.products);
    EXPECT_EQ(costs(1 + twinShift).positions, dateOrdered.positions);
}

} // namespace
