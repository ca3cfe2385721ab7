/*
 * Converts tables of older layouts and checks the records, tables, messages and halts that result.
 * A test fills a table with storeOlderLayout(), then opens the file, which converts it on the way,
 * or calls convert() for the bare result, 0 when done and 1 when given up. After success the old
 * table stands beside the new one under a $ name with its layout number; after failure the file's
 * name must still hold the old records. Global counters let FailingInsert and FailingRead break
 * off a conversion at a chosen record.
 */
#include "ConversionFixture.h"

#include "data/conversion/FileConversion.h"
#include "data/files/ABERTURA.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/opening/OpenDataFile.h"

#include "platform/rt/Decimal.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

using data::ConvertibleFile;
using data::OpenDataFile;

namespace {

// Makes product i from i alone, so a test can build the same record again and compare images. The
// accents and the negative stock check that text and sign survive the copy.
void fillProduct(files::RecordBase &record, int i)
{
    auto &pro = static_cast<data::ProdutoRecord &>(record);
    // The buffer is used again for the next record, so a field not set below would otherwise keep
    // an older value.
    pro.clear();
    pro.CODIGOFILIAL = unsigned(i % 3 + 1);
    pro.CODIGOPRODUTO = QStringLiteral("P%1").arg(i, 6, 10, QChar(u'0'));
    pro.CODIGOFORNE = unsigned(i % 17);
    pro.NOMEPRODUTO = QStringLiteral("Luva de raspa nº %1 ção").arg(i);
    // Units of the last decimal place: product 1 costs 108 units, or 1.08, and its stock on the
    // next line is -3 units of four places, or -0.0003.
    pro.PRECOVENDA = rt::Decimal::fromUnits(i * 101 + 7, 2);
    pro.ESTOQUEATUAL = rt::Decimal::fromUnits(-i * 3, 4);
    pro.ULTIMA_COMPRA = 80000 + i;
    pro.SITUACAO = i % 2 ? "ATIVO" : "INATIVO";
    pro.CA = 1000 + i; // dropped by the old layout
    pro.VALIDADE = 90000;
    pro.IMAGEMDIR = QStringLiteral("fotos/P%1.jpg").arg(i);
    pro.CODIGO_BARRAS = "7890000000000";
}

void fillSale(files::RecordBase &record, int i)
{
    auto &ven = static_cast<data::VendasRecord &>(record);
    ven.clear();
    ven.CODIGOFILIAL = 1;
    // Clients run from 0 to 3 and sellers from 0 to 4, which gives the test of the newer key
    // several sales for one client.
    ven.CODIGOCLIENTE = unsigned(i % 4);
    ven.NUMERONOTAF = unsigned(i + 1);
    ven.SERIE = "U";
    ven.CODIGOVENDED = unsigned(i % 5);
    ven.VALORNOTAFISCAL = rt::Decimal::fromUnits(i * 1000 + 99, 2);
    ven.HISTORICO = QStringLiteral("Venda %1 à vista").arg(i);
}

// What a record stored in layout 1 reads as once converted.
void expectedProduct(data::ProdutoRecord &pro, int i)
{
    // Starts from the full record and then empties the three fields whose values do not survive
    // being stored in layout 1.
    fillProduct(pro, i);
    pro.CA = 0;
    pro.VALIDADE = 0;
    pro.CODIGO_BARRAS = "";
}

class ConversionTest : public ConversionFixture
{
protected:
    void SetUp() override
    {
        ConversionFixture::SetUp();
        // Points the declared files at the temporary folder. The casts give the list one element
        // type, without which the loop would not compile.
        for (auto *file : {static_cast<files::DataFile *>(&data::PRODUTO),
                           static_cast<files::DataFile *>(&data::VENDAS),
                           static_cast<files::DataFile *>(&data::HISTORIC)})
            file->setName(nameOf(file->label()));
    }
    void TearDown() override
    {
        // TearDown() also runs after a failed ASSERT, so the files get closed here before the base
        // class clears up, however the test ended.
        data::PRODUTO.close();
        data::VENDAS.close();
        data::HISTORIC.close();
        data::FILIAIS.close();
        ConversionFixture::TearDown();
    }

