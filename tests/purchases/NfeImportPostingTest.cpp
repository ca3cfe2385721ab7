/*
 * Follows an imported item into the stock figures: the product's current stock and average cost,
 * the dated positions in POSESTOK, and the notes or refusal the user gets. Each test builds the
 * same small invoice, sets up the product as new, known, boxed or already opened, imports, and
 * compares exact decimals. The helpers move the shared record buffers, so a value is read afresh
 * through product() or positions() after each step. One test goes on to post an exit, to show that
 * later movements build on the import.
 */
#include "NfeFixture.h"
#include "NfeText.h"
#include "StockRecords.h"

#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/rt/DayDate.h"
#include "stock/CalculaEstoque.h"
#include "stock/ExitPostings.h"

#include <QCoro/QCoroTask>
#include <QFile>

using namespace data;

namespace {

// makeDate() takes month, day, year. The day must stay the one that fractionalInvoice() writes
// into the XML.
int32_t emissionDay()
{
    return rt::makeDate(1, 1, 2020);
}

} // namespace

// A one-item invoice with a fractional quantity, as a scale weighs it: 2.95 at 14.00.
class NfeImportPostingTest : public NfeFixture
{
protected:
    // Turns the standard test invoice into a one-item one dated on emissionDay(). The amounts
    // agree with each other: 2.95 x 14.00 = 41.30.
    QString fractionalInvoice(const QString &code = QStringLiteral("E-COM11"))
    {
        QString xml = nfeText();
        xml.replace(QStringLiteral("2024-03-15T10:20:30"), QStringLiteral("2020-01-01T09:00:00"));
        const qsizetype from = xml.indexOf(QStringLiteral("<det "));
        const qsizetype to = xml.indexOf(QStringLiteral("</infNFe>"));
        // Cuts from the first item up to the closing tag, so whatever nfeText() has after its
        // items goes as well and the new item ends the invoice.
        xml.replace(from, to - from,
                    QStringLiteral("<det nItem=\"1\"><prod><cProd>%1</cProd><xProd>BALANCA</xProd>"
                                   "<qCom>2.9500</qCom><vUnCom>14.0000000000</vUnCom>"
                                   "<vProd>41.30</vProd></prod></det>\n")
                        .arg(code));
        return write(QStringLiteral("pesada.xml"), xml.toUtf8());
    }

    // Stores the product alone, with no position or opening behind its stock; tests that need
    // those write them separately. The size is the number of units in a package.
    void addProduct(const char *code, quint32 size, const char *stock, const char *average)
    {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::fromLatin1(code);
        pro.QUANTEMBALAGEM = size;
        pro.ESTOQUEATUAL = dec(stock);
        pro.PRECOCUSTOMEDIO = dec(average);
        ASSERT_TRUE(PRODUTO.add());
    }

    struct Product
    {
        rt::Decimal stock, average;
    };
    // Reads the product from the file again and returns copies, so the result stays good when the
    // shared record moves on. A missing product fails the check and names the code.
    Product product(const char *code)
    {
        if (!PRODUTO.isOpen()) // a posting's release closes what it alone held
            PRODUTO.open();
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::fromLatin1(code);
        EXPECT_TRUE(PRODUTO.get(pro.CHAVE_01)) << code;
        return {pro.ESTOQUEATUAL.value(), pro.PRECOCUSTOMEDIO.value()};
    }

    // One line per record, as "room/product/day balance average", in the order the records were
    // written. The numbers keep their stored decimals, so 2.95 appears as 2.9500.
    QStringList positions()
    {
        QStringList out;
        auto &pose = POSESTOK.rec();
        POSESTOK.setRecordOrder();
        while (POSESTOK.next())
            out << QStringLiteral("%1/%2/%3 %4 %5")
                       .arg(pose.CODIGOFILIAL.value())
                       .arg(pose.CODIGOPRODUTO.clipped())
                       .arg(pose.ULTIMAATUALIZACAO.value())
                       .arg(pose.SALDO.value().toString(), pose.PRECOCUSTOMEDIO.value().toString());
        return out;
    }

