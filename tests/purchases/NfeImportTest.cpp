/*
 * Runs whole NF-e imports against data files and checks what each one leaves in suppliers,
 * purchases, items, products and daily positions. A test writes an XML built from the sample text,
 * or takes a stored sample, passes its path to the import and then reads the files back through
 * their shared record buffers. Tests of a refused or failed import compare a dump taken before
 * with one taken after, so a single leftover record shows. The lock and failure tests run part of
 * their work in a second runtime context, which has to open and close its own files while it is
 * the current one.
 */
#include "NfeFixture.h"
#include "NfeSamples.h"
#include "NfeText.h"
#include "OtherStationLock.h"

#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/BusyText.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "platform/files/Transaction.h"
#include "platform/rt/DayDate.h"

#include <memory>

using namespace data;

namespace {

using NfeImportTest = NfeFixture;

// Reads one product through the first key and leaves it in the shared PRODUTO buffer. A caller
// that already holds a reference to PRODUTO.rec() sees the new values through it, and loses
// whatever it had set there before.
bool getProduct(int stockRoom, const QString &code)
{
    auto &pro = PRODUTO.rec();
    // Clearing comes first so that nothing of the record read before stays in the buffer if the
    // get finds no product.
    pro.clear();
    pro.CODIGOFILIAL = stockRoom;
    pro.CODIGOPRODUTO = code;
    return PRODUTO.get(pro.CHAVE_01);
}

// The address of the one supplier stored.
QString onlySupplierAddress()
{
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so cannot
    // stand in a function that returns one. After a failed count the function still goes on and
    // gives the first record's address.
    EXPECT_EQ(FORNECE.records(), 1);
    FORNECE.setRecordOrder();
    return FORNECE.next() ? FORNECE.rec().ENDERECOR.text() : QString();
}

// The second invoice differs in number, street, A1's quantity and price, and the code and name of
// its second item. The first brings A1 and B2, the second A1 and C3, so four items are stored but
// only three products.
TEST_F(NfeImportTest, TwoInvoicesOfOneSupplierShareItAndAddUpTheStock)
{
    ASSERT_TRUE(import(write(QStringLiteral("primeira.xml"), nfeText().toUtf8())).imported());
    QString second = nfeText();
    // A new number makes this another invoice. With 123 left in place, the import would refuse it
    // as already imported.
    second.replace(QStringLiteral("<nNF>123<"), QStringLiteral("<nNF>124<"));
    second.replace(QStringLiteral("RUA DAS FLORES"), QStringLiteral("RUA NOVA"));
    second.replace(QStringLiteral("<qCom>10.0000</qCom><vUnCom>1.5000</vUnCom><vProd>15.00<"),
                   QStringLiteral("<qCom>5</qCom><vUnCom>1.60</vUnCom><vProd>8.00<"));
    second.replace(QStringLiteral("<cProd>B2</cProd><xProd>PORCA<"),
                   QStringLiteral("<cProd>C3</cProd><xProd>ARRUELA<"));
    ASSERT_TRUE(import(write(QStringLiteral("segunda.xml"), second.toUtf8())).imported());

    EXPECT_EQ(onlySupplierAddress(), u"RUA DAS FLORES 100"); // the first address stays
    EXPECT_EQ(COMPRAS.records(), 2);
    EXPECT_EQ(MOVENTRA.records(), 4);
    EXPECT_EQ(PRODUTO.records(), 3);
    // A1 in both: stock summed, the second price.
    ASSERT_TRUE(getProduct(1, QStringLiteral("A1")));
    // 10 from the first invoice and 5 from the second. The cost is replaced and not averaged: 1.50
    // gives way to 1.60.
    EXPECT_EQ(PRODUTO.rec().ESTOQUEATUAL.value(), dec("15"));
    EXPECT_EQ(PRODUTO.rec().PRECOCUSTO.value(), dec("1.60"));
}

TEST_F(NfeImportTest, TwoRealInvoicesOfOneSupplierShareItAndAddUpTheStock)
{
    // Stands before any call to sample(), so a machine without the sample files skips the test and
    // does not fail it.
    SKIP_WITHOUT_NFE_SAMPLES();
    const QString first =
        sample(QStringLiteral("35180834128745000152550010000476051695511860-nfe.xml"));
    const QString second =
        sample(QStringLiteral("35180834128745000152550010000476861118934859-nfe.xml"));
    ASSERT_TRUE(import(first).imported());
    ASSERT_TRUE(import(second).imported());

    EXPECT_EQ(onlySupplierAddress(), u"Rua Eisleben 2"); // the first address stays
    EXPECT_EQ(COMPRAS.records(), 2);
    // One record for each item of both invoices, 4 + 41, whether or not its product was already
    // stored.
    EXPECT_EQ(MOVENTRA.records(), 45);

    // Both hold 1095, 1096, 1097 and 1123: stock summed, the second price.
    const struct
    {
        const char *code;
        const char *name;
        const char *stock;
    } shared[] = {{"1095", "GRANOLA BANANA & MEL 800G", "24"},
                  {"1096", "GRANOLA MACA & GERGELIM 800G", "18"},
                  {"1097", "GRANOLA ZERO 800G", "24"},
                  {"1123", "GRANOLA BANANA & CACAU 800G", "16"}};
    // Each product is looked up by its key, so the table's order does not matter. The trace names
    // the code when a check inside the loop fails.
    for (const auto &p : shared) {
        SCOPED_TRACE(p.code);
        ASSERT_TRUE(getProduct(1, QString::fromUtf8(p.code)));
        auto &pro = PRODUTO.rec();
        EXPECT_EQ(pro.NOMEPRODUTO.clipped(), QString::fromUtf8(p.name));
        EXPECT_EQ(pro.ESTOQUEATUAL.value(), dec(p.stock));
        EXPECT_EQ(pro.PRECOCUSTO.value(), dec("12.84"));
    }
    EXPECT_EQ(PRODUTO.records(), 41); // 4 + 41 items, 4 of them shared
}

TEST_F(NfeImportTest, AFileImportedAgainIsRefusedAndChangesNothing)
{
    const QString path = write(QStringLiteral("nota.xml"), nfeText().toUtf8());
    ASSERT_TRUE(import(path).imported());
    // Taken after the first import, so that the later comparison covers the purchase, items and
    // stock which that import wrote.
    const QString before = dump();

    // The very same path is imported twice. The refusal rests on the invoice's number and series
    // for this supplier, as the message says, and comes back as Refused, not as a failed write.
    const auto again = import(path);
    EXPECT_EQ(again.outcome, purchases::NfeImportResult::Refused);
    EXPECT_EQ(again.message,
              QStringLiteral("Não foi possível importar o arquivo %1: A NF-e nº 123 série 1 deste "
                             "fornecedor já foi importada neste Trevolandime. Nada foi importado.")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(dump(), before);
}

// The purchase keeps two characters of the series. Where the cut meets a stored
// purchase, the refusal names the file's series beside the stored one: it may be
// another invoice, not this one again.
TEST_F(NfeImportTest, AThreeCharacterSeriesIsStoredCutAndARefusalNamesBoth)
{
    // One pair of imports. The number differs in every case because the purchases of earlier cases
    // stay stored while the loop runs; a number used twice would make the first import of the
    // later case meet the earlier one.
    struct Case
    {
        const char *number;
        const char *first, *second;
        const char *stored;
        const char *refusal; // of the second import
    };
    // The wording depends on what the cut leaves certain. A three-character series names both
    // forms, as 101 stored as 10. A one-character series cannot be a cut one, so it is plainly
    // already imported. A series of exactly two characters may meet a whole 10 or a cut 100 to
    // 109, which is why cases 204 and 205 expect the same text although their first imports
    // differ.
    const Case cases[] = {
        {"201", "101", "101", "10",
         "A NF-e nº 201 tem a série 101, gravada como 10: já existe a compra nº 201 série 10 "
         "deste fornecedor neste Trevolandime."},
        {"202", "101", "102", "10",
         "A NF-e nº 202 tem a série 102, gravada como 10: já existe a compra nº 202 série 10 "
         "deste fornecedor neste Trevolandime."},
        {"203", "1", "1", "1",
         "A NF-e nº 203 série 1 deste fornecedor já foi importada neste Trevolandime."},
        // A genuine series 10 meeting the cut 101: the stored one may be either.
        {"204", "101", "10", "10",
         "A NF-e nº 204 tem a série 10: já existe a compra nº 204 série 10 deste fornecedor "
         "neste Trevolandime, que é esta NF-e, já importada, ou uma NF-e de série 100 a 109, "
         "gravada como 10."},
        {"205", "10", "10", "10",
         "A NF-e nº 205 tem a série 10: já existe a compra nº 205 série 10 deste fornecedor "
         "neste Trevolandime, que é esta NF-e, já importada, ou uma NF-e de série 100 a 109, "
         "gravada como 10."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        // Builds the sample invoice with the series given and this case's number. Series and
        // number are replaced as one string, so the sample text has to keep the two elements side
        // by side.
        const auto invoice = [&c](const char *series) {
            QString text = nfeText();
            text.replace(QStringLiteral("<serie>1</serie><nNF>123</nNF>"),
                         QStringLiteral("<serie>%1</serie><nNF>%2</nNF>")
                             .arg(QString::fromLatin1(series), QString::fromLatin1(c.number)));
            return text.toUtf8();
        };
        ASSERT_TRUE(import(write(QStringLiteral("primeira.xml"), invoice(c.first))).imported());
        const quint32 number = QString::fromLatin1(c.number).toUInt();
        // Collects the series of the purchases with this number. Comparing the whole list also
        // proves that there is exactly one such purchase, not merely one with the right series.
        QStringList stored;
        // The reference is bound once, before the loop: next() refills the same buffer, and com
        // then shows the current record.
        auto &com = COMPRAS.rec();
        COMPRAS.setRecordOrder();
        while (COMPRAS.next())
            if (com.NUMERONOTAF == number)
                stored << com.SERIE.clipped();
        EXPECT_EQ(stored, QStringList{QString::fromLatin1(c.stored)});
        // The items carry the series too and have to be cut the same way as their purchase. Both
        // items of the sample are expected, so an item stored without the right number would show
        // in the count.
        int items = 0;
        auto &move = MOVENTRA.rec();
        MOVENTRA.setRecordOrder();
        while (MOVENTRA.next())
            if (move.NUMERONOTAF == number) {
                ++items;
                EXPECT_EQ(move.SERIE.clipped(), QString::fromLatin1(c.stored));
            }
        EXPECT_EQ(items, 2);

        // Taken between the two imports of the case, so it already holds the first one's purchase.
        const QString before = dump();
        const QString path = write(QStringLiteral("segunda.xml"), invoice(c.second));
        const auto again = import(path);
        EXPECT_EQ(again.outcome, purchases::NfeImportResult::Refused);
        // Both values go into one arg() call, which fills the places in a single pass. A percent
        // sign followed by a digit in the path is therefore not taken for a place to fill.
        EXPECT_EQ(again.message,
                  QStringLiteral("Não foi possível importar o arquivo %1: %2 Nada foi importado.")
                      .arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.refusal)));
        EXPECT_EQ(dump(), before);
    }
}

// Both sides in one import: supplier 41 and product A1 are found, while B2 is new. The stored
// values differ from the invoice's on purpose, so that any field the import overwrote would show.
TEST_F(NfeImportTest, NewRecordsHoldTheirDefaultsAndFoundOnesOnlyChangeStockCostAndAverage)
{
    // Supplier 41 stored by hand with the invoice's CNPJ; product "A1" already there.
    auto &forn = FORNECE.rec();
    forn.clear();
    forn.CODIGOFORNE = 41;
    // The sample issuer's CNPJ. It ties the invoice to supplier 41 in spite of the different name.
    forn.CPFCGC = QStringLiteral("11222333000181");
    forn.NOMEFORNE = QStringLiteral("NOME DO CADASTRO");
    ASSERT_TRUE(FORNECE.add());
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = QStringLiteral("A1");
    pro.NOMEPRODUTO = QStringLiteral("PARAFUSO SEXTAVADO");
    // Neither 41 nor a supplier stored here. It must still be 7 after the import, even though
    // supplier 41 delivers the product this time.
    pro.CODIGOFORNE = 7;
    pro.EMBALAGEM = QStringLiteral("PC");
    pro.QUANTEMBALAGEM = 12;
    pro.ESTOQUEATUAL = dec("2.05"); // 2 boxes and 5 units
    pro.PRECOCUSTOMEDIO = dec("1.10");
    pro.PRECOCUSTO = dec("1.20");
    ASSERT_TRUE(PRODUTO.add());

    const auto result = import(write(QStringLiteral("nota.xml"), nfeText().toUtf8()));
    ASSERT_TRUE(result.imported()) << result.message.toStdString();

    EXPECT_EQ(FORNECE.records(), 1);
    // The buffer is cleared before the code is set, so the name checked below comes from the
    // stored record and not from what the test itself put there.
    forn.clear();
    forn.CODIGOFORNE = 41;
    ASSERT_TRUE(FORNECE.get(forn.CHAVE_01));
    EXPECT_EQ(forn.NOMEFORNE.clipped(), u"NOME DO CADASTRO");

    // Fills the same buffer that pro refers to, so the checks below read the product as stored and
    // not the values set at the top.
    ASSERT_TRUE(getProduct(1, QStringLiteral("A1")));
    EXPECT_EQ(pro.NOMEPRODUTO.clipped(), u"PARAFUSO SEXTAVADO");
    EXPECT_EQ(pro.CODIGOFORNE, 7u);
    EXPECT_EQ(pro.EMBALAGEM.clipped(), u"PC");
    EXPECT_EQ(pro.QUANTEMBALAGEM, 12u);
    // Ten whole boxes, as a typed purchase adds them; averaged with the stock held:
    // (2.05 x 1.10 + 15.00) / 12.05 = 1.4319...
    EXPECT_EQ(pro.ESTOQUEATUAL.value(), dec("12.05"));
    EXPECT_EQ(pro.PRECOCUSTO.value(), dec("1.50"));
    EXPECT_EQ(pro.PRECOCUSTOMEDIO.value(), dec("1.43"));

    // From here on pro holds B2, which the import created. Its supplier is the one found by CNPJ,
    // 41, and the remaining fields checked show the defaults of a new product.
    ASSERT_TRUE(getProduct(1, QStringLiteral("B2")));
    EXPECT_EQ(pro.NOMEPRODUTO.clipped(), u"PORCA");
    EXPECT_EQ(pro.CODIGOFORNE, 41u);
    EXPECT_EQ(pro.CODFABRICANTE, 1u);
    EXPECT_EQ(pro.CODIGOGRUPO, 1u);
    EXPECT_EQ(pro.EMBALAGEM.clipped(), u"CX");
    EXPECT_EQ(pro.QUANTEMBALAGEM, 1u);
    EXPECT_EQ(pro.SITUACAO.clipped(), u"ATIVO");
    EXPECT_EQ(pro.ESTOQUEATUAL.value(), dec("3"));
    EXPECT_EQ(pro.PRECOCUSTO.value(), dec("2.13"));      // 2.125 rounded half away from zero
    EXPECT_EQ(pro.PRECOCUSTOMEDIO.value(), dec("2.13")); // its first position: 6.375 / 3

    auto &move = MOVENTRA.rec();
    MOVENTRA.setRecordOrder();
    // Two steps in record order reach the second item, B2. The item keeps the unit price at three
    // decimals, 2.125, where the product's cost holds it as 2.13. Its total is the 6.38 that the
    // file gives for 3 x 2.125 = 6.375.
    ASSERT_TRUE(MOVENTRA.next());
    ASSERT_TRUE(MOVENTRA.next());
    EXPECT_EQ(move.PRECOCUSTO.value(), dec("2.125"));
    EXPECT_EQ(move.VALORTOTAL.value(), dec("6.38"));
    EXPECT_EQ(move.FORNECEDOR, 41u);
    // The count also shows that the supplier found was not written again: a change to it would
    // leave a fifth row.
    EXPECT_EQ(rows(QStringLiteral("Audit")), 4); // 2 set up, then A1 changed and B2 added
}

// The code compares case, but the stock room's products also hold a key without regard
// to case: a code that differs only in case cannot be added, and the file is refused whole.
// The product's key ignores case: the file's "B2" is the stored "b2", which takes the
// stock, instead of a second product the key would refuse.
TEST_F(NfeImportTest, ACodeDifferingOnlyInCaseIsTheStoredProduct)
{
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = QStringLiteral("b2");
    // The stored product holds 1. The file's item brings 3 under the code B2, so the stock must
    // end at 4 in this same record.
    pro.QUANTEMBALAGEM = 1;
    pro.ESTOQUEATUAL = dec("1");
    ASSERT_TRUE(PRODUTO.add());
    const auto result = import(write(QStringLiteral("nota.xml"), nfeText().toUtf8()));
    ASSERT_TRUE(result.imported()) << result.message.toStdString();
    EXPECT_EQ(rows(QStringLiteral("PRODUTO")), 2); // b2 and the new A1
    ASSERT_TRUE(getProduct(1, QStringLiteral("b2")));
    EXPECT_EQ(pro.ESTOQUEATUAL.value(), dec("4"));
    // The item and the day's position carry the product's own code, not the invoice's.
    EXPECT_EQ(rows(QStringLiteral("MOVENTRA")), 2);
    auto &move = MOVENTRA.rec();
    // In record order the items come as they were added, so the list also checks that A1 precedes
    // b2.
    MOVENTRA.setRecordOrder();
    QStringList codes;
    while (MOVENTRA.next())
        codes << move.CODIGOPRODUTO.clipped();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("A1"), QStringLiteral("b2")}));
    auto &pose = POSESTOK.rec();
    POSESTOK.setRecordOrder();
    codes.clear();
    while (POSESTOK.next())
        codes << pose.CODIGOPRODUTO.clipped();
    // The order in which positions are written is no part of this test. Sorting makes the list
    // predictable, with the capital A before the small b.
    codes.sort();
    // b2's 1 held before any position opens its days.
    EXPECT_EQ(codes,
              (QStringList{QStringLiteral("A1"), QStringLiteral("b2"), QStringLiteral("b2")}));
}

