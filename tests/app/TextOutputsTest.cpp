/*
 * Fills a data folder with long and extreme values, runs the reports, listings and label outputs
 * on it and checks that nothing they print is cut or lost. SetUp() writes the records, logs in a
 * user with the rights needed and installs a report printer that stores pages instead of printing
 * them. produce() then runs one output, answers its boxes and leaves its pages in `pages`, where
 * the tests examine them. Each run needs the selection globals in place first, which is what
 * setRanges() is for.
 */
#include "GeneratedOutputCheck.h"
#include "ReportsFixture.h"
#include "TextOutputCheck.h"

#include "epi/ImpressaoEPI.h"
#include "exits/ExitGlobals.h"
#include "exits/ImprimePedidos.h"
#include "inventory/BalancoDosProdutos_7.h"
#include "labels/PrintDynaLabels.h"
#include "labels/PrinterFonts.h"
#include "listings/ConsumerListing.h"
#include "listings/DepartmentListing.h"
#include "listings/ManufacturerListings.h"
#include "listings/ProductListings.h"
#include "listings/RepresentativeListings.h"
#include "listings/StockPositionListing.h"
#include "listings/SupplierListings.h"
#include "reports/ExitReports.h"
#include "reports/MovementReports.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/ACERTBAL.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/DynaLbls.h"
#include "data/files/EPI.h"
#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"
#include "platform/files/Files.h"
#include "platform/printlib/PaperSupport.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/TextGenerator.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/TextPage.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

using namespace data;

namespace {

// Parsed from text, so that a value such as 99999999.99 reaches the decimal without passing
// through a binary floating-point number, which cannot hold it exactly.
rt::Decimal amount(const char *text)
{
    return rt::Decimal::parse(QString::fromLatin1(text)).value();
}

// A text as long as its field: the words given, then more of them.
QString full(const QString &words, int length)
{
    // Words already long enough are only cut: "ÁGUA VERDE NORTE" at length 15 gives "ÁGUA VERDE
    // NORT". Shorter ones grow first: "PALMAS" at 15 becomes "PALMAS PARTE1 PARTE2", then "PALMAS
    // PARTE1 P". When the cut falls just after a space, the trimming leaves the result one
    // character short of the length.
    QString text = words;
    for (int n = 1; text.size() < length; ++n)
        text += u" PARTE"_qs + QString::number(n);
    return text.left(length).trimmed();
}

// Whose texts a set of records carries: words beginning with `start`, lengthened to each
// field's size, or, with a letter, that letter to the field's full length.
struct Party
{
    QString start;
    QChar letter;

