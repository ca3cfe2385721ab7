#include "LookupPick.h"
#include "PrintedTexts.h"
#include "ProgramFrameFixture.h"

#include "app/procedures/ProgramProcedures.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/win/MessageBox.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "shell/AccountProcedures.h"
#include "shell/PickedBounds.h"
#include "shell/ProgramGlobals.h"
#include "shell/SettingsProcedures.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/frame/MainFrame.h"
#include "shell/run/ReportDeclaration.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace {

// "Listagem de Produtos-Completa" opened from the frame's menu by its letters, the program
// started as its start-up runs it, both product names picked in "Seleciona PRODUTOS" by
// keys and clicks.
class FrameProductRangeTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({"FILIAIS", "FORNECE", "PRODUTO"}));
        ASSERT_NO_FATAL_FAILURE(enterFolder(folder()));
        registerStartProcedures();
        shell::installBrowseServices();
        printed.install();
    }
    void TearDown() override
    {
        ProgramFrameFixture::TearDown();
        shell::PickedBounds::shared() = {}; // no pick left for the next test
        shell::run::setReportPrinter({});
        win::BrowseServices::restoreDefaults();
    }

    // The products of stock room 1, supplier 1.
    void seed(const QStringList &names)
    {
        rt::Context setup;
        rt::ContextScope scope(setup);
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{
                 &data::FILIAIS, &data::FORNECE, &data::PRODUTO})
            ASSERT_TRUE(file->open()) << qPrintable(file->label());
        data::FILIAIS.rec().clear();
        data::FILIAIS.rec().CODIGOFILIAL = 1;
        data::FILIAIS.rec().NOMEFILIAL = u"DEPOSITO CENTRAL"_qs;
        ASSERT_TRUE(data::FILIAIS.add()) << qPrintable(files::error());
        data::FORNECE.rec().clear();
        data::FORNECE.rec().CODIGOFORNE = 1;
        data::FORNECE.rec().NOMEFORNE = u"EPI BRASIL"_qs;
        ASSERT_TRUE(data::FORNECE.add()) << qPrintable(files::error());
        for (int i = 0; i < names.size(); ++i) {
            auto &pro = data::PRODUTO.rec();
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOFORNE = 1;
            pro.CODIGOPRODUTO = QStringLiteral("P%1").arg(i);
            pro.NOMEPRODUTO = names[i];
            pro.SITUACAO = u"ATIVO"_qs;
            ASSERT_TRUE(data::PRODUTO.add()) << qPrintable(files::error());
        }
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{
                 &data::FILIAIS, &data::FORNECE, &data::PRODUTO})
            file->close();
    }

    // `names` stored in stock room 1 under supplier 1, both ranges set to them, and
    // "Listagem de Produtos-Completa" opened from the menu: C-Relatórios/Listagens,
    // 1-Listagens Gerais, 9.
    void openOver(const QStringList &names, QWidget *&selection)
    {
        ASSERT_NO_FATAL_FAILURE(seed(names));
        using shell::SelectionRanges;
        SelectionRanges::Numero1 = SelectionRanges::Numero2 = 1;
        SelectionRanges::Numero3 = SelectionRanges::Numero4 = 1;
        shell::MainFrame *frame = openFrame();
        ASSERT_TRUE(frame);
        QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QWidget *reports = nextPopup(nullptr);
        ASSERT_TRUE(reports);
        QTest::keyClick(reports, Qt::Key_1);
        QWidget *general = nextPopup(reports);
        ASSERT_TRUE(general);
        QTest::keyClick(general, Qt::Key_9);
        selection = h.find(u"LimitaProdutosCompleta"_qs);
        ASSERT_TRUE(selection);
    }

    // OK, "Previsão" answered no: the listing goes straight to the printer.
    void printWithoutPreview()
    {
        ASSERT_TRUE(h.click(u"?OkButton"_qs));
        ASSERT_TRUE(h.answer(2));
        ASSERT_TRUE(h.waitFor([&] { return printed.firstPage.has_value() || h.messageBox(0); }));
        if (win::MessageBox *box = h.messageBox(0))
            FAIL() << box->message().text.toStdString();
        ASSERT_TRUE(h.waitFor([] { return WindowHarness::gone(u"LimitaProdutosCompleta"_qs); }));
    }

    // Where the pictures of a run go, when asked for.
    static QString shotsPath(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
        return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
    }

    PrintedTexts printed;
};

