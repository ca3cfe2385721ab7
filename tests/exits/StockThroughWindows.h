#pragma once

#include "DeliveryFromBrowse.h"
#include "ExitsFixture.h"

#include "catalogue/PesquisaProdutos.h"
#include "inventory/InventoryBalance.h"
#include "inventory/PeriodDeletion.h"
#include "purchases/ImportaNFe.h"
#include "stock/ReconstituiSaldos.h"

#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"
#include "platform/win/browse/BrowsePanel.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "ui/preview/PreviewWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A clerk's days through the windows, checked against figures worked by hand in the data
// folder: NF-e imports, exits, deliveries, cancellations, rebuilds.
class StockThroughWindowsTest : public ExitsFixture
{
protected:
    static inline const QString itemProcedure = QStringLiteral("CadastraVendasItens");
    static inline const QString deliveryProcedure = QStringLiteral("CadastraMovimentoEPI");

    void SetUp() override
    {
        ExitsFixture::SetUp();
        shell::bindProgramGlobals(); // the product browse filters on GLO:FilialAtual
        const int32_t admin = loginFirstUser();
        for (const char *procedure :
             {"PesquisaProdutos", "ReconstituiSaldos", "BalancoDosProdutos"})
            ASSERT_TRUE(security().setRights(admin, user, QString::fromLatin1(procedure), 0x3f));
        security().logout(admin);
        shell::ShellGlobals::loginHandle =
            security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
        ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
    }