    void fill(files::StringField &field, const QString &words) const
    {
        // A null letter selects the words. With a letter set, `words` is ignored and the field
        // gets nothing but that letter, so callers can pass the same words for every party.
        field = letter.isNull() ? full(words, field.size()) : QString(field.size(), letter);
    }
};
// The position in this array is the party's identity: departments, suppliers, representatives and
// manufacturers derive their codes from it. Inserting an entry shifts those codes and the two
// indexes below, which must go on pointing at the "W" and the "I" entries.
const Party parties[] = {{u"BOTINAS"_qs, {}}, {u"ÁGUIA"_qs, {}},   {u"ÉDEN"_qs, {}},
                         {u"ÓTIMA"_qs, {}},   {u"ÇARAÍBA"_qs, {}}, {u"ZÉ"_qs, {}},
                         {{}, u'W'},          {{}, u'M'},          {{}, u'I'}};
constexpr int wideParty = 6;
constexpr int narrowParty = 8;
// CAs stored with six digits, past the five the entries take.
constexpr int sixDigitCas[] = {101007, 999999, 100000};

// Departments and consumers are numbered down from the largest code a consumer takes.
int departmentOf(int party)
{
    // Party 0 is department 65535 and the wide party, index 6, is 65529. Consumers use the same
    // number as their department, so one call serves for both codes.
    return 65535 - party;
}

// A record added on a context of its own.
template <typename File, typename Fill> void store(File &file, Fill fill)
{
    // The scope makes this context the current one while the record is written, so the position
    // and buffer used here stay apart from those of the code under test.
    rt::Context context;
    rt::ContextScope scope(context);
    ASSERT_TRUE(file.open()) << qPrintable(files::error());
    // Cleared before filling, because `fill` sets only some of the fields and the rest would keep
    // what the buffer held before.
    file.rec().clear();
    fill(file.rec());
    ASSERT_TRUE(file.add()) << qPrintable(files::error());
    file.close();
}

// Every report and listing with a text output, from a folder of long and maximal values:
// names as long as their fields, names that begin with an accented capital, quotes,
// commas and "&", fifteen-character codes, four-digit years and the pictures' largest
// values.
class TextOutputsTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        m_saved = QDir::currentPath();
        QDir::setCurrent(folder());
        // These files get a path in the test's folder, named after their label, and are created
        // here because store() only opens a file and fails if it is not there.
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{
                 &FABRICAN, &REPRESEN, &GRUPO, &EPI, &WORK_3, &DynaLbls}) {
            file->setName(pathOf(file->label()));
            ASSERT_TRUE(file->createIfMissing());
        }
        shell::installBrowseServices();
        printlib::setSupportedAnswer(1);
        // Only "Zebra" has a known paper list, with Letter as its single size; another printer
        // name gives nullopt. The label sheet stored by writeFolder() names this printer, and the
        // font stored below belongs to it too.
        printlib::setPrinterPapers([](const QString &printer) -> std::optional<QList<QPageSize>> {
            if (printer == u"Zebra")
                return QList<QPageSize>{QPageSize(QPageSize::Letter)};
            return std::nullopt;
        });
        labels::PrinterFonts::store(u"Zebra"_qs, u"Arial"_qs);
        shell::run::setReportPrinter(
            [this](const report::PageRecorder &recorded, const report::PrintOptions &options) {
                // An empty page list in the options means the whole report. Otherwise just the
                // pages asked for are kept, in the order asked. The pages are copied out, since
                // the recorder belongs to the report run and the tests look at them after it has
                // ended.
                QList<int> wanted = options.pages;
                if (wanted.isEmpty())
                    for (int p = 0; p < recorded.pageCount(); ++p)
                        wanted << p;
                for (int p : wanted)
                    if (const std::optional<report::Page> page = recorded.page(p))
                        pages.push_back(*page);
                return true;
            });
        exits::previsaoOrcamento = 0;
        exits::imprimeDuasVias = 0;
        shell::ShellGlobals::filialAtual = 1;
        // A fatal assertion inside a helper returns from that helper alone. The wrapper turns it
        // into a return from SetUp() as well, so that the set-up does not go on with a
        // half-written folder.
        ASSERT_NO_FATAL_FAILURE(writeFolder());
        ASSERT_NO_FATAL_FAILURE(giveRights());
        setRanges();
    }
    void TearDown() override
    {
        // Windows are closed first, while the globals and services they may still use are in
        // place. What follows undoes process-wide state, which would otherwise carry over into the
        // next test.
        EXPECT_TRUE(h.closeAll());
        shell::ShellGlobals::filialAtual = 0;
        shell::ShellGlobals::reportHeaderName.clear();
        printlib::setSupportedAnswer(std::nullopt);
        printlib::setPrinterPapers({});
        win::BrowseServices::restoreDefaults();
        QDir::setCurrent(m_saved);
        shell::SelectionRanges::Etiqueta = shell::SelectionRanges::Copias = 0;
        ReportsFixture::TearDown();
    }

    void writeFolder()
    {
        // The company name is 51 characters long and loses its last one to the limit of 50. The
        // same text goes into the global for the report headers and into the user record, so both
        // sources agree.
        const QString company =
            full(u"ÓTICA & FERRAGENS \"BOA VISTA\", COMÉRCIO E INDÚSTRIA"_qs, 50);
        shell::ShellGlobals::reportHeaderName = company;
        store(USUARIO, [&](auto &r) {
            r.USUARIOEMPRESA = company;
            r.USUARIOENDERECO = full(u"AVENIDA JUSCELINO KUBITSCHEK DE OLIVEIRA, 1500"_qs, 50);
            r.USUARIOBAIRRO = full(u"ÁGUA VERDE NORTE"_qs, 15);
            r.USUARIOCIDADE = full(u"SÃO JOSÉ DOS CAMPOS"_qs, 15);
            r.USUARIOESTADO = u"SP"_qs;
            r.USUARIOCEP = u"12245000"_qs;
        });
        store(FILIAIS, [](auto &r) {
            r.CODIGOFILIAL = 1;
            r.NOMEFILIAL = full(u"ÉDEN ALMOXARIFADO CENTRAL"_qs, 20);
        });
        store(GRUPO, [](auto &r) {
            r.CODIGOGRUPO = 99999;
            r.NOMEGRUPO = full(u"EQUIPAMENTOS DE PROTEÇÃO \"EPI\", LUVAS & BOTAS"_qs, 40);
        });
        // Names that begin with a plain capital, then with accented ones.
        // Parties whose names begin with a plain capital, then with accented ones; then
        // parties whose every text is one letter to its field's full length, as wide as
        // "W" and "M" or as narrow as "I": values that fill their boxes on paper.
        for (int i = 0; i < int(std::size(parties)); ++i) {
            // Each turn stores one department, one consumer, one supplier, one representative and
            // one manufacturer for the same party. For the parties given by a letter `start` is
            // empty, which does no harm: Party::fill() then disregards the words built from it.
            const Party &p = parties[i];
            const QString start = p.start;
            const QString party = start + u" \"AZUL\" COMERCIAL, SEGURANÇA & CIA"_qs;
            const auto fill = [&p](files::StringField &field, const QString &words) {
                p.fill(field, words);
            };
            store(CLIENTES, [&](auto &r) {
                r.CODIGOCLIENTE = departmentOf(i);
                fill(r.NOMECLIENTE, start + u" MANUTENÇÃO \"PREDIAL\", ELÉTRICA & HIDRÁULICA"_qs);
                fill(r.ENDERECOR, u"RODOVIA BR-153, KM 112, GALPÃO \"B\", SALA 3 & 4"_qs);
                fill(r.CIDADER, u"SÃO JOSÉ DO RIO PRETO"_qs);
                fill(r.BAIRROR, u"DISTRITO INDUSTRIAL"_qs);
                r.ESTADOR = u"SP"_qs;
                r.CEP_R = u"15035000"_qs;
                fill(r.FAX, u"(17) 3215-0009"_qs);
                fill(r.TELEFONES, u"(17) 3215-0000, (17) 99999-0000"_qs);
                fill(r.EMAIL, u"almoxarifado@predial-eletrica.com.br"_qs);
                fill(r.CONTATO, u"ÂNGELA D'ÁVILA"_qs);
            });
            store(HISTORIC, [&](auto &r) {
                // Group and code are the same number, so each department has exactly one consumer,
                // and a document can name both with a single departmentOf() value.
                r.GRUPOHISTORICO = departmentOf(i);
                r.CODIGOHISTORICO = departmentOf(i);
                fill(r.NOMEHISTORICO, start + u" MARIA D'ÁVILA \"SANTOS\", FILHA"_qs);
                fill(r.CARGO, u"AUXILIAR DE ALMOXARIFADO & COMPRAS"_qs);
                fill(r.TELEFONES, u"(63) 3215-0001"_qs);
                r.CTPS = u"12345678"_qs;
                r.SERIE = u"12345"_qs;
                r.CTPS_UF = u"TO"_qs;
                r.ADMISSAO = day1 - 3650;
            });
            store(FORNECE, [&](auto &r) {
                // The codes run from 999990 to 999998 for the nine parties, which keeps them six
                // digits wide and below the upper bound of 999999 that setRanges() puts in the
                // number ranges. Representatives and manufacturers are numbered alike.
                r.CODIGOFORNE = 999990 + i;
                // One supplier keeps a two-letter name, so the listings also meet a name far
                // shorter than its field next to those that fill it.
                if (start == u"ZÉ")
                    r.NOMEFORNE = start;
                else
                    fill(r.NOMEFORNE, party);
                fill(r.CIDADER, u"SÃO JOÃO DEL REI"_qs);
                fill(r.BAIRROR, u"CENTRO HISTÓRICO"_qs);
                r.ESTADOR = u"MG"_qs;
                r.CEP_R = u"36300000"_qs;
                fill(r.TELEFONES, u"(32) 3371-0000, (32) 99999-0000"_qs);
                fill(r.CONTATO, u"JOSÉ \"ZÉ\" DA SILVA"_qs);
                fill(r.EMAIL, u"compras@eden-seguranca.com.br"_qs);
                fill(r.HTPP, u"www.eden-seguranca.com.br"_qs);
                fill(r.FAX, u"(32) 3371-0009"_qs);
                // The placeholder takes one digit, 1 to 9 for the nine parties. A tenth party
                // would make this text one character longer than the others.
                r.CPFCGC = QStringLiteral("12.345.678/000%1-90").arg(i + 1);
                r.INSCRICAOE = QStringLiteral("123.456.789.11%1").arg(i);
                // The date is stored as the decimal text of its day number, one day earlier for
                // each further party.
                r.DATACADASTRO = QString::number(day1 - i);
            });
            store(REPRESEN, [&](auto &r) {
                r.CODIGOREPRESENT = 999990 + i;
                fill(r.NOMEREPRESENT, party);
                fill(r.ENDERECOR, u"AV. TEOTÔNIO SEGURADO, 201, \"SALA 5\""_qs);
                fill(r.BAIRROR, u"PLANO DIRETOR SUL"_qs);
                fill(r.FAX, u"(63) 3214-0009"_qs);
                fill(r.EMAIL, u"vendas@azul-representacoes.com.br"_qs);
                r.CPFCGC = QStringLiteral("98.765.432/000%1-10").arg(i + 1);
                r.INSCRICAOE = r.INSCRICAOM = QStringLiteral("29.123.456-%1").arg(i);
                fill(r.ENDERECOC, u"QUADRA 104 NORTE, ALAMEDA 12 & 14"_qs);
                fill(r.CIDADER, u"PALMAS"_qs);
                fill(r.CIDADEC, u"ARAGUAÍNA"_qs);
                fill(r.BAIRROC, u"SETOR CENTRAL"_qs);
                r.ESTADOR = r.ESTADOC = u"TO"_qs;
                r.CEP_R = r.CEP_C = u"77001002"_qs;
                fill(r.TELEFONES, u"(63) 3214-0000"_qs);
                fill(r.CONTATO, u"ÉRICA"_qs);
                r.DATACADASTRO = QString::number(day1 - i);
            });
            store(FABRICAN, [&](auto &r) {
                r.CODFABRICANTE = 999990 + i;
                fill(r.NOMEFABRICANTE, party);
                fill(r.ENDERECOR, u"AVENIDA DOS FABRICANTES, 900, \"BLOCO C\""_qs);
                fill(r.BAIRROR, u"ZONA INDUSTRIAL NORTE"_qs);
                r.ESTADOR = u"SC"_qs;
                r.CEP_R = u"89219001"_qs;
                fill(r.HTTP, u"www.fabrica-azul.com.br"_qs);
                fill(r.EMAIL, u"contato@fabrica-azul.com.br"_qs);
                fill(r.FAX, u"(47) 3027-0009"_qs);
                r.CPFCGC = QStringLiteral("55.444.333/000%1-22").arg(i + 1);
                r.INSCRICAOE = QStringLiteral("25.123.45%1-0").arg(i);
                fill(r.ENDERECOC, u"RUA DAS INDÚSTRIAS, 1500, \"GALPÃO 3\""_qs);
                fill(r.BAIRROC, u"DISTRITO INDUSTRIAL"_qs);
                fill(r.CIDADEC, u"JOINVILLE"_qs);
                r.ESTADOC = u"SC"_qs;
                r.CEP_C = u"89219000"_qs;
                fill(r.TELEFONES, u"(47) 3027-0000"_qs);
                fill(r.CONTATO, u"ÓSCAR"_qs);
                r.DATACADASTRO = QString::number(day1 - i);
            });
        }
        // Fifteen-character codes; the products of the parties in one letter have codes
        // and names in that letter too, and six-digit CAs.
        const QStringList codes{u"ABC-DEF-0000001"_qs, u"OCU-PROT-000002"_qs,
                                u"999999999999999"_qs};
        // The party passed in supplies the texts, while `supplier` is used as both supplier and
        // manufacturer code. That works because the loop above stored both under 999990 plus the
        // party's index, so the product finds a record in either file.
        const auto addProduct = [](const QString &code, int supplier, const Party &p, int ca) {
            store(PRODUTO, [&](auto &r) {
                const auto fill = [&p](files::StringField &field, const QString &words) {
                    p.fill(field, words);
                };
                r.CODIGOFILIAL = 1;
                r.CODIGOPRODUTO = code;
                r.CODIGOFORNE = supplier;
                fill(r.NOMEPRODUTO,
                     p.start + u" ÓCULOS DE PROTEÇÃO \"AMPLA VISÃO\", INCOLOR & ANTIEMBAÇANTE"_qs);
                fill(r.COR, u"AZUL MARINHO \"ESCURO\", FOSCO"_qs);
                r.NUMEROCOR = u"99999"_qs;
                fill(r.ESTAMPA, u"LISTRADA & XADREZ"_qs);
                r.EMBALAGEM = p.letter.isNull() ? u"CAIXA"_qs : QString(5, p.letter);
                r.QUANTEMBALAGEM = 999999;
                r.PONTOCRITICO = amount("9999999.99");
                r.ESTOQUEATUAL = amount("9999999.99");
                r.PRECOCUSTO = amount("99999999.99");
                r.PRECOCUSTOMEDIO = amount("99999999.99");
                r.CODIGOGRUPO = 99999;
                r.CODFABRICANTE = supplier;
                r.SITUACAO = u"ATIVO"_qs;
                r.CA = ca;
                r.CODIGO_BARRAS = u"7891234567895"_qs;
            });
        };
        // Three products with ordinary texts, for suppliers 999990 to 999992, carrying the
        // five-digit CAs 99999, 99998 and 99997.
        for (int i = 0; i < codes.size(); ++i)
            addProduct(codes[i], 999990 + i, parties[i], 99999 - i);
        // The letter parties have indexes 6, 7 and 8, so i % 3 gives 0, 1 and 2: "W" takes 101007,
        // "M" takes 999999 and "I" takes 100000. Their product code is the letter fifteen times
        // over.
        for (int i = 0; i < int(std::size(parties)); ++i)
            if (!parties[i].letter.isNull())
                addProduct(QString(15, parties[i].letter), 999990 + i, parties[i],
                           sixDigitCas[i % 3]);
        // Named variables, because the items below are built from constData() and the characters
        // it points to must stay alive until the exits are added. The letters are plain ASCII, so
        // the narrowing to char loses nothing.
        const QByteArray wideCode(15, char(parties[wideParty].letter.unicode()));
        const QByteArray narrowCode(15, char(parties[narrowParty].letter.unicode()));
        // Each entry pairs a party's index with the items of its exit. The product codes used here
        // must be among those stored above.
        const std::pair<int, std::vector<Item>> exits[] = {
            {0,
             {{"ABC-DEF-0000001", "99999999.99", false, "9999999.99", "99999999.99"},
              {"999999999999999", "99999999.99", false, "9999999.99", "99999999.99"}}},
            {1,
             {{"ABC-DEF-0000001", "99999999.99", false, "9999999.99", "99999999.99"},
              {"999999999999999", "99999999.99", false, "9999999.99", "99999999.99"}}},
            {wideParty,
             {{wideCode.constData(), "99999999.99", false, "9999999.99", "99999999.99"}}},
            {narrowParty,
             {{narrowCode.constData(), "99999999.99", false, "9999999.99", "99999999.99"}}}};
        // The numbers count down from 99999999 in the order of the entries, so the wide party's
        // exit is 99999997 and the narrow one's 99999996. The ImprimePedidos runs in the test ask
        // for 99999999 and 99999997, and reordering the entries would change which exits they
        // print.
        for (int n = 0; n < int(std::size(exits)); ++n)
            addExit({.room = 1,
                     .department = uint32_t(departmentOf(exits[n].first)),
                     .number = uint32_t(99999999 - n),
                     .date = day1 + 30,
                     .total = "9999999999.99",
                     .consumer = uint32_t(departmentOf(exits[n].first)),
                     .series = "PD"},
                    exits[n].second);
        // The supply form's consumer is the one in wide letters; his deliveries carry
        // five- and six-digit CAs.
        for (int i = 0; i < 5; ++i)
            store(EPI, [&](auto &r) {
                r.CODIGOEMPRESA = departmentOf(wideParty);
                r.MATRICULA = departmentOf(wideParty);
                r.DATAENTREGA = day1 + i;
                // The five deliveries carry, by ascending date, 99999, 99998, 101007, 999999 and
                // 100000. The test of the six-digit CAs expects this very sequence on paper.
                r.CA = i < 2 ? 99999 - i : sixDigitCas[i - 2];
                r.QUANTIDADE = 999;
                r.VALIDADE = 999;
                r.PROXIMATROCA = day1 + 3650;
            });
        // The exit order is found by its order number.
        {
            // This has to come after the exits are added, since it rewrites what they stored:
            // every sale gets its note number as its order number too. The walk is in record
            // order, which does not depend on the field being changed.
            rt::Context context;
            rt::ContextScope scope(context);
            ASSERT_TRUE(VENDAS.open());
            VENDAS.setRecordOrder();
            while (VENDAS.next()) {
                VENDAS.rec().NUMEROPEDIDO = VENDAS.rec().NUMERONOTAF.value();
                ASSERT_TRUE(VENDAS.put()) << qPrintable(files::error());
            }
            VENDAS.close();
        }
        // One purchase, whose branch, supplier, number and series are repeated in the entry lines
        // stored next. The four values must be kept equal in both places for the lines to belong
        // to this purchase.
        store(COMPRAS, [&](auto &r) {
            r.CODIGOFILIAL = 1;
            r.NUMERONOTAF = 99999999;
            r.SERIE = u"99"_qs;
            r.FORNECE = 999990;
            r.DATAMOVIMENTO = day1 + 30;
            r.VALORTOTALNF = amount("9999999999.99");
        });
        for (const QString &code : codes)
            store(MOVENTRA, [&](auto &r) {
                r.CODIGOFILIAL = 1;
                r.FORNECEDOR = 999990;
                r.NUMERONOTAF = 99999999;
                r.SERIE = u"99"_qs;
                r.CODIGOPRODUTO = code;
                r.QUANTIDADE = amount("9999999.99");
                r.VALORTOTAL = amount("99999999.99");
            });
        // Two balance adjustments on the same day, the first product with type "E" and the second
        // with "S", so that both types turn up in one report.
        for (int i = 0; i < 2; ++i)
            store(ACERTBAL, [&](auto &r) {
                r.CODIGOFILIAL = 1;
                r.CODIGOPRODUTO = codes[i];
                r.DATAMOVIMENTO = day1 + 30;
                r.TIPOMOVIMENTO = i ? u"S"_qs : u"E"_qs;
                r.QUANTIDADE = amount("9999999.99");
                r.PRECOCUSTO = amount("99999999.99");
                r.SEQUENCIA = 999999 - i;
            });
        // Both products get a movement with every quantity at its largest, on the same day as the
        // purchase, the adjustments and the exits.
        for (int i = 0; i < 2; ++i)
            store(WORK_3, [&](auto &r) {
                r.CODIGOFILIAL = 1;
                r.CODIGOPRODUTO = codes[i];
                r.DATAMOVIMENTO = day1 + 30;
                r.DATAEMISSAO = day1 + 30;
                r.NUMERONOTAF = 99999999;
                r.SERIE = u"99"_qs;
                r.OPERACAO = 1;
                r.ENTRADAS = amount("9999999.99");
                r.SAIDAS = amount("9999999.99");
                r.ESTOQUEANTERIOR = amount("9999999.99");
                r.ESTOQUEATUAL = amount("9999999.99");
            });
        // The sheet the label runs pick in their browse window. Its printer name has to match the
        // one SetUp() gave a paper list and a font.
        store(DynaLbls, [](auto &r) {
            r.LABELNAME = u"CARTA"_qs;
            r.LABELTYPE = 2;
            r.PAPERNAME = u"1    8.5x11"_qs;
            r.PAPERWIDTH = amount("8.5");
            r.PAPERHEIGHT = 11;
            r.LABELWIDTH = 4;
            r.LABELHEIGHT = 1;
            r.TOPMARGIN = amount("0.5");
            r.LEFTMARGIN = amount("0.188");
            r.PRINTERNAME = u"Zebra"_qs;
        });
    }

    void giveRights()
    {
        // The administrator is logged in only to grant the rights and is logged out again before
        // the new user logs in. The handle left in the globals is therefore ANA's, and the outputs
        // run with her rights, not the administrator's.
        const int16_t user = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
        const int32_t admin = loginFirstUser();
        // The rights cover the browse window in which produce() selects the sheet and one of the
        // label procedures.
        for (const char *name : {"BrowseDynaLbls", "PrintDynaLabels_4"})
            ASSERT_TRUE(security().setRights(admin, user, QString::fromLatin1(name), 0b1111));
        security().logout(admin);
        shell::ShellGlobals::loginHandle = security().login(u"ANA"_qs, u"segredo"_qs);
    }

    static void setRanges()
    {
        using shell::SelectionRanges;
        // Lower bounds are zero or empty and upper bounds large numbers or runs of "Z". These are
        // globals shared by the outputs, so the test sets them afresh before each one and a bound
        // changed by one output does not reach the next.
        SelectionRanges::Numero1 = SelectionRanges::Numero3 = SelectionRanges::Numero5 = 0;
        SelectionRanges::Numero2 = SelectionRanges::Numero4 = SelectionRanges::Numero6 = 999999;
        SelectionRanges::Numero14 = 1;
        SelectionRanges::Data1 = 0;
        SelectionRanges::Data2 = 2958465;
        SelectionRanges::Produto1.clear();
        // Fifteen letters, the full length of a product code, so that even the code made of
        // fifteen "W" stays below the bound.
        SelectionRanges::Produto2 = QString(15, u'Z');
        SelectionRanges::NomeProduto_1.clear();
        SelectionRanges::NomeProduto_2 = QString(40, u'Z');
        SelectionRanges::NomeFornecedor1.clear();
        SelectionRanges::NomeFornecedor2 = QString(40, u'Z');
        SelectionRanges::NomeRepresentante1.clear();
        SelectionRanges::NomeRepresentante2 = QString(40, u'Z');
        SelectionRanges::Cliente1.clear();
        SelectionRanges::Cliente2 = QString(40, u'Z');
        SelectionRanges::SoCodigoNome = 0;
        SelectionRanges::Etiqueta = 1;
        SelectionRanges::Copias = 2;
    }

    // Runs an output to the recorder: the preview question answered "no", any other box
    // answered with its first button; the label runs choose the sheet first.
    void produce(const std::function<QCoro::Task<>()> &output, bool labels)
    {
        // `answer` doubles as the sign that the output has finished: it stays at -1 until the
        // coroutine stores the response, and the waits below watch for that change. `notes` is
        // left alone here, so a caller running several outputs clears it itself.
        pages.clear();
        answer = -1;
        // The callable is captured by copy, since the output suspends at its windows and runs on
        // across the waits below.
        h.start([this, output]() -> QCoro::Task<> {
            co_await output();
            answer = rt::Context::current().resposta;
        });
        if (labels) {
            QWidget *window = h.find(u"BrowseDynaLbls"_qs);
            auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
            ASSERT_TRUE(panel);
            // The panel is there before its browse has a tab; the selection is pressed only once a
            // tab is set.
            ASSERT_TRUE(h.waitFor([&] { return panel->model().tab() >= 0; }));
            ASSERT_TRUE(h.click(u"?Select"_qs));
        }
        // At most five boxes are answered. With a sixth, the wait after the loop times out and
        // fails the test, rather than the loop answering boxes for ever.
        for (int boxes = 0; boxes < 5; ++boxes) {
            // Either event ends the wait. If no box is found after it, the output has finished and
            // the loop is left.
            ASSERT_TRUE(h.waitFor([&] { return answer != -1 || h.messageBox(0); }));
            win::MessageBox *box = h.messageBox(0);
            if (!box)
                break;
            // The preview question is told apart by a word in its text and answered with button 2,
            // so the pages go straight to the recorder. The text of any other box is noted, to
            // explain a run that printed nothing.
            const bool preview = box->message().text.contains(u"PREVISÃO"_qs);
            if (!preview)
                notes << box->message().text;
            ASSERT_TRUE(h.press(box, preview ? 2 : 1));
            // Waits for this box to go away, or the next turn could find it again and answer it
            // twice.
            ASSERT_TRUE(h.waitFor([&] { return h.messageBox(0) != box; }));
        }
        ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    }

    std::vector<report::Page> pages;
    QStringList notes;

