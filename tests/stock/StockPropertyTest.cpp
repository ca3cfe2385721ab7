#include "../purchases/NfeText.h"
#include "StockFixture.h"

#include "data/FileUse.h"
#include "inventory/CatalogueCopy.h"
#include "purchases/NfeImport.h"
#include "shell/ProgramGlobals.h"

#include "stock/BalanceRebuild.h"
#include "stock/CalculaEstoque.h"
#include "stock/DeliveryPostings.h"
#include "stock/ExitPostings.h"
#include "stock/GravaAcertoBalanco.h"
#include "stock/PurchasePostings.h"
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

#include "platform/files/CreateRoots.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
};

// A CA held by products of every room; package sizes of 1 and above. Room 3's products
// arrive by the catalogue copy, with room 1's stock as their opening.
const Product products[] = {
    {1, "P1", 1, "20", "5.00", 900}, {1, "P2", 12, "0", "0", 0},
    {1, "P3", 1, "0", "0", 0},       {2, "P1", 1, "8", "6.00", 900},
    {2, "Q2", 10, "3", "4.00", 0},   {copyRoom, "P1", 1, "", "", 900},
    {copyRoom, "P2", 12, "", "", 0}, {copyRoom, "P3", 1, "", "", 0},
};

constexpr quint32 rooms[] = {1, 2, copyRoom};

struct LiveItem
{
    bool purchase;
    quint32 number; // the document
    int index;      // the item within it, from 0
    int product;
    Decimal quantity;
};

// A folder in memory when the system has one: every posting commits, and waiting for
// the disk is not what this test measures.
QString memoryFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/trev-XXXXXX");
}