// The supplier already stored has another tax number, so the invoice's issuer is not found and is
// added under the highest code plus one: 41 gives 42.
TEST_F(NfeImportTest, ANewSupplierTakesTheNextCode)
{
    auto &forn = FORNECE.rec();
    forn.clear();
    forn.CODIGOFORNE = 41;
    forn.CPFCGC = QStringLiteral("00000000000191");
    ASSERT_TRUE(FORNECE.add());
    ASSERT_TRUE(import(write(QStringLiteral("nota.xml"), nfeText().toUtf8())).imported());
    forn.clear();
    forn.CPFCGC = QStringLiteral("11222333000181");
    // The third key finds a supplier by tax number, so the new code does not have to be known
    // beforehand.
    ASSERT_TRUE(FORNECE.get(forn.CHAVE_03));
    EXPECT_EQ(forn.CODIGOFORNE, 42u);
    // Read without positioning the file first: the buffer still holds the purchase just imported.
    EXPECT_EQ(COMPRAS.rec().FORNECE, 42u);
}

TEST_F(NfeImportTest, CraftedIssuerWithCpfAndAnOlderLayoutWithItsDateAlone)
{
    // Three changes to one text: the issuer has a CPF in place of the CNPJ, the layout is 3.10,
    // and the emission date stands alone without a time. The import has to accept them together.
    QString text = nfeText();
    text.replace(QStringLiteral("<CNPJ>11222333000181</CNPJ>"),
                 QStringLiteral("<CPF>12345678909</CPF>"));
    text.replace(QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"3.10\""));
    text.replace(QStringLiteral("<dhEmi>2024-03-15T10:20:30-03:00</dhEmi>"),
                 QStringLiteral("<dEmi>2013-11-05</dEmi>"));
    ASSERT_TRUE(import(write(QStringLiteral("cpf.xml"), text.toUtf8())).imported());
    auto &forn = FORNECE.rec();
    forn.clear();
    forn.CPFCGC = QStringLiteral("12345678909");
    ASSERT_TRUE(FORNECE.get(forn.CHAVE_03));
    auto &com = COMPRAS.rec();
    COMPRAS.setRecordOrder();
    ASSERT_TRUE(COMPRAS.next());
    // The explicit conversion hands EXPECT_EQ a plain number in place of the field object.
    EXPECT_EQ(com.FORNECE, forn.CODIGOFORNE.operator quint32());
    // makeDate takes month, day and year, so 2013-11-05 is written 11, 5, 2013.
    EXPECT_EQ(com.DATAEMISSAO, rt::makeDate(11, 5, 2013));
}