    // An exit item of the product as the exit item form posts it.
    int exitOne(const char *code, int32_t day, const char *quantity, const char *price)
    {
        for (files::DataFile *file :
             {static_cast<files::DataFile *>(&VENDAS), static_cast<files::DataFile *>(&MOVVENDA)}) {
            // Files that are already open are used as they are; the others are created in the
            // test's folder.
            if (file->isOpen())
                continue;
            file->setName(pathOf(file->label()));
            EXPECT_TRUE(file->create());
            EXPECT_TRUE(file->open());
        }
        auto &ven = VENDAS.rec();
        ven.clear();
        ven.CODIGOFILIAL = 1;
        ven.CODIGOCLIENTE = 10;
        ven.NUMERONOTAF = 1;
        ven.SERIE = "U";
        ven.DATAMOVIMENTO = day;
        EXPECT_TRUE(VENDAS.add());
        auto &movv = MOVVENDA.rec();
        movv.clear();
        movv.CODIGOFILIAL = 1;
        movv.CODIGOCLIENTE = 10;
        movv.NUMERONOTAF = 1;
        movv.SERIE = "U";
        movv.CODIGOPRODUTO = QString::fromLatin1(code);
        movv.QUANTIDADE = dec(quantity);
        movv.PRECO = dec(price);
        // The item's total comes from the same two numbers as its quantity and price, so the three
        // cannot disagree.
        movv.VALORTOTAL = dec(quantity) * dec(price);
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::fromLatin1(code);
        PRODUTO.watch();
        EXPECT_TRUE(PRODUTO.get(pro.CHAVE_01));
        // The reduced stock is only set in the record, with no put() here; storing it is left to
        // the posting. With a package of one, 2.95 less 1 gives 1.95.
        pro.ESTOQUEATUAL =
            *stock::CalculaEstoque(u"-", rt::Decimal(qint64(pro.QUANTEMBALAGEM.value())),
                                   dec(quantity), pro.ESTOQUEATUAL.value());
        // The posting is a coroutine, so waitFor() blocks until it has finished and its code is
        // known; the caller expects 0. It works from the sale, item and product records filled
        // above, which is why both sales files are closed only afterwards.
        const int result = QCoro::waitFor(stock::GravaSaidaItem(1));
        VENDAS.close();
        MOVVENDA.close();
        return result;
    }
};

TEST_F(NfeImportPostingTest, AnImportPostsLikeATypedPurchase)
{
    const auto result = import(fractionalInvoice());
    ASSERT_TRUE(result.imported()) << qPrintable(result.message);
    // A new product of one unit a package: 2.95 as a plain decimal, the average its price.
    EXPECT_EQ(product("E-COM11").stock, dec("2.95"));
    EXPECT_EQ(product("E-COM11").average, dec("14.00"));
    EXPECT_EQ(positions(),
              QStringList{QStringLiteral("1/E-COM11/%1 2.9500 14.00").arg(emissionDay())});
    LASTLANC.setRecordOrder();
    // The import must also have recorded its day in LASTLANC.
    ASSERT_TRUE(LASTLANC.next());
    EXPECT_EQ(LASTLANC.rec().ULTIMAATUALIZACAO.value(), emissionDay());

    // An exit after it starts from the imported position: 2.95 - 1 = 1.95, and at the
    // average (41.30 - 14.00) / 1.95 = 14.00, never below zero.
    ASSERT_EQ(exitOne("E-COM11", emissionDay() + 1, "1", "14.00"), 0);
    EXPECT_EQ(product("E-COM11").stock, dec("1.95"));
    EXPECT_EQ(product("E-COM11").average, dec("14.00"));
}

TEST_F(NfeImportPostingTest, AKnownProductAveragesWithItsStockAndKeyIgnoresCase)
{
    // 5 held at 12.00 before any position; the file spells the code in lower case.
    addProduct("E-COM11", 1, "5", "12.00");
    const auto result = import(fractionalInvoice(QStringLiteral("e-com11")));
    ASSERT_TRUE(result.imported()) << qPrintable(result.message);
    // Still one product: the lower-case code found the existing one instead of adding a second.
    EXPECT_EQ(PRODUTO.records(), 1);
    // (5 x 12.00 + 41.30) / 7.95 = 12.7421...
    EXPECT_EQ(product("E-COM11").stock, dec("7.95"));
    // 60.00 + 41.30 = 101.30, and 101.30 / 7.95 is kept to two decimals as 12.74.
    EXPECT_EQ(product("E-COM11").average, dec("12.74"));
    MOVENTRA.setRecordOrder();
    ASSERT_TRUE(MOVENTRA.next());
    EXPECT_EQ(MOVENTRA.rec().CODIGOPRODUTO.clipped(), u"E-COM11"); // the product's spelling
}