// Random movements of every kind posted through the postings the forms and the NF-e import
// call, with the buffers as they leave them, and a copy of a room's catalogue; what each
// sequence did is kept to print on failure.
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
        for (files::DataFile *file :
             {static_cast<files::DataFile *>(&COMPRAS), static_cast<files::DataFile *>(&MOVENTRA),
              static_cast<files::DataFile *>(&VENDAS), static_cast<files::DataFile *>(&MOVVENDA),
              static_cast<files::DataFile *>(&ACERTBAL), static_cast<files::DataFile *>(&EPI)})
            hold(*file);
        for (quint16 room : rooms) {
            data::FileUse::take(FILIAIS);
            auto &fil = FILIAIS.rec();
            fil.clear();
            fil.CODIGOFILIAL = room;
            fil.NOMEFILIAL = QStringLiteral("Sala %1").arg(room);
            EXPECT_TRUE(FILIAIS.add()) << qPrintable(files::error());
            data::FileUse::release(FILIAIS);
        }
        for (const Product &p : products) {
            const bool copied = p.room == copyRoom;
            if (!copied) {
                addProduct(p.room, QString::fromLatin1(p.code), p.size, p.opening, p.average);
                if (d(p.opening) > Decimal())
                    addPosition(p.room, QString::fromLatin1(p.code), firstDay, p.opening,
                                p.average);
            }
            m_stock.push_back(copied ? Decimal() : d(p.opening));
            m_present.push_back(!copied);
        }
        for (const Product &p : products)
            if (p.ca && p.room != copyRoom)
                setCa(p.room, p.code, p.ca);
        ASSERT_TRUE(work.isValid());
    }

    void setCa(quint32 room, const char *code, qint32 ca)
    {
        readProduct(room, QString::fromLatin1(code));
        PRODUTO.rec().CA = ca;
        ASSERT_TRUE(PRODUTO.put()) << qPrintable(files::error());
    }

    // The stock a movement leaves, as the forms compute it.
    std::optional<Decimal> moved(int product, bool in, const Decimal &quantity)
    {
        const Product &p = products[product];
        const Decimal size(p.size);
        if (p.size == 1)
            return in ? m_stock[product] + quantity : m_stock[product] - quantity;
        return stock::CalculaEstoque(in ? u"+" : u"-", size, quantity, m_stock[product]);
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

    int32_t postingDay(quint32 room)
    {
        int32_t &last = lastDay(room);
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
                 .arg(products[product].room)
                 .arg(QString::fromLatin1(products[product].code), q.toString(), price.toString()));
    }

    bool readProductOf(int product)
    {
        readProduct(products[product].room, QString::fromLatin1(products[product].code));
        return !HasFatalFailure();
    }

    struct PurchaseLine
    {
        int product;
        Decimal quantity;
        Decimal price;
    };

    // A typed purchase of one to two items of one room.
    void purchase()
    {
        const int product = presentProduct();
        const int32_t day = postingDay(products[product].room);
        std::vector<PurchaseLine> lines;
        for (const int which : documentProducts(product))
            lines.push_back({which, quantity(which), Decimal::fromUnits(pick(100, 5000), 2)});
        postPurchase(day, lines);
    }

    // One or two products of the room of `product`, that one first.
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

    // An NF-e of the room, imported as the import window imports it: a product of one
    // unit a package takes a weighed quantity, a box whole ones.
    void nfe()
    {
        const int product = presentProduct();
        const quint32 room = products[product].room;
        const int32_t day = postingDay(room);
        const quint32 number = ++m_number;
        QString items;
        std::vector<PurchaseLine> lines;
        for (const int which : documentProducts(product)) {
            const Decimal q = products[which].size == 1 ? Decimal::fromUnits(pick(1, 150000), 4)
                                                        : Decimal(pick(1, 3));
            const Decimal price = Decimal::fromUnits(pick(100, 5000), 2);
            lines.push_back({which, q, price});
            items += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%2</cProd><xProd>ITEM</xProd>"
                                    "<qCom>%3</qCom><vUnCom>%4</vUnCom><vProd>%5</vProd></prod>"
                                    "</det>\n")
                         .arg(lines.size())
                         .arg(QString::fromLatin1(products[which].code), q.toString(),
                              price.toString(2), (q * price).toString(2));
        }
        QString xml = nfeText();
        const qsizetype from = xml.indexOf(u"<det ");
        xml.replace(from, xml.indexOf(u"</infNFe>") - from, items);
        xml.replace(u"<nNF>123</nNF>"_qs, QStringLiteral("<nNF>%1</nNF>").arg(number));
        xml.replace(u"2024-03-15"_qs, rt::toQDate(day).toString(Qt::ISODate));
        QFile file(QDir(dataFolder()).filePath(QStringLiteral("nfe-%1.xml").arg(number)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        file.close();

        std::vector<files::DataFile *> taken = purchases::NfeImport::dataFiles();
        for (files::DataFile *f : taken)
            data::FileUse::take(*f);
        const purchases::NfeImportResult result =
            purchases::NfeImport::importFile(file.fileName(), int(room));
        for (files::DataFile *f : taken)
            data::FileUse::release(*f);
        file.remove();
        ASSERT_TRUE(result.imported()) << qPrintable(result.message) << '\n'
                                       << qPrintable(m_log.join(u'\n'));
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto after = moved(lines[i].product, true, lines[i].quantity);
            ASSERT_TRUE(after);
            m_stock[size_t(lines[i].product)] = *after;
            m_live.push_back({true, number, int(i), lines[i].product, lines[i].quantity});
            noteMovement(QStringLiteral("NF-e %1").arg(number), day, lines[i].product,
                         lines[i].quantity, lines[i].price);
        }
    }

    // Room 1's catalogue copied into room 3 through the copy window's run; its products
    // arrive with room 1's stock as the opening of today, and move on later days.
    void catalogueCopy()
    {
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Numero2 = copyRoom;
        QCoro::waitFor(inventory::copyCatalogue());
        ASSERT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.front().text);
        m_copyDay = rt::today();
        m_lastCopyRoomDay = m_copyDay + 1;
        for (size_t k = 0; k < std::size(products); ++k) {
            if (products[k].room != copyRoom)
                continue;
            for (size_t source = 0; source < std::size(products); ++source)
                if (products[source].room == 1 && !qstrcmp(products[source].code, products[k].code))
                    m_stock[k] = m_stock[source];
            m_present[k] = true;
        }
        note(QStringLiteral("cópia do catálogo 1 para %1 dia %2").arg(copyRoom).arg(m_copyDay));
    }

    void postPurchase(int32_t day, const std::vector<PurchaseLine> &lines)
    {
        const quint32 room = products[lines.front().product].room;
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = room;
        com.FORNECE = 100;
        com.NUMERONOTAF = ++m_number;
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
            move.NUMERONOTAF = m_number;
            move.SERIE = "A";
            move.CODIGOPRODUTO = QString::fromLatin1(products[which].code);
            move.QUANTIDADE = q;
            move.PRECOCUSTO = price;
            move.VALORTOTAL = q * price;
            com.VALORNOTAFISCAL += q * price;
            com.VALORTOTALNF += q * price;
            if (!readProductOf(which))
                return;
            const auto after = moved(which, true, q);
            ASSERT_TRUE(after);
            auto &pro = PRODUTO.rec();
            pro.ESTOQUEATUAL = *after;
            pro.PRECOCUSTO = price;
            ASSERT_EQ(QCoro::waitFor(stock::GravaCompraItem(1)), 0) << qPrintable(m_log.join('\n'));
            m_stock[which] = *after;
            m_live.push_back({true, m_number, int(i), which, q});
            noteMovement(QStringLiteral("compra %1").arg(m_number), day, which, q, price);
        }
    }

    void exitOrDelivery(bool delivery)
    {
        const int product = presentProduct();
        if (delivery && !products[product].ca)
            return;
        const Decimal q = delivery ? Decimal(pick(1, 3)) : quantity(product);
        const auto after = moved(product, false, q);
        if (!after || after->isNegative() || q.isZero())
            return; // the forms refuse a negative stock
        postExitOrDelivery(delivery, product, postingDay(products[product].room), q);
    }

    void postExitOrDelivery(bool delivery, int product, int32_t day, const Decimal &q)
    {
        const Product &p = products[product];
        const auto after = moved(product, false, q);
        ASSERT_TRUE(after);
        if (!readProductOf(product))
            return;
        auto &pro = PRODUTO.rec();
        const Decimal price = pro.PRECOCUSTOMEDIO.value();
        if (delivery) {
            auto &epi = EPI.rec();
            epi.clear();
            epi.CODIGOEMPRESA = 1;
            epi.MATRICULA = static_cast<quint16>(pick(1, 50));
            epi.DATAENTREGA = day;
            epi.CA = p.ca;
            epi.QUANTIDADE = qint32(q.truncated().toInt64());
            pro.ESTOQUEATUAL = *after;
            ASSERT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 0);
        } else {
            auto &ven = VENDAS.rec();
            ven.clear();
            ven.CODIGOFILIAL = p.room;
            ven.CODIGOCLIENTE = 10;
            ven.SERIE = "U";
            ven.CODIGOVENDED = 3;
            ven.DATAEMISSAO = day;
            ven.DATAMOVIMENTO = day;
            ASSERT_EQ(QCoro::waitFor(stock::GravaSaida(1)), 0);
            auto &movv = MOVVENDA.rec();
            movv.clear();
            movv.CODIGOFILIAL = static_cast<quint16>(p.room);
            movv.CODIGOCLIENTE = 10;
            movv.NUMERONOTAF = static_cast<quint32>(ven.NUMERONOTAF);
            movv.SERIE = ven.SERIE.text();
            movv.CODIGOPRODUTO = QString::fromLatin1(p.code);
            movv.QUANTIDADE = q;
            movv.PRECO = price;
            movv.VALORTOTAL = q * price;
            if (!readProductOf(product))
                return;
            pro.ESTOQUEATUAL = *after;
            ASSERT_EQ(QCoro::waitFor(stock::GravaSaidaItem(1)), 0);
            m_live.push_back({false, quint32(ven.NUMERONOTAF), 0, product, q});
        }
        m_stock[product] = *after;
        noteMovement(delivery ? u"entrega"_qs : u"saída"_qs, day, product, q, price);
    }

    void adjustment()
    {
        const int product = presentProduct();
        const Product &p = products[product];
        const bool in = pick(0, 1) == 0;
        const Decimal q = quantity(product);
        const auto after = moved(product, in, q);
        if (!after || after->isNegative() || q.isZero())
            return;
        const int32_t day = postingDay(p.room);
        const Decimal price = Decimal::fromUnits(pick(100, 3000), 2);
        auto &ace = ACERTBAL.rec();
        ace.clear();
        ace.SEQUENCIA = ++m_sequence;
        ace.CODIGOFILIAL = p.room;
        ace.DATAMOVIMENTO = day;
        ace.TIPOMOVIMENTO = "E";
        ASSERT_TRUE(ACERTBAL.add());
        ace.CODIGOPRODUTO = QString::fromLatin1(p.code);
        ace.QUANTIDADE = q;
        ace.PRECOCUSTO = price;
        ace.TIPOMOVIMENTO = in ? "E" : "S";
        if (!readProductOf(product))
            return;
        auto &pro = PRODUTO.rec();
        pro.ESTOQUEATUAL = *after;
        pro.PRECOCUSTO = price;
        ASSERT_EQ(QCoro::waitFor(stock::GravaAcertoBalanco(1)), 0);
        m_stock[product] = *after;
        noteMovement(in ? u"acerto E"_qs : u"acerto S"_qs, day, product, q, price);
    }

    // Reads the document and, for an item, the n-th of its items, watched, as the forms do.
    template <class Doc, class Item>
    void readDocument(files::File<Doc> &docs, files::File<Item> &items, const LiveItem &live,
                      bool item)
    {
        auto &doc = docs.rec();
        docs.setRecordOrder();
        while (docs.next())
            if (doc.NUMERONOTAF == live.number && doc.CODIGOFILIAL == products[live.product].room)
                break;
        ASSERT_EQ(quint32(doc.NUMERONOTAF), live.number);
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
        for (int i = 0; i <= live.index; ++i)
            ASSERT_TRUE(items.next());
        const qint64 itemAt = items.pointer();
        items.watch();
        ASSERT_TRUE(items.getPosition(itemAt));
    }

    // Cancels a live item, or its whole document, on the last posting day.
    void cancellation()
    {
        if (m_live.empty())
            return;
        const size_t which = size_t(pick(0, qint64(m_live.size()) - 1));
        const LiveItem live = m_live[which];
        const bool whole = pick(0, 2) == 0;
        const int32_t day = lastDay(products[live.product].room);
        stock::setDataMov(rt::dayToDigits(day));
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
            const Decimal q = g.quantity;
            std::swap(after, m_stock);
            const auto next = moved(g.product, !live.purchase, q);
            std::swap(after, m_stock);
            if (!next || next->isNegative())
                return;
            after[g.product] = *next;
        }
        if (live.purchase) {
            readDocument(COMPRAS, MOVENTRA, live, !whole);
            if (HasFatalFailure())
                return;
            if (!whole) {
                const auto &move = MOVENTRA.rec();
                const int product = live.product;
                if (!readProductOf(product))
                    return;
                ASSERT_EQ(move.CODIGOPRODUTO.clipped(),
                          QString::fromLatin1(products[product].code));
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompraItem(1)), 0);
            } else {
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompra(1)), 0);
            }
        } else {
            readDocument(VENDAS, MOVVENDA, live, !whole);
            if (HasFatalFailure())
                return;
            if (!whole)
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaidaItem(1)), 0);
            else
                ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaida(1)), 0);
        }
        m_stock = after;
        std::erase_if(m_live, [&](const LiveItem &l) {
            return std::any_of(gone.begin(), gone.end(), [&](const LiveItem &g) {
                return g.purchase == l.purchase && g.number == l.number && g.index == l.index &&
                       products[g.product].room == products[l.product].room;
            });
        });
        note(QStringLiteral("cancela %1 %2 %3 dia %4")
                 .arg(whole ? u"documento" : u"item")
                 .arg(live.purchase ? u"compra" : u"saída")
                 .arg(live.number)
                 .arg(day));
    }

    // Every product's stock and average, and every position's day, average and value.
    struct State
    {
        QStringList products;
        QStringList averages;   // "room/code/day average"
        QStringList lastValues; // what the next posting starts from
        QStringList all;
    };

    State state()
    {
        State s;
        for (size_t k = 0; k < std::size(products); ++k) {
            if (!m_present[k])
                continue;
            const Product &p = products[k];
            const ProductRow row = product(p.room, QString::fromLatin1(p.code));
            s.products << QStringLiteral("%1/%2 %3 %4")
                              .arg(p.room)
                              .arg(QString::fromLatin1(p.code), row.stock.toString(),
                                   row.average.toString(2));
        }
        QString last;
        QString lastValue;
        for (const QString &line : positions()) {
            const QStringList f = line.split(u' ');
            s.averages << f[0] + u' ' + f[2];
            const QString who = f[0].section(u'/', 0, 1);
            if (who != last && !last.isEmpty())
                s.lastValues << lastValue;
            last = who;
            lastValue = who + u' ' + f[1] + u' ' + f[2];
        }
        if (!last.isEmpty())
            s.lastValues << lastValue;
        s.all = positions();
        return s;
    }

    bool rebuildRoom(quint32 room, int32_t from, int32_t to)
    {
        stock::BalanceRebuild run(room, from, to, work.path());
        run.sliceMillis = 50;
        return QCoro::waitFor(run.run());
    }

    void checkSequence(unsigned seed)
    {
        const QString log = QStringLiteral("semente %1:\n").arg(seed) + m_log.join(u'\n');
        for (size_t i = 0; i < std::size(products); ++i) {
            if (!m_present[i])
                continue;
            const ProductRow row = product(products[i].room, QString::fromLatin1(products[i].code));
            EXPECT_EQ(row.stock, m_stock[i]) << products[i].code << '\n' << qPrintable(log);
            EXPECT_FALSE(row.average.isNegative()) << products[i].code << '\n' << qPrintable(log);
        }
        // A backdated exit may take a past day's balance below 0; no average goes there.
        for (const QString &line : positions())
            EXPECT_FALSE(line.section(u' ', 2, 2).startsWith(u'-')) << qPrintable(line) << '\n'
                                                                    << qPrintable(log);
        // The whole period, a part of it, and that part again: no stock, no average and no
        // position changes, nor what the next posting starts from.
        const State before = state();
        State previous;
        for (int round = 0; round < 3; ++round) {
            for (const quint32 room : rooms) {
                const int32_t last = lastDay(room);
                const int32_t middle = openingDay(room) + (last - openingDay(room)) / 2;
                if (room != copyRoom || m_copyDay) {
                    ASSERT_TRUE(rebuildRoom(room, round == 0 ? firstDay : middle, last))
                        << qPrintable(log);
                }
            }
            const State after = state();
            if (round == 2) {
                EXPECT_EQ(after.all, previous.all) << "a second run" << '\n' << qPrintable(log);
                break;
            }
            previous = after;
            EXPECT_EQ(after.products, before.products) << round << '\n' << qPrintable(log);
            EXPECT_EQ(after.averages, before.averages) << round << '\n' << qPrintable(log);
            // What the next posting starts from: the last position, which after a rebuild
            // holds the product's stock. One left behind by a backdated posting (later days
            // are not moved) is put right; any other stays.
            ASSERT_EQ(after.lastValues.size(), before.lastValues.size()) << qPrintable(log);
            for (qsizetype i = 0; i < after.lastValues.size(); ++i) {
                const QStringList was = before.lastValues[i].split(u' ');
                const QStringList now = after.lastValues[i].split(u' ');
                QString stock;
                for (const QString &line : after.products)
                    if (line.section(u' ', 0, 0) == now[0])
                        stock = line.section(u' ', 1, 1);
                EXPECT_EQ(now[1], stock) << qPrintable(after.lastValues[i]) << '\n'
                                         << qPrintable(log);
                EXPECT_EQ(now[2], was[2]) << qPrintable(after.lastValues[i]) << '\n'
                                          << qPrintable(log);
                if (was[1] == stock) {
                    EXPECT_EQ(now, was) << qPrintable(log);
                }
            }
        }
    }

    void runSequence(unsigned seed, int movements)
    {
        m_random.seed(seed);
        const int copyAt = int(pick(0, movements - 1));
        for (int i = 0; i < movements && !HasFatalFailure(); ++i) {
            if (i == copyAt) {
                catalogueCopy();
                continue;
            }
            switch (pick(0, 10)) {
            case 0:
            case 1:
                purchase();
                break;
            case 2:
            case 3:
                nfe();
                break;
            case 4:
            case 5:
                exitOrDelivery(false);
                break;
            case 6:
            case 7:
                exitOrDelivery(true);
                break;
            case 8:
                adjustment();
                break;
            default:
                cancellation();
            }
        }
        if (!HasFatalFailure())
            checkSequence(seed);
    }

    std::mt19937 m_random;
    std::vector<Decimal> m_stock;
    std::vector<bool> m_present; // room 3's products arrive with the copy
    std::vector<LiveItem> m_live;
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

INSTANTIATE_TEST_SUITE_P(Seeds, StockPropertySeedTest, testing::Values(11u, 2027u, 77u));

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

// Invoices arrive out of date order: 2 at 2,9717 on day 8, then 6 at 7,155 on day 7,
// then 2 more at 2,9717 on day 8. Day 7: 6 at 7,16; day 8: (6 x 7,16 + 2 x 5,9434) / 10.
TEST_F(StockPropertyTest, BackdatedPurchaseCarriesIntoTheLaterDay)
{
    const int p3 = 2; // room 1, P3: no stock, no average yet
    const int32_t day7 = firstDay + 7, day8 = firstDay + 8;
    postPurchase(day8, {{p3, Decimal(2), d("2.9717")}});
    postPurchase(day7, {{p3, Decimal(6), d("7.155")}});
    postPurchase(day8, {{p3, Decimal(2), d("2.9717")}});
    EXPECT_EQ(positions().filter(u"1/P3/"_qs),
              (QStringList{"1/P3/81007 6.0000 7.16 7.16", "1/P3/81008 10.0000 5.48 2.97"}));
    EXPECT_EQ(product(1, u"P3"_qs).stock, d("10"));
    EXPECT_EQ(product(1, u"P3"_qs).average, d("5.48"));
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