// The supplier differs, so the check for an invoice already imported finds nothing, and it is the
// insert into COMPRAS that fails. The duplicate shows that the purchase's key leaves out the
// supplier and takes a1 and A1 as equal. The outcome is therefore WriteFailed and not Refused.
TEST_F(NfeImportTest, AnotherSuppliersInvoiceOfEqualNumberAndSeriesIsADuplicate)
{
    ASSERT_TRUE(import(write(QStringLiteral("a.xml"), nfeWith(QStringLiteral("<serie>1</serie>"),
                                                              QStringLiteral("<serie>a1</serie>"))))
                    .imported());
    // Taken before the second supplier is seen. By the time the purchase fails, that supplier has
    // been added, and undoing the import has to remove it as well.
    const QString before = dump();
    QString text = nfeText();
    text.replace(QStringLiteral("<serie>1</serie>"), QStringLiteral("<serie>A1</serie>"));
    text.replace(QStringLiteral("11222333000181"), QStringLiteral("44555666000177"));
    const QString path = write(QStringLiteral("b.xml"), text.toUtf8());
    const auto result = import(path);
    EXPECT_EQ(result.outcome, purchases::NfeImportResult::WriteFailed);
    // Only the start and the end are compared, which leaves room for details between the error
    // text and the closing sentence.
    EXPECT_TRUE(result.message.startsWith(
        QStringLiteral("Não foi possível importar o arquivo %1: Erro incluindo Nfe em COMPRAS: %2")
            .arg(QDir::toNativeSeparators(path), files::errorText(files::DuplicateKey))))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith(QStringLiteral(" Nada foi importado.")));
    EXPECT_EQ(dump(), before); // the new supplier is gone too
}

