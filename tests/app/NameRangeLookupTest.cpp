#include "LookupPick.h"
#include "PrintedTexts.h"
#include "ReportsFixture.h"

#include "app/procedures/ProgramProcedures.h"
#include "listings/ListingsProcedures.h"
#include "listings/ManufacturerListings.h"
#include "listings/ProductListings.h"
#include "listings/RepresentativeListings.h"
#include "listings/SupplierListings.h"
#include "shell/PickedBounds.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/REPRESEN.h"
#include "platform/files/Files.h"
#include "platform/report/PageRecorder.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTableView>
#include <QTest>

using namespace data;

namespace {

// A record added on a context of its own.
template <typename File, typename Fill> void storeParty(File &file, Fill fill)
{
    rt::Context context;
    rt::ContextScope scope(context);
    ASSERT_TRUE(file.createIfMissing() && file.open()) << qPrintable(files::error());
    file.rec().clear();
    fill(file.rec());
    ASSERT_TRUE(file.add()) << qPrintable(files::error());
    file.close();
}

// A name range whose bounds are picked in the window's own lookups, the lower bound the
// lookup's second row, the upper its last: the listing holds every record the lookup shows
// from the one to the other, in the lookup's own order, and not the first row.
class NameRangeLookupTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        m_saved = QDir::currentPath();
        QDir::setCurrent(folder());
        for (files::DataFile *file :
             std::initializer_list<files::DataFile *>{&FABRICAN, &REPRESEN, &FORNECE}) {
            file->setName(pathOf(file->label()));
            ASSERT_TRUE(file->createIfMissing());
        }
        shell::installBrowseServices();
        app::registerProgramProcedures();
        shell::ShellGlobals::filialAtual = 1;
        shell::ShellGlobals::loginHandle = loginFirstUser();
        printed.install();
        using shell::SelectionRanges;
        SelectionRanges::Numero1 = SelectionRanges::Numero3 = 0;
        SelectionRanges::Numero2 = SelectionRanges::Numero4 = 999999;
    }
    void TearDown() override
    {
        EXPECT_TRUE(h.closeAll());
        shell::PickedBounds::shared() = {}; // no pick left for the next test
        shell::ShellGlobals::filialAtual = 0;
        win::BrowseServices::restoreDefaults();
        QDir::setCurrent(m_saved);
        ReportsFixture::TearDown();
    }

    PrintedTexts printed;
    QString m_saved;
};