TEST_F(NfeImportPostingTest, AFractionOnAProductCountedInBoxesIsRefused)
{
    // Packages of 12 are what set this case apart: the same 2.95 is accepted where a package holds
    // one unit.
    addProduct("E-COM11", 12, "5", "12.00");
    // Taken once the product is stored, so a difference can only come from the import. The dump
    // takes in the Audit table as well, so a refusal must leave no trace there either.
    const QString before = dump();
    const auto result = import(fractionalInvoice());
    EXPECT_EQ(result.outcome, purchases::NfeImportResult::Refused);
    EXPECT_TRUE(result.message.contains(u"item 1")) << qPrintable(result.message);
    EXPECT_TRUE(result.message.contains(u"E-COM11")) << qPrintable(result.message);
    // The message writes the quantity with a decimal comma.
    EXPECT_TRUE(result.message.contains(u"2,95")) << qPrintable(result.message);
    EXPECT_EQ(dump(), before);
}

// The product opened in the room after the invoice's date (a catalogue copy of 12 at 5,07):
// the item stands in its day, the counted stock stays, and the outcome names it.
TEST_F(NfeImportPostingTest, AnItemDatedBeforeTheProductsOpeningIsNamed)
{
    // Ten days after the invoice, so the imported item falls before the product's opening.
    const int32_t opened = emissionDay() + 10;
    addProduct("E-COM11", 1, "12", "5.07");
    {
        rt::Context writer; // as the copy wrote them, on a context of its own
        rt::ContextScope in(writer);
        writeOpening({1, QStringLiteral("E-COM11"), opened, dec("12"), dec("5.07"), dec("5.07")});
        writePosition({1, QStringLiteral("E-COM11"), opened, dec("12"), dec("5.07"), dec("5.07")});
    }

    const auto result = import(fractionalInvoice());
    ASSERT_TRUE(result.imported()) << qPrintable(result.message);
    EXPECT_EQ(result.notes,
              QStringList{QStringLiteral("Item 1 (produto E-COM11): Este produto tem abertura de "
                                         "estoque em %1 neste Trevolandime: este lançamento não "
                                         "altera o estoque atual.")
                              .arg(rt::toQDate(opened).toString(u"dd/MM/yyyy"))});
    // The later opening already states the stock as 12, so the 2.95 must not be added to it, nor
    // the average change.
    EXPECT_EQ(product("E-COM11").stock, dec("12"));
    EXPECT_EQ(product("E-COM11").average, dec("5.07"));
    QStringList stored = positions(); // in record order
    // The opening's position was written before the import's, so record order would put the later
    // day first.
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("1/E-COM11/%1 2.9500 14.00").arg(emissionDay()),
                                   QStringLiteral("1/E-COM11/%1 12.0000 5.07").arg(opened)}));
}

// The product also opened on the invoice's day: the item starts from that opening, and
// the outcome still names the later one, which the day's own opening hid from the look-up.
TEST_F(NfeImportPostingTest, AnItemOnAnOpeningsDayNamesTheNextOpening)
{
    const int32_t later = emissionDay() + 10;
    addProduct("E-COM11", 1, "12", "5.07");
    {
        // This context lasts only for the block; the import below runs on the fixture's context
        // again.
        rt::Context writer;
        rt::ContextScope in(writer);
        for (const int32_t day : {emissionDay(), later}) {
            writeOpening({1, QStringLiteral("E-COM11"), day, dec("12"), dec("5.07"), dec("5.07")});
            writePosition({1, QStringLiteral("E-COM11"), day, dec("12"), dec("5.07"), dec("5.07")});
        }
    }

    const auto result = import(fractionalInvoice());
    ASSERT_TRUE(result.imported()) << qPrintable(result.message);
    // One note only, although there are two openings: the one on the invoice's own day is no
    // reason for a warning.
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_TRUE(result.notes.front().contains(rt::toQDate(later).toString(u"dd/MM/yyyy")))
        << qPrintable(result.notes.front());
    // (12 x 5.07 + 41.30) / 14.95 = 6.8321...
    EXPECT_EQ(positions().filter(QStringLiteral("/%1 ").arg(emissionDay())),
              QStringList{QStringLiteral("1/E-COM11/%1 14.9500 6.83").arg(emissionDay())});
    // The day's position rose to 14.95, but the current stock follows the later opening and stays
    // at 12.
    EXPECT_EQ(product("E-COM11").stock, dec("12"));
}