    bool open(files::DataFile &file) { return QCoro::waitFor(OpenDataFile(file)); }
    int convert(const QString &label)
    {
        // Leaves out the opening around the conversion, so a test sees the result itself and just
        // the conversion's own messages.
        return QCoro::waitFor(data::ConvertFileLayout(label, nameOf(label)));
    }

    // The records of layout `number` stored under `name`, as images.
    QList<QByteArray> imagesOf(const QString &label, int number, const QString &name)
    {
        auto &layout = ConvertibleFile::byLabel(label)->layout(number);
        layout.setName(name);
        QList<QByteArray> images;
        // An empty list therefore stands for an empty table as well as for one that could not be
        // opened.
        if (!layout.open(files::ReadOnlyShared))
            return images;
        // Record order makes two lists comparable by position, even between tables whose keys
        // differ.
        layout.setRecordOrder();
        while (layout.next())
            images << layout.record().image();
        layout.close();
        return images;
    }
};

// Notes the titles of the conversion windows shown.
class WindowWatcher : public QObject
{
public:
    // Installed on the application, the filter sees the events of its widgets without knowing the
    // conversion window, which is recognised by its object name.
    WindowWatcher() { qApp->installEventFilter(this); }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }
    QStringList titles;
    int visible = 0;
    // The highest number of windows shown at the same time; `visible` falls again as they are
    // hidden, so it could not tell afterwards.
    int mostVisible = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object->objectName() != QStringLiteral("ReorganizaArquivosDC"))
            return false;
        if (event->type() == QEvent::Show) {
            titles << static_cast<QWidget *>(object)->windowTitle();
            mostVisible = std::max(mostVisible, ++visible);
        } else if (event->type() == QEvent::Hide) {
            --visible;
        }
        // False lets the event go on to the window, as the watcher just takes notes.
        return false;
    }
};

// Makes the conversion's writes fail at a chosen record, as a full disk would.
int failingInsert = 0;
// Goes up while failingInsert is set. It keeps its value between tests, so a test puts it back to
// 0 before it starts.
int inserts = 0;
struct FailingInsert : files::FileHooks
{
    bool beforeInsert(files::DataFile &, files::RecordBase &) override
    {
        // With failingInsert at 0 the second half is skipped and nothing is counted. Set to 1500,
        // it lets 1499 inserts pass and fails the 1500th and those after it.
        if (failingInsert == 0 || ++inserts < failingInsert)
            return true;
        files::setError(files::FileSystemError);
        // The driver's own code and text are set besides the general error, because the
        // conversion's message is expected to quote this text.
        files::setFileError(files::FileSystemError, QStringLiteral("13"),
                            QStringLiteral("database or disk is full"));
        return false;
    }
};

// Makes reading the old table fail at a chosen record.
int failingRead = 0;
int reads = 0;
struct FailingRead : files::FileHooks
{
    bool afterRead(files::DataFile &, const files::RecordBase &) override
    {
        // Counts like FailingInsert. The error set below is what distinguishes this failed read
        // from the end of the table, where reading stops as well.
        if (failingRead == 0 || ++reads < failingRead)
            return true;
        files::setError(files::InvalidDataFile);
        return false;
    }
};