private:
    QString m_saved;
};

// Each output of every report holds every text its pages print whole: the text output
// word by word in its rows and columns, the HTML one text for each, the PDF in its text
// layer.
TEST_F(TextOutputsTest, EveryReportsTextHtmlAndPdfOutputsHoldEveryWordItsPagesPrint)
{
    // `labels` marks the outputs that open the sheet browse first, which produce() has to handle
    // before any box appears.
    struct Output
    {
        const char *name;
        std::function<QCoro::Task<>()> run;
        bool labels = false;
    };
    // Wraps the grouping in a callable without arguments, so the three exit reports fit the same
    // table as the plain procedures.
    const auto exitsBy = [](reports::ExitGrouping grouping) {
        return [grouping] { return reports::runExitReport(grouping); };
    };
    const Output outputs[] = {
        {"13.103 ListagemDepartamentosCompleta", listings::ListagemDepartamentosCompleta},
        {"13.104 ListagemConsumidores", listings::ListagemConsumidores},
        {"13.105 ListagemRepresentanteCompleta", listings::ListagemRepresentanteCompleta},
        {"13.106 ListagemRepresentante", listings::ListagemRepresentante},
        {"13.107 ListagemFornecedor", listings::ListagemFornecedor},
        {"13.108 ListagemFornecedorCompleta", listings::ListagemFornecedorCompleta},
        {"13.109 ListagemFabricante", listings::ListagemFabricante},
        {"13.110 ListagemEstoqueProduto", listings::ListagemEstoqueProduto},
        {"13.111 ListagemFabricanteCompleta", listings::ListagemFabricanteCompleta},
        {"13.112 ListagemDeProdutosCompleta", listings::ListagemDeProdutosCompleta},
        {"13.113 ListagemDeProdutosResumida", listings::ListagemDeProdutosResumida},
        {"14.101 exits by consumer", exitsBy(reports::ExitGrouping::ByConsumer)},
        {"14.102 exits by date", exitsBy(reports::ExitGrouping::ByDate)},
        {"14.103 exits by department", exitsBy(reports::ExitGrouping::ByDepartment)},
        {"14.104 RelatorioComprasConf_1", reports::RelatorioComprasConf_1},
        {"14.105 RelatorioAcertoBalancoConf_1", reports::RelatorioAcertoBalancoConf_1},
        {"9.123 BalancoDosProdutos_7", inventory::BalancoDosProdutos_7},
        {"11.105 ImprimePedidos",
         []() -> QCoro::Task<> { co_await exits::ImprimePedidos(1, 99999999, QString(32, u' ')); }},
        {"11.105 ImprimePedidos, wide letters",
         []() -> QCoro::Task<> { co_await exits::ImprimePedidos(1, 99999997, QString(32, u' ')); }},
        {"12.105 ImpressaoEPI",
         []() -> QCoro::Task<> {
             // Department and consumer are the same number here, as writeFolder() stored them, and
             // the wide party is the one that has deliveries.
             co_await epi::ImpressaoEPI(departmentOf(wideParty), departmentOf(wideParty), {});
         }},
        {"16.103 PrintDynaLabels_1", labels::PrintDynaLabels_1, true},
        {"16.103 PrintDynaLabels_2", labels::PrintDynaLabels_2, true},
        {"16.103 PrintDynaLabels_3", labels::PrintDynaLabels_3, true},
        {"16.103 PrintDynaLabels_4", labels::PrintDynaLabels_4, true},
        {"16.103 PrintDynaLabels_5", labels::PrintDynaLabels_5, true},
        {"16.103 PrintDynaLabels_6", labels::PrintDynaLabels_6, true},
    };
    // Counts the outputs that printed at least one page and showed no fault. Comparing it with the
    // size of the table at the end catches an output that came out empty, for which an empty fault
    // list alone would say nothing.
    int whole = 0;
    // Under TREV_SCREENSHOT_DIR the outputs stay there to be looked at.
    QTemporaryDir generated;
    ASSERT_TRUE(generated.isValid());
    const QString kept = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    const QString outputFolder = kept.isEmpty() ? generated.path() : kept;
    int n = 0;
    for (const Output &o : outputs) {
        SCOPED_TRACE(o.name);
        setRanges();
        notes.clear();
        ASSERT_NO_FATAL_FAILURE(produce(o.run, o.labels));
        EXPECT_FALSE(pages.empty()) << notes.join(u'|').toStdString();
        // The faults of the text, HTML and PDF checks are gathered in one list, so a single
        // failure shows everything wrong with an output and the loop still goes on to the next.
        QStringList faults;
        for (size_t p = 0; p < pages.size(); ++p)
            for (const QString &fault : TextOutputCheck::faults(pages[p]))
                faults << QStringLiteral("page %1: ").arg(p + 1) + fault;
        // The running number keeps the names apart where outputs share their first word: the two
        // ImprimePedidos runs become "saida18-11.105" and "saida19-11.105".
        const QString name = QStringLiteral("saida%1-%2")
                                 .arg(++n, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(o.name).section(u' ', 0, 0));
        faults << GeneratedOutputCheck::htmlFaults(pages, outputFolder, name);
        faults << GeneratedOutputCheck::pdfFaults(pages, outputFolder, name);
        // The text check above works on the pages directly, so the text file itself is written
        // only when the outputs are to be kept.
        if (!kept.isEmpty()) {
            report::PageRecorder recorder;
            for (const report::Page &page : pages)
                recorder.addPage(page);
            report::TextGenerator text;
            text.setOutputFile(QDir(kept).filePath(name + u".txt"_qs));
            EXPECT_TRUE(report::PageExporter::run(recorder, {}, text));
        }
        if (!pages.empty() && faults.isEmpty())
            ++whole;
        EXPECT_EQ(faults.join(u'\n').toStdString(), "")
            << report::TextPage::lines(pages.front()).join(u'\n').toStdString();
    }
    EXPECT_EQ(whole, int(std::size(outputs)));
}