TEST_F(NfeImportTest, TheStockRoomMustBeRegistered)
{
    const QString path = write(QStringLiteral("nota.xml"), nfeText().toUtf8());
    const QString before = dump();
    // 0 names no room, 2 is simply not registered, and 70000 does not fit in 16 bits. All three
    // give the same outcome and a message that names no file, since the file is not at fault.
    for (int stockRoom : {0, 2, 70000}) {
        const auto result = import(path, stockRoom);
        EXPECT_EQ(result.outcome, purchases::NfeImportResult::StockRoomMissing);
        EXPECT_EQ(result.message, u"Informe um Trevolandime cadastrado para a importação.");
    }
    EXPECT_EQ(dump(), before);
}

// A second context plays the other window and keeps a transaction open while the import runs in
// the test's own context.
TEST_F(NfeImportTest, FilesLockedByAnotherWindowRefuseTheFileAtOnce)
{
    const QString path = write(QStringLiteral("nota.xml"), nfeText().toUtf8());
    const QString before = dump();
    rt::Context other;
    // Declared after the context it belongs to and outside the inner block. It outlives the scope
    // that creates it, and on an early exit it is destroyed before that context.
    std::unique_ptr<files::Transaction> held;
    {
        rt::ContextScope scope(other);
        ASSERT_TRUE(COMPRAS.open());
        held = std::make_unique<files::Transaction>(
            std::initializer_list<files::DataFile *>{&COMPRAS}, 1);
        ASSERT_TRUE(held->active());
    }
    // The other transaction lists COMPRAS alone, yet the message names FORNECE. A transaction on
    // one data file thus keeps the import from writing the others too, and it stops at the first.
    const auto result = import(path);
    EXPECT_EQ(result.outcome, purchases::NfeImportResult::Busy);
    EXPECT_EQ(result.message, files::busyText(QStringLiteral("FORNECE"))); // the first it writes
    {
        // The transaction ends and its file is closed with the other context current again, as
        // when they were opened. The transaction goes first, while COMPRAS is still open.
        rt::ContextScope scope(other);
        held.reset();
        COMPRAS.close();
    }
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(import(path).imported()); // once the lock is gone
}