TEST_F(ConversionTest, ProductsOfLayout1AreConvertedOnOpen)
{
    constexpr int count = 2500;
    storeOlderLayout(QStringLiteral("PRODUTO"), 1, count, fillProduct);
    // Taken before the conversion, to be compared at the end with the table kept under the backup
    // name.
    const auto oldImages = imagesOf(QStringLiteral("PRODUTO"), 1, nameOf("PRODUTO"));
    ASSERT_EQ(oldImages.size(), count);

    WindowWatcher windows;
    ASSERT_TRUE(open(data::PRODUTO));
    // A list of one title also shows that the window was opened once.
    EXPECT_EQ(windows.titles,
              QStringList{QStringLiteral("Conversão de Arquivos - ") + nameOf("PRODUTO")});
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.captions().join(u','));
    EXPECT_TRUE(recorder.halts.isEmpty());

    EXPECT_EQ(data::PRODUTO.records(), count);
    data::ProdutoRecord expected;
    auto &pro = data::PRODUTO.rec();
    data::PRODUTO.setRecordOrder();
    int i = 0;
    for (; data::PRODUTO.next(); ++i) {
        // The new table must keep the order of the old one: its record i is compared, byte for
        // byte, with product i.
        expectedProduct(expected, i);
        ASSERT_EQ(pro.image(), expected.image()) << "record " << i;
    }
    EXPECT_EQ(i, count);
    EXPECT_EQ(pro.CODIGO_BARRAS.clipped(), QString());

    // The keys of the current layout work on the converted records.
    pro.CODIGOFILIAL = 2u;
    // Product 1 lies in stock room 1 % 3 + 1 = 2, so both parts of the key belong to the same
    // record.
    pro.CODIGOPRODUTO = "P000001";
    ASSERT_TRUE(data::PRODUTO.get(pro.CHAVE_01));
    EXPECT_EQ(pro.IMAGEMDIR.clipped(), QStringLiteral("fotos/P1.jpg"));

    // The old table is kept, as it was, under the backup name.
    EXPECT_EQ(tables(), (QStringList{"PRODUTO", "PRODUTO$001"}));
    EXPECT_EQ(imagesOf(QStringLiteral("PRODUTO"), 1, nameOf("PRODUTO$001")), oldImages);
    // A conversion that succeeds leaves 1 here; the one that fails half way, in a later test,
    // leaves 2.
    EXPECT_EQ(context.resposta, 1);
}

TEST_F(ConversionTest, SalesThatDifferOnlyInKeysAreCopiedUnchanged)
{
    storeOlderLayout(QStringLiteral("VENDAS"), 1, 30, fillSale);
    const auto oldImages = imagesOf(QStringLiteral("VENDAS"), 1, nameOf("VENDAS"));

    ASSERT_TRUE(open(data::VENDAS));
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(tables(), (QStringList{"VENDAS", "VENDAS$001"}));

    auto &ven = data::VENDAS.rec();
    QList<QByteArray> images;
    data::VENDAS.setRecordOrder();
    while (data::VENDAS.next()) {
        images << ven.image();
        // The image was added just before, so the index of this sale is the size of the list less
        // one.
        EXPECT_EQ(ven.HISTORICO.text(), QStringLiteral("Venda %1 à vista").arg(images.size() - 1));
    }
    EXPECT_EQ(images, oldImages);

    // The key that layout 1 lacked now orders the sales.
    int found = 0;
    ven.CODIGOCLIENTE = 3u;
    ven.CODIGOVENDED = 0u;
    // Starts at client 3 with the lowest seller code, so none of that client's sales is passed
    // over. The loop may stop at the first other client because the key keeps a client's sales
    // together.
    data::VENDAS.set(ven.CHAVE_08);
    while (data::VENDAS.next() && ven.CODIGOCLIENTE == 3u)
        ++found;
    EXPECT_EQ(found, 7); // client 3: i = 3, 7, ..., 27
}