// Lower bound "BOTINA…", upper "álcool em gel…", both picked in the lookup, whose own order
// puts "álcool" last: the listing holds every product the lookup shows from the one to the
// other, each once, and not "ABRAÇADEIRA" above them.
TEST_F(FrameProductRangeTest, ARangePickedInTheLookupListsEveryProductBetween)
{
    const QStringList lookupOrder{u"ABRAÇADEIRA"_qs,          u"BOTINA DE SEGURANÇA"_qs,
                                  u"CAPACETE ABA FRONTAL"_qs, u"luva nitrílica"_qs,
                                  u"Óculos de proteção"_qs,   u"álcool em gel 70%"_qs};
    QWidget *selection = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOver(lookupOrder, selection));
    using shell::SelectionRanges;
    const QString shots = shotsPath(u"13.112"_qs);
    ASSERT_NO_FATAL_FAILURE(pickInLookup(h, u"?LookupButton:5"_qs, u"PesquisaProdutos"_qs,
                                         {Qt::Key_Home, Qt::Key_Down}));
    ASSERT_NO_FATAL_FAILURE(pickInLookup(h, u"?LookupButton:6"_qs, u"PesquisaProdutos"_qs,
                                         {Qt::Key_End},
                                         shots.isEmpty() ? QString() : shots + u"-lookup.png"_qs));
    EXPECT_EQ(SelectionRanges::NomeProduto_1, lookupOrder[1]);
    EXPECT_EQ(SelectionRanges::NomeProduto_2, lookupOrder.back());
    if (!shots.isEmpty()) {
        ASSERT_TRUE(h.delivered());
        EXPECT_TRUE(selection->window()->grab().save(shots + u"-selecao.png"_qs));
    }
    ASSERT_NO_FATAL_FAILURE(printWithoutPreview());
    for (const QString &name : lookupOrder.mid(1))
        EXPECT_EQ(printed.texts.count(name), 1) << name.toStdString() << " in\n"
                                                << printed.texts.join(u'\n').toStdString();
    EXPECT_FALSE(printed.texts.contains(lookupOrder.front()));
    if (!shots.isEmpty())
        EXPECT_TRUE(printed.saveFirstPage(shots + u"-pagina.pdf"_qs));
}

// Names of the whole 50 characters, longer than the 40 a bound holds, picked as both bounds:
// each picked product prints once, and not the one beside it that shares its first 40
// characters on the far side of the bound.
TEST_F(FrameProductRangeTest, LongNamesPickedAsBoundsPrintTheirOwnRowsOnce)
{
    const QString lowSibling = u"BOTA BORRACHA CANO LONGO SOLADO ANTIDERRAPANTE N37"_qs;
    const QString low = u"BOTA BORRACHA CANO LONGO SOLADO ANTIDERRAPANTE N38"_qs;
    const QString high = u"LUVA NITRILICA VERDE FORRADA PUNHO LONGO TAMANHO 8"_qs;
    const QString highSibling = u"LUVA NITRILICA VERDE FORRADA PUNHO LONGO TAMANHO 9"_qs;
    for (const QString &name : {low, high})
        ASSERT_EQ(name.size(), 50);
    // In the lookup's order.
    const QStringList names{u"ABRAÇADEIRA"_qs,          lowSibling, low,
                            u"CAPACETE ABA FRONTAL"_qs, high,       highSibling,
                            u"MÁSCARA PFF2"_qs};
    QWidget *selection = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOver(names, selection));
    using shell::SelectionRanges;
    const QString shots = shotsPath(u"13.112-50"_qs);
    ASSERT_NO_FATAL_FAILURE(pickInLookup(h, u"?LookupButton:5"_qs, u"PesquisaProdutos"_qs,
                                         {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down}));
    ASSERT_NO_FATAL_FAILURE(pickInLookup(h, u"?LookupButton:6"_qs, u"PesquisaProdutos"_qs,
                                         {Qt::Key_End, Qt::Key_Up, Qt::Key_Up}));
    // The bounds hold what they can, the first 40 characters.
    EXPECT_EQ(SelectionRanges::NomeProduto_1, low.left(40));
    EXPECT_EQ(SelectionRanges::NomeProduto_2, high.left(40));
    if (!shots.isEmpty()) {
        ASSERT_TRUE(h.delivered());
        EXPECT_TRUE(selection->window()->grab().save(shots + u"-selecao.png"_qs));
    }
    ASSERT_NO_FATAL_FAILURE(printWithoutPreview());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(printed.texts.count(names[i]), i >= 2 && i <= 4 ? 1 : 0)
            << names[i].toStdString() << " in\n"
            << printed.texts.join(u'\n').toStdString();
    if (!shots.isEmpty())
        EXPECT_TRUE(printed.saveFirstPage(shots + u"-pagina.pdf"_qs));
}

} // namespace