// Another station writing the data folder's file past the read wait: the stock room
// cannot be read, and the import says the file is busy, not that the room is missing.
TEST_F(NfeImportTest, AStockRoomFileHeldByAnotherStationIsBusyNotMissing)
{
    const QString path = write(QStringLiteral("nota.xml"), nfeText().toUtf8());
    const QString before = dump();
    {
        // Unlike a window holding a transaction, this lock also keeps readers out, so the import
        // already stops at FILIAIS, where it looks up the stock room, before it comes to any
        // write.
        OtherStationLock other(folder(), OtherStationLock::Kind::Committing);
        ASSERT_TRUE(other.held());
        const auto result = import(path);
        EXPECT_EQ(result.outcome, purchases::NfeImportResult::Busy);
        EXPECT_EQ(result.message, files::busyText(QStringLiteral("FILIAIS")));
    }
    // Compared only after the block has ended and released the lock, since the dump has to read
    // the same data.
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(import(path).imported()); // once the station is done
}

// Fails the insert of one item, as a full disk or a lost network drive would.
class FailingItem : public files::FileHooks
{
public:
    bool beforeInsert(files::DataFile &, files::RecordBase &record) override
    {
        // The cast holds only because the hook is set on MOVENTRA alone. B2 is the second and last
        // item of the sample, so A1's item has already gone in when the insert fails.
        if (static_cast<MoventraRecord &>(record).CODIGOPRODUTO.clipped() != u"B2")
            return true;
        // The error is set before returning false, so that the caller finds a cause to report for
        // the insert that was turned down.
        files::setError(files::FileSystemError, QStringLiteral("Disco cheio"));
        return false;
    }
};