// Deliveries stored before they named their stock room and product stay as they were,
// with neither.
TEST_F(ConversionTest, DeliveriesOfTheLayoutBeforeTheirProductAreConvertedOnOpen)
{
    const auto fillDelivery = [](files::RecordBase &record, int i) {
        auto &epi = static_cast<data::EpiRecord &>(record);
        // The stock room and the product stay cleared: layout 3 has no place for them, and the
        // checks below expect them empty after the conversion.
        epi.clear();
        epi.CODIGOEMPRESA = 10;
        epi.MATRICULA = unsigned(i + 1);
        epi.DATAENTREGA = 80000 + i;
        epi.QUANTIDADE = i + 2;
        epi.CA = 1234;
        epi.CANCELADA = i % 2 ? "C" : "";
    };
    // SetUp() does not name this file and TearDown() does not close it, so the test does both
    // itself.
    data::EPI.setName(nameOf("EPI"));
    storeOlderLayout(QStringLiteral("EPI"), 3, 5, fillDelivery);
    ASSERT_TRUE(open(data::EPI));
    EXPECT_EQ(tables(), (QStringList{"EPI", "EPI$003"})); // the old table, by its layout
    auto &epi = data::EPI.rec();
    data::EPI.setRecordOrder();
    int i = 0;
    for (; data::EPI.next(); ++i) {
        EXPECT_EQ(epi.MATRICULA.value(), i + 1);
        EXPECT_EQ(epi.QUANTIDADE.value(), i + 2);
        EXPECT_EQ(epi.CANCELADA.clipped(), i % 2 ? u"C" : u"");
        EXPECT_EQ(epi.CODIGOFILIAL.value(), 0);
        EXPECT_TRUE(epi.CODIGOPRODUTO.clipped().isEmpty());
    }
    EXPECT_EQ(i, 5);
    data::EPI.close();
}

// Openings stored before they recorded their origin keep their figures and record none:
// what they say stays as it was.
TEST_F(ConversionTest, OpeningsOfTheLayoutBeforeTheirOriginAreConvertedOnOpen)
{
    const auto fillOpening = [](files::RecordBase &record, int i) {
        auto &abe = static_cast<data::AberturaRecord &>(record);
        abe.clear();
        abe.CODIGOFILIAL = 1;
        abe.CODIGOPRODUTO = QStringLiteral("P%1").arg(i);
        abe.DATA = 80000 + i;
        // Four decimal places: opening 1 has 15000 units, or 1.5.
        abe.QUANTIDADE = rt::Decimal::fromUnits(i * 10000 + 5000, 4);
        abe.PRECOCUSTO = rt::Decimal::fromUnits(i * 100 + 7, 2);
    };
    data::ABERTURA.setName(nameOf("ABERTURA"));
    storeOlderLayout(QStringLiteral("ABERTURA"), 1, 4, fillOpening);
    ASSERT_TRUE(open(data::ABERTURA));
    EXPECT_EQ(tables(), (QStringList{"ABERTURA", "ABERTURA$001"}));
    auto &abe = data::ABERTURA.rec();
    data::ABERTURA.setRecordOrder();
    int i = 0;
    for (; data::ABERTURA.next(); ++i) {
        EXPECT_EQ(abe.CODIGOPRODUTO.clipped(), QStringLiteral("P%1").arg(i));
        EXPECT_EQ(abe.DATA.value(), 80000 + i);
        EXPECT_EQ(abe.QUANTIDADE.value(), rt::Decimal::fromUnits(i * 10000 + 5000, 4));
        EXPECT_EQ(abe.PRECOCUSTO.value(), rt::Decimal::fromUnits(i * 100 + 7, 2));
        // Layout 1 has no origin and no period. The converted record must say that the origin is
        // not recorded instead of passing for one of the known kinds.
        EXPECT_EQ(abe.ORIGEM.value(), data::AberturaRecord::NotRecorded);
        EXPECT_EQ(abe.DATADE.value(), 0);
        EXPECT_EQ(abe.DATAATE.value(), 0);
    }
    EXPECT_EQ(i, 4);
    data::ABERTURA.close();
}

TEST_F(ConversionTest, BatchBoundariesAndEmptyFiles)
{
    // The conversion commits in batches of 1000, so these counts end just before, on and just
    // after a boundary, where a record could be lost or copied twice. An empty table must still
    // give a new table and a backup.
    for (int count : {0, 999, 1000, 1001}) {
        SCOPED_TRACE(count);
        // The file is closed and the tables of the round before are removed, so that the next
        // count starts from an empty folder and its backup name is free.
        data::PRODUTO.close();
        for (const auto &table : tables())
            files::DataFile::removeByName(pathOf(table));
        storeOlderLayout(QStringLiteral("PRODUTO"), 1, count, fillProduct);

        ASSERT_TRUE(open(data::PRODUTO));
        EXPECT_EQ(data::PRODUTO.records(), count);
        EXPECT_EQ(tables(), (QStringList{"PRODUTO", "PRODUTO$001"}));
        EXPECT_TRUE(recorder.messages.isEmpty());
    }
}

