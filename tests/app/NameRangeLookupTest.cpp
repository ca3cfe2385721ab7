#include "ReportsFixture.h"

#include "app/procedures/ProgramProcedures.h"
#include "listings/ListingsProcedures.h"
#include "listings/ManufacturerListings.h"
#include "listings/ProductListings.h"
#include "listings/RepresentativeListings.h"
#include "listings/SupplierListings.h"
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
// lookup's first row, the upper its last: the listing holds every record of the lookup.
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
        // Every text of every page printed, the page headers' too.
        shell::run::setReportPrinter(
            [this](const report::PageRecorder &pages, const report::PrintOptions &) {
                for (int p = 0; p < pages.pageCount(); ++p)
                    if (const std::optional<report::Page> page = pages.page(p)) {
                        if (!firstPage)
                            firstPage = page;
                        for (const report::PageItem &item : page->items)
                            if (const auto *t = std::get_if<report::TextItem>(&item))
                                texts << t->text.trimmed();
                    }
                return true;
            });
        using shell::SelectionRanges;
        SelectionRanges::Numero1 = SelectionRanges::Numero3 = 0;
        SelectionRanges::Numero2 = SelectionRanges::Numero4 = 999999;
    }
    void TearDown() override
    {
        EXPECT_TRUE(h.closeAll());
        shell::ShellGlobals::filialAtual = 0;
        win::BrowseServices::restoreDefaults();
        QDir::setCurrent(m_saved);
        ReportsFixture::TearDown();
    }

    // The lookup of `button` opened, its list moved by `key` and its row selected.
    void pick(const QString &button, Qt::Key key, const QString &lookup, const QString &shot = {})
    {
        ASSERT_TRUE(h.click(button));
        QWidget *window = nullptr;
        ASSERT_TRUE(h.waitFor([&] { return (window = h.find(lookup, 50)) != nullptr; }))
            << lookup.toStdString();
        auto *panel = window->findChild<win::BrowsePanel *>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(h.waitFor([&] { return panel->model().tab() >= 0; }));
        QTest::keyClick(panel->list(), key);
        ASSERT_TRUE(h.delivered());
        if (!shot.isEmpty()) {
            h.settle(300);
            EXPECT_TRUE(window->grab().save(shot));
        }
        ASSERT_TRUE(h.click(u"?Select"_qs));
        ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(lookup); }));
    }

    QStringList texts;
    QString m_saved;
};

TEST_F(NameRangeLookupTest, ARangePickedFromTheFirstToTheLastRowListsEveryRecord)
{
    addRoom(1, u"CENTRAL"_qs);
    // Names in capitals and small letters, some beginning with an accented letter.
    const QStringList products{u"BOTINA DE SEGURANÇA"_qs, u"álcool em gel 70%"_qs,
                               u"Óculos de proteção"_qs, u"luva nitrílica"_qs, u"ABRAÇADEIRA"_qs};
    for (int i = 0; i < products.size(); ++i)
        addProduct(1, QStringLiteral("P%1").arg(i), products[i]);
    // The listings of parties compare their names in capitals: names stored so.
    const QStringList parties{u"BETA FERRAGENS"_qs, u"ZÉ DAS BOTAS"_qs, u"ÁGUIA AZUL"_qs,
                              u"ÓTICA CENTRAL"_qs};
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
        QStringList names;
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
         "PesquisaFornecedor", parties, &SelectionRanges::NomeFornecedor1,
         &SelectionRanges::NomeFornecedor2},
        {"LimitaRepresentante", listings::LimitaRepresentante, "?LookupButton", "?LookupButton:2",
         "PesquisaRepresentantes", parties, &SelectionRanges::NomeRepresentante1,
         &SelectionRanges::NomeRepresentante2},
        {"LimitaFabricanteCompleta", listings::LimitaFabricanteCompleta, "?LookupButton",
         "?LookupButton:2", "PesquisaFabricantes", parties, &SelectionRanges::NomeFornecedor1,
         &SelectionRanges::NomeFornecedor2},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(c.window);
        texts.clear();
        firstPage.reset();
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
        ASSERT_NO_FATAL_FAILURE(pick(QString::fromLatin1(c.lower), Qt::Key_Home, lookup));
        ASSERT_NO_FATAL_FAILURE(pick(QString::fromLatin1(c.upper), Qt::Key_End, lookup,
                                     shots.isEmpty() ? QString() : shots + u"-lookup.png"_qs));
        if (!shots.isEmpty()) {
            QWidget *selection = h.find(QString::fromLatin1(c.window));
            h.settle(300);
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
        EXPECT_TRUE(c.names.contains(c.low->trimmed())) << c.low->toStdString();
        EXPECT_TRUE(c.names.contains(c.high->trimmed())) << c.high->toStdString();
        if (!shots.isEmpty() && firstPage)
            writeHtmlAndPdf(*firstPage, shots + u"-pagina"_qs);
        for (const QString &name : c.names)
            EXPECT_TRUE(texts.contains(name)) << name.toStdString() << " not in\n"
                                              << texts.join(u'\n').toStdString();
    }
}

} // namespace