TEST_F(NfeImportTest, AWriteThatFailsAtTheLastItemLeavesNothingBehind)
{
    // An earlier invoice of another supplier gives the files some contents, so the comparison also
    // shows that undoing the failed import leaves older records alone.
    ASSERT_TRUE(import(write(QStringLiteral("anterior.xml"),
                             nfeInvoice(26, QStringLiteral("06929383000163"), 1)))
                    .imported());
    // The hook is set while the file is closed. The import then runs in a new context, whose files
    // are opened after the hook is in place.
    MOVENTRA.close();
    MOVENTRA.setHooks<FailingItem>();
    {
        rt::Context other;
        rt::ContextScope scope(other);
        // Files are open per context, so the new one needs every file that the import works with
        // before importFile is called directly.
        for (auto *file : purchases::NfeImport::dataFiles())
            ASSERT_TRUE(file->open());
        other.pushProcedure(QStringLiteral("ImportaNFe"));
        const QString before = dump();
        const QString path = write(QStringLiteral("nota.xml"), nfeText().toUtf8());
        const auto result = purchases::NfeImport::importFile(path, 1);
        EXPECT_EQ(result.outcome, purchases::NfeImportResult::WriteFailed);
        EXPECT_TRUE(result.message.contains(QStringLiteral("Erro incluindo Item em COMPRAS: ")))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(dump(), before);
        // Closed while the second context is still current, before the scope and the context end.
        for (auto *file : purchases::NfeImport::dataFiles())
            file->close();
    }
    // Puts MOVENTRA back as the test found it: without the hook, and open in the test's own
    // context.
    MOVENTRA.setHooks({});
    ASSERT_TRUE(MOVENTRA.open());
}

} // namespace