TEST_F(ConversionTest, AFailureHalfWayLeavesTheOldTableUntouched)
{
    constexpr int count = 2500;
    // The conversion writes through current(), so the hook sits there and not on layout 1, which
    // the fixture fills.
    ConvertibleFile::byLabel(u"PRODUTO")->current().setHooks<FailingInsert>();
    storeOlderLayout(QStringLiteral("PRODUTO"), 1, count, fillProduct);
    const auto oldImages = imagesOf(QStringLiteral("PRODUTO"), 1, nameOf("PRODUTO"));

    failingInsert = 1500; // in the second batch, after the first was committed
    inserts = 0;
    const bool opened = open(data::PRODUTO);
    // Set back before the checks, so that an ASSERT ending the test here does not make the inserts
    // of later tests fail.
    failingInsert = 0;

    EXPECT_FALSE(opened);
    // The conversion reports its own error first, then the opening reports that the file is
    // invalid and halts.
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro na Conversão"));
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Conversão Impossível !|Erro: database or disk is full|Arquivo com "
                             "Erro: ") +
                  nameOf("PRODUTO$tmp"));
    EXPECT_EQ(recorder.messages[0].buttons, QString::number(win::Button::Abort));
    EXPECT_EQ(recorder.messages[1].caption, QStringLiteral("Arquivo Inválido"));
    EXPECT_EQ(recorder.halts, QStringList{QStringLiteral("Arquivo Inválido!")});
    EXPECT_EQ(context.resposta, 2);

    // The first batch was already committed to PRODUTO$tmp, so a rollback alone would not remove
    // it: the whole table must be gone.
    EXPECT_EQ(tables(), QStringList{"PRODUTO"});
    EXPECT_EQ(imagesOf(QStringLiteral("PRODUTO"), 1, nameOf("PRODUTO")), oldImages);
}

// With no table there is nothing to convert, so the file is created in its current layout: one
// empty table, no backup, no window.
TEST_F(ConversionTest, AMissingFileIsCreatedWithoutWindowOrMessage)
{
    WindowWatcher windows;
    ASSERT_TRUE(open(data::HISTORIC));
    EXPECT_TRUE(windows.titles.isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(data::HISTORIC.records(), 0);
    EXPECT_EQ(tables(), QStringList{"HISTORIC"});
}

TEST_F(ConversionTest, ATableOfNoKnownLayoutEndsWithTheStructureMessage)
{
    // A table named PRODUTO whose layout is that of the sales.
    auto &sales = ConvertibleFile::byLabel(u"VENDAS")->current();
    sales.setName(nameOf("PRODUTO"));
    ASSERT_TRUE(sales.create());

    EXPECT_FALSE(open(data::PRODUTO));
    // As with a failed copy, the conversion speaks first and the opening second. The table is
    // neither changed nor renamed.
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Conversão Impossível !|Estrutura do Arquivo não Combina|Arquivo: ") +
                  nameOf("PRODUTO"));
    EXPECT_EQ(recorder.messages[1].caption, QStringLiteral("Arquivo Inválido"));
    EXPECT_EQ(recorder.halts, QStringList{QStringLiteral("Arquivo Inválido!")});
    EXPECT_EQ(tables(), QStringList{"PRODUTO"});
}