TEST_F(NameRangeLookupTest, ARangePickedFromAnEarlierRowToALaterOneListsEveryRecordBetween)
{
    addRoom(1, u"CENTRAL"_qs);
    // Names in capitals and small letters, some beginning with an accented letter, in the
    // order of the products lookup (the name key's, exact: capitals, small letters, then
    // the accented letters).
    const QStringList products{u"ABRAÇADEIRA"_qs,        u"BOTINA DE SEGURANÇA"_qs,
                               u"CAPACETE"_qs,           u"luva nitrílica"_qs,
                               u"Óculos de proteção"_qs, u"álcool em gel 70%"_qs};
    for (int i = 0; i < products.size(); ++i)
        addProduct(1, QStringLiteral("P%1").arg(i), products[i]);
    // The suppliers' and representatives' name keys are exact, the manufacturers' ignores
    // case: "zulu" before "ZÉ" there.
    const QStringList exact{u"BETA FERRAGENS"_qs, u"ZÉ DAS BOTAS"_qs, u"zulu ferragens"_qs,
                            u"ÁGUIA AZUL"_qs, u"ÓTICA CENTRAL"_qs};
    const QStringList noCase{u"BETA FERRAGENS"_qs, u"zulu ferragens"_qs, u"ZÉ DAS BOTAS"_qs,
                             u"ÁGUIA AZUL"_qs, u"ÓTICA CENTRAL"_qs};
    const QStringList &parties = exact;
    for (int i = 0; i < parties.size(); ++i) {
        storeParty(FORNECE, [&](auto &r) {
            r.CODIGOFORNE = i + 1;
            r.NOMEFORNE = parties[i];
        });
        storeParty(REPRESEN, [&](auto &r) {
            r.CODIGOREPRESENT = i + 1;
            r.NOMEREPRESENT = parties[i];
        });
        storeParty(FABRICAN, [&](auto &r) {
            r.CODFABRICANTE = i + 1;
            r.NOMEFABRICANTE = parties[i];
        });
    }
    struct RangeCase
    {
        const char *window;
        win::Procedure open;
        const char *lower, *upper; // their lookup buttons
        const char *lookup;
        QStringList names;         // in the lookup's order
        const QString *low, *high; // the globals the window leaves its bounds in
    };
    using shell::SelectionRanges;
    const RangeCase cases[] = {
        {"LimitaProdutosCompleta", listings::LimitaProdutosCompleta, "?LookupButton:5",
         "?LookupButton:6", "PesquisaProdutos", products, &SelectionRanges::NomeProduto_1,
         &SelectionRanges::NomeProduto_2},
        {"LimitaProdutosResumida", listings::LimitaProdutosResumida, "?LookupButton:5",
         "?LookupButton:6", "PesquisaProdutos", products, &SelectionRanges::NomeProduto_1,
         &SelectionRanges::NomeProduto_2},
        {"LimitaFornecedor", listings::LimitaFornecedor, "?LookupButton", "?LookupButton:2",
         "PesquisaFornecedor", exact, &SelectionRanges::NomeFornecedor1,
         &SelectionRanges::NomeFornecedor2},
        {"LimitaRepresentante", listings::LimitaRepresentante, "?LookupButton", "?LookupButton:2",
         "PesquisaRepresentantes", exact, &SelectionRanges::NomeRepresentante1,
         &SelectionRanges::NomeRepresentante2},
        {"LimitaFabricanteCompleta", listings::LimitaFabricanteCompleta, "?LookupButton",
         "?LookupButton:2", "PesquisaFabricantes", noCase, &SelectionRanges::NomeFornecedor1,
         &SelectionRanges::NomeFornecedor2},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(c.window);
        printed.clear();
        answer = -1;
        h.start([this, &c]() -> QCoro::Task<> {
            co_await c.open();
            answer = rt::Context::current().resposta;
        });
        ASSERT_TRUE(h.find(QString::fromLatin1(c.window)));
        const QString lookup = QString::fromLatin1(c.lookup);
        // Under TREV_SCREENSHOT_DIR: the lookup at its last row, the window with both
        // bounds, the listing's first page.
        const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
        const QString shots =
            dir.isEmpty() ? QString() : QDir(dir).filePath(QString::fromLatin1(c.window));
        ASSERT_NO_FATAL_FAILURE(
            pickInLookup(h, QString::fromLatin1(c.lower), lookup, {Qt::Key_Home, Qt::Key_Down}));
        ASSERT_NO_FATAL_FAILURE(
            pickInLookup(h, QString::fromLatin1(c.upper), lookup, {Qt::Key_End},
                         shots.isEmpty() ? QString() : shots + u"-lookup.png"_qs));
        if (!shots.isEmpty()) {
            QWidget *selection = h.find(QString::fromLatin1(c.window));
            ASSERT_TRUE(h.delivered());
            EXPECT_TRUE(selection->window()->grab().save(shots + u"-selecao.png"_qs));
        }
        ASSERT_TRUE(h.click(u"?OkButton"_qs));
        ASSERT_TRUE(h.answer(2)); // no preview: straight to the printer
        ASSERT_TRUE(h.waitFor([&] { return answer != -1 || h.messageBox(0); }));
        if (win::MessageBox *box = h.messageBox(0)) {
            ADD_FAILURE() << box->message().text.toStdString();
            ASSERT_TRUE(h.answer(1));
        }
        ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(QString::fromLatin1(c.window)); }));
        // The bounds picked stay where the window keeps them, for its next opening.
        EXPECT_EQ(c.low->trimmed(), c.names[1]);
        EXPECT_EQ(c.high->trimmed(), c.names.back());
        if (!shots.isEmpty() && printed.firstPage)
            writeHtmlAndPdf(*printed.firstPage, shots + u"-pagina"_qs);
        for (const QString &name : c.names.mid(1))
            EXPECT_EQ(printed.texts.count(name), 1) << name.toStdString() << " in\n"
                                                    << printed.texts.join(u'\n').toStdString();
        EXPECT_FALSE(printed.texts.contains(c.names.front()))
            << printed.texts.join(u'\n').toStdString();
    }
}

} // namespace