// The supply form prints a CA stored with six digits whole, on paper inside its column
// and in the text output; one of five keeps its five zero-filled digits.
TEST_F(TextOutputsTest, ASixDigitCaPrintsWholeOnTheSupplyFormAndInItsText)
{
    ASSERT_NO_FATAL_FAILURE(produce(
        []() -> QCoro::Task<> {
            co_await epi::ImpressaoEPI(departmentOf(wideParty), departmentOf(wideParty), {});
        },
        false));
    // The form must fit on one page, as the checks below read the first page alone.
    ASSERT_EQ(pages.size(), 1u) << notes.join(u'|').toStdString();
    QStringList onPaper;
    for (const report::PageItem &item : pages.front().items) {
        // The delivery lines' CAs: their only italic figures of five digits or more.
        const auto *t = std::get_if<report::TextItem>(&item);
        if (!t || !t->font.italic || t->text.size() < 5 ||
            !std::all_of(t->text.begin(), t->text.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        onPaper << t->text;
        // Two separate checks on paper: the part of the text that shows is the whole text, and its
        // measured width, starting from the left edge of the box, does not pass the right edge.
        EXPECT_EQ(report::visibleText(*t, report::Unit::Thousandths), t->text);
        EXPECT_LE(t->box.left() + report::textWidth(t->text, t->font, report::Unit::Thousandths),
                  t->box.right())
            << t->text.toStdString();
    }
    // Compared as one string, which checks the number of CAs and their order along with the
    // digits.
    EXPECT_EQ(onPaper.join(u' ').toStdString(), "99999 99998 101007 999999 100000");
    const QString text = report::TextPage::lines(pages.front()).join(u'\n');
    // The characters beside the CA must be a space or a column bar, unless it stands at the very
    // start or end of the text. A plain search for "99999" would already be satisfied by the
    // "999999" of another delivery.
    for (const QString &ca : onPaper)
        EXPECT_TRUE(text.contains(QRegularExpression(u"(^|[ |])"_qs + ca + u"($|[ |])"_qs)))
            << ca.toStdString() << "\n"
            << text.toStdString();
}

} // namespace