// Another window holding the old table while the conversion probes it.
TEST_F(ConversionTest, AFileInUseAsksAbortOrRetry)
{
    storeOlderLayout(QStringLiteral("PRODUTO"), 1, 10, fillProduct);
    // Another window holds the old table exclusively.
    rt::Context other;
    // One object serves both windows, but its opening belongs to the context in which it was made.
    // It therefore has to be closed under `other` again.
    auto &held = ConvertibleFile::byLabel(u"PRODUTO")->layout(1);
    {
        rt::ContextScope otherScope(other);
        ASSERT_TRUE(held.open(files::ReadWriteExclusive));
    }
    int questions = 0;
    // Called while the conversion waits for its answer, which lets the test release the file
    // between two attempts.
    recorder.onMessage = [&](const win::Message &m) {
        if (m.caption != QStringLiteral("Erro na Conversão"))
            return;
        EXPECT_EQ(m.text,
                  QStringLiteral("Conversão não pôde terminar porque o arquivo de dados|\"") +
                      nameOf("PRODUTO") +
                      QStringLiteral("\"|está travado por outra estação de rede.|Solicite a "
                                     "outros usuários que saiam do programa que está "
                                     "usando o Arquivo|\"") +
                      nameOf("PRODUTO") + QStringLiteral("\"|e tente outra vez."));
        EXPECT_EQ(m.defaultAnswer(), win::Button::Retry);
        if (++questions == 2) { // the other window lets go before the second Retry
            rt::ContextScope otherScope(other);
            held.close();
        }
    };
    // The default answer is Retry. The first retry still finds the file held and asks again;
    // during the second question the file is let go, so the next attempt succeeds.
    EXPECT_EQ(convert("PRODUTO"), 0);
    EXPECT_EQ(questions, 2);
    ASSERT_TRUE(open(data::PRODUTO));
    EXPECT_EQ(data::PRODUTO.records(), 10);

    // Abort gives up and leaves the file as it was.
    data::PRODUTO.close();
    // The first half left a converted table and its backup; both must go before the older layout
    // can be stored again.
    for (const auto &table : tables())
        files::DataFile::removeByName(pathOf(table));
    storeOlderLayout(QStringLiteral("PRODUTO"), 1, 10, fillProduct);
    {
        rt::ContextScope otherScope(other);
        ASSERT_TRUE(held.open(files::ReadWriteExclusive));
    }
    // From here the answer comes from the recorder's list, by caption, and the file stays held
    // throughout.
    recorder.onMessage = nullptr;
    recorder.messages.clear();
    recorder.answers[QStringLiteral("Erro na Conversão")] = win::Button::Abort;
    EXPECT_EQ(convert("PRODUTO"), 1);
    // One question and no more: Abort ends the conversion without a further attempt or a second
    // message.
    EXPECT_EQ(recorder.captions(), QStringList{"Erro na Conversão"});
    {
        rt::ContextScope otherScope(other);
        held.close();
    }
    EXPECT_EQ(tables(), QStringList{"PRODUTO"});
}

TEST_F(ConversionTest, TwoWindowsConvertOneFileAfterTheOther)
{
    // Over a thousand records each, so that each conversion pauses between batches.
    storeOlderLayout(QStringLiteral("PRODUTO"), 1, 1001, fillProduct);
    storeOlderLayout(QStringLiteral("VENDAS"), 1, 1001, fillSale);
    WindowWatcher windows;
    rt::Context first, second;
    // A QCoro task starts running when it is called, so each conversion begins inside the scope of
    // its own context and returns here at its first pause.
    auto convertIn = [this](rt::Context &context, const QString &label) {
        rt::ContextScope in(context);
        return data::ConvertFileLayout(label, nameOf(label));
    };
    auto products = convertIn(first, QStringLiteral("PRODUTO"));
    // Started before anyone has waited for the products, so both conversions are under way at once
    // as far as their callers can tell.
    auto sales = convertIn(second, QStringLiteral("VENDAS"));
    EXPECT_EQ(QCoro::waitFor(products), 0);
    EXPECT_EQ(QCoro::waitFor(sales), 0);

    EXPECT_EQ(windows.titles.size(), 2);
    // Two windows in all, but one at a time: the second conversion waits until the first has
    // finished.
    EXPECT_EQ(windows.mostVisible, 1);
    EXPECT_EQ(tables(), (QStringList{"PRODUTO", "PRODUTO$001", "VENDAS", "VENDAS$001"}));
    ASSERT_TRUE(open(data::PRODUTO));
    ASSERT_TRUE(open(data::VENDAS));
    EXPECT_EQ(data::PRODUTO.records(), 1001);
    EXPECT_EQ(data::VENDAS.records(), 1001);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ConversionTest, AReadErrorIsNotTakenForTheEndOfTheOldTable)
{
    // Hooks are made for a context when it first uses the file.
    ConvertibleFile::byLabel(u"VENDAS")->layout(1).setHooks<FailingRead>();
    // Storing and the reading of the old images leave the hook idle, as failingRead is still 0.
    storeOlderLayout(QStringLiteral("VENDAS"), 1, 40, fillSale);
    const auto oldImages = imagesOf(QStringLiteral("VENDAS"), 1, nameOf("VENDAS"));

    // Fails before the 40 sales are through. Taken for the end of the table, the error would give
    // a new table that lacks the remaining sales, with no message.
    failingRead = 25;
    reads = 0;
    const int result = convert(QStringLiteral("VENDAS"));
    failingRead = 0;

    EXPECT_EQ(result, 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Conversão Impossível !|Erro: ") +
                                             files::errorText(files::InvalidDataFile) +
                                             QStringLiteral("|Arquivo com Erro: ") +
                                             nameOf("VENDAS"));
    // Neither a temporary table nor a backup may remain, since the swap must not happen after an
    // incomplete copy.
    EXPECT_EQ(tables(), QStringList{"VENDAS"});
    EXPECT_EQ(imagesOf(QStringLiteral("VENDAS"), 1, nameOf("VENDAS")), oldImages);
}