    // A file of the test's folder with these bytes.
    QString written(const QString &name, const QByteArray &bytes)
    {
        const QString path = pathOf(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return path;
    }

    // The NF-e import of the file into the stock room, typed in and confirmed.
    void importThroughWindow(const QString &path, quint32 room = 1)
    {
        rt::Context &context = harness.start(purchases::runImportaNFe);
        auto *entry = harness.find<QLineEdit>(QStringLiteral("?Numero1"));
        ASSERT_TRUE(entry);
        entry->clear();
        ASSERT_TRUE(harness.type(entry, QString::number(room)));
        ASSERT_TRUE(harness.type(QStringLiteral("?LOC:Arquivo_XML_Lote"), path));
        ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
        ASSERT_TRUE(harness.ended(context));
    }

    // The product browse of the working room, grabbed when the run asks for pictures.
    void productListShot(const QString &name)
    {
        harness.start([]() -> QCoro::Task<> { co_await catalogue::PesquisaProdutos(); });
        QWidget *window = harness.find(QStringLiteral("PesquisaProdutos"));
        ASSERT_TRUE(window);
        auto *panel = window->findChild<win::BrowsePanel *>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() >= 0; }));
        harness.settle(100);
        saveShot(window, name);
        window->close();
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaProdutos")));
    }

    static void saveShot(QWidget *window, const QString &name)
    {
        if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty())
            window->grab().save(QDir(shots).filePath(name));
    }

    // A new delivery to the consumer highlighted in the deliveries browse.
    rt::Context &startDelivery(quint32 department, quint32 consumer)
    {
        deliveryAnswer = -1;
        return harness.start([this, department, consumer]() -> QCoro::Task<> {
            deliveryAnswer = co_await deliveryFromBrowse(1, 0, department, consumer);
        });
    }

    // Types each (control, text) of the window that holds the first control, replacing
    // what the entry showed.
    void typeEntries(const QList<std::pair<QString, QString>> &entries)
    {
        for (const auto &[name, text] : entries) {
            auto *entry = harness.find<QLineEdit>(name);
            ASSERT_TRUE(entry) << qPrintable(name);
            entry->clear();
            ASSERT_TRUE(harness.type(entry, text)) << qPrintable(name);
        }
    }
    static QString shown(int32_t day) { return rt::Picture::parse(u"@d06").format(day); }

    // "Reconstituição dos Saldos" of the room over the period, typed in and confirmed.
    void rebuildThroughWindow(int32_t from, int32_t to, quint32 room = 1)
    {
        rt::Context &context = harness.start(stock::ReconstituiSaldos);
        ASSERT_TRUE(harness.find(QStringLiteral("ReconstituiSaldos")));
        ASSERT_NO_FATAL_FAILURE(typeEntries({{QStringLiteral("?Numero1"), QString::number(room)},
                                             {QStringLiteral("?Data1"), shown(from)},
                                             {QStringLiteral("?Data2"), shown(to)}}));
        ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
        ASSERT_TRUE(harness.ended(context));
    }

    // "Exclusão de Estoque" of the room over the period, typed in and confirmed, by a user
    // given the right to it.
    void deletePeriodThroughWindow(int32_t from, int32_t to, quint32 room = 1)
    {
        const int32_t admin = loginFirstUser();
        ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("ExclusaoEstoque"), 0x3f));
        security().logout(admin);
        rt::Context &context = harness.start(inventory::ExclusaoEstoque);
        ASSERT_TRUE(harness.find(QStringLiteral("ExclusaoEstoque")));
        ASSERT_NO_FATAL_FAILURE(typeEntries({{QStringLiteral("?Numero1"), QString::number(room)},
                                             {QStringLiteral("?Numero2"), QString::number(room)},
                                             {QStringLiteral("?Data1"), shown(from)},
                                             {QStringLiteral("?Data2"), shown(to)}}));
        ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
        ASSERT_TRUE(harness.ended(context));
    }

    // The inventory balance of rooms 1 to `lastRoom` over the period, through its window,
    // as its preview shows it.
    QImage balancePreview(int32_t from, int32_t to, quint32 lastRoom = 1)
    {
        fakePrinter();
        recorder.answers[QStringLiteral("Previsão")] = 1; // "Sim"
        bool ended = false;
        harness.start([&ended]() -> QCoro::Task<> {
            co_await inventory::BalancoDosProdutos();
            ended = true;
        });
        QImage page;
        typeEntries({{QStringLiteral("?Numero1"), QStringLiteral("1")},
                     {QStringLiteral("?Numero2"), QString::number(lastRoom)},
                     {QStringLiteral("?Data1"), shown(from)},
                     {QStringLiteral("?Data2"), shown(to)}});
        if (testing::Test::HasFatalFailure())
            return page;
        EXPECT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
        // The output: its first row, the printer, which the preview stands before.
        QWidget *output = harness.find(QStringLiteral("OutputChooserWindow"));
        EXPECT_TRUE(output);
        if (!output)
            return page;
        EXPECT_TRUE(harness.click(harness.findIn(output, QStringLiteral("?OkButton"))));
        QWidget *preview = harness.find(ui::PreviewWindow::procedureName);
        EXPECT_TRUE(preview) << qPrintable(messageTexts().join(u'\n'));
        if (!preview)
            return page;
        harness.settle(300);
        page = preview->grab().toImage();
        EXPECT_TRUE(harness.click(harness.findIn(preview, QStringLiteral("?CancelButton"))));
        EXPECT_TRUE(harness.waitFor([&] { return ended; }));
        return page;
    }

    int deliveryAnswer = -1;

    // "stock average" of a product as stored.
    static QString stored(const QString &code, quint32 room = 1)
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        data::PRODUTO.open();
        auto &pro = data::PRODUTO.rec();
        pro.CODIGOFILIAL = room;
        pro.CODIGOPRODUTO = code;
        const QString row = data::PRODUTO.get(pro.CHAVE_01)
                                ? pro.ESTOQUEATUAL.value().toString(2) + u' ' +
                                      pro.PRECOCUSTOMEDIO.value().toString(2)
                                : QStringLiteral("<none>");
        data::PRODUTO.close();
        return row;
    }

    // "product saldo average" of every day's position of the room, in key order; with a
    // product code, that product's only, its day in front ("dd/mm/yy saldo average").
    static QStringList positions(quint32 room = 1, const QString &product = {})
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        QStringList rows;
        data::POSESTOK.open();
        auto &pose = data::POSESTOK.rec();
        pose.clear();
        data::POSESTOK.set(pose.CHAVEPRODUTO);
        while (data::POSESTOK.next()) {
            if (pose.CODIGOFILIAL != room)
                continue;
            const QString figures =
                pose.SALDO.value().toString(2) + u' ' + pose.PRECOCUSTOMEDIO.value().toString(2);
            if (product.isEmpty())
                rows << pose.CODIGOPRODUTO.clipped() + u' ' + figures;
            else if (pose.CODIGOPRODUTO.clipped() == product)
                rows << shown(pose.ULTIMAATUALIZACAO) + u' ' + figures;
        }
        data::POSESTOK.close();
        return rows;
    }
};