TEST_F(ConversionTest, AFailedSwapLeavesTheFileUnderItsName)
{
    storeOlderLayout(QStringLiteral("PRODUTO"), 1, 20, fillProduct);
    const auto oldImages = imagesOf(QStringLiteral("PRODUTO"), 1, nameOf("PRODUTO"));
    // The backup of an earlier conversion is open in another window, so it cannot
    // make way for the new one.
    auto &backup = ConvertibleFile::byLabel(u"PRODUTO")->layout(2);
    // This is the name under which a conversion from layout 1 puts the old table, so the swap has
    // to remove what stands there first.
    backup.setName(nameOf("PRODUTO$001"));
    ASSERT_TRUE(backup.create());
    rt::Context other;
    {
        rt::ContextScope in(other);
        ASSERT_TRUE(backup.open(files::ReadOnlyShared));
    }

    EXPECT_EQ(convert(QStringLiteral("PRODUTO")), 1);
    EXPECT_EQ(recorder.captions(), QStringList{"Erro na Conversão"});
    // The copy itself could succeed, so this failure comes at the swap. The new table must be
    // dropped, the earlier backup kept and the old products left under the file's name.
    EXPECT_EQ(tables(), (QStringList{"PRODUTO", "PRODUTO$001"}));
    EXPECT_EQ(imagesOf(QStringLiteral("PRODUTO"), 1, nameOf("PRODUTO")), oldImages);

    rt::ContextScope in(other);
    backup.close();
}

TEST_F(ConversionTest, FilesOfOtherKindsAreCreatedOrEndTheProgram)
{
    data::FILIAIS.setName(nameOf("FILIAIS"));
    ASSERT_TRUE(open(data::FILIAIS)); // missing: created without a word
    EXPECT_TRUE(recorder.messages.isEmpty());
    data::FILIAIS.close();
    // Frees the name, so that the table created next is the one of the wrong layout.
    ASSERT_TRUE(files::DataFile::removeByName(nameOf("FILIAIS")));

    // A layout that no declaration of the stock rooms ever had.
    auto &sales = ConvertibleFile::byLabel(u"VENDAS")->current();
    sales.setName(nameOf("FILIAIS"));
    ASSERT_TRUE(sales.create());
    EXPECT_FALSE(open(data::FILIAIS));
    // One message, where PRODUTO gave two: FILIAIS is not among the convertible files, so just the
    // opening reports the layout.
    EXPECT_EQ(recorder.captions(), QStringList{"Arquivo Inválido"});
    EXPECT_EQ(recorder.halts, QStringList{"Arquivo Inválido!"});
}

} // namespace
