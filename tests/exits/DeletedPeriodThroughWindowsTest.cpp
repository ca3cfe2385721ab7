#include "StockThroughWindows.h"

#include "inventory/PeriodDeletion.h"

#include "platform/report/PageItem.h"

#include <map>
#include <optional>

namespace {

// A one-item invoice of gloves ("LUVA") issued on `day` (yyyy-mm-dd).
QByteArray gloves(int number, const char *day, const char *quantity, const char *price,
                  const char *total)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
               "<NFe><infNFe Id=\"NFe3520085959431500015755001000000%1\" versao=\"4.00\">\n"
               "<ide><cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>%1</nNF>"
               "<dhEmi>%2T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>\n"
               "<emit><CNPJ>59594315000157</CNPJ><xNome>TESTE - Simples Nacional</xNome>"
               "<enderEmit><xLgr>Rua Paulo Dias</xLgr><nro>586</nro><xBairro>Centro</xBairro>"
               "<xMun>Campinas</xMun><UF>SP</UF><CEP>13010000</CEP></enderEmit></emit>\n"
               "<det nItem=\"1\"><prod><cProd>LUVA</cProd><xProd>LUVA</xProd>"
               "<qCom>%3</qCom><vUnCom>%4</vUnCom><vProd>%5</vProd></prod></det>\n"
               "</infNFe></NFe></nfeProc>\n")
        .arg(number)
        .arg(QString::fromLatin1(day), QString::fromLatin1(quantity), QString::fromLatin1(price),
             QString::fromLatin1(total))
        .toUtf8();
}

// Room 1: gloves bought 12 at 5,00 on 03/08/2020 and 8 at 10,00 on 07/08/2020: 20 at 7,00.
// "Exclusão de Movimentos" of 01/08 to 05/08, then "Reconstituição dos Saldos" over the
// whole history: 07/08 and the product stay 20 at 7,00.
TEST_F(StockThroughWindowsTest, ADeletedPeriodRebuiltOverItsHistoryKeepsTheLaterDays)
{
    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("a.xml"), gloves(1, "2020-08-03", "12", "5.00", "60.00"))));
    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("b.xml"), gloves(2, "2020-08-07", "8", "10.00", "80.00"))));
    const int32_t august7 = rt::makeDate(8, 7, 2020);
    ASSERT_EQ(stored(QStringLiteral("LUVA")), QStringLiteral("20.00 7.00"));
    const QString later = shown(august7) + QStringLiteral(" 20.00 7.00");
    ASSERT_TRUE(positions(1, QStringLiteral("LUVA")).contains(later));

    ASSERT_NO_FATAL_FAILURE(
        deletePeriodThroughWindow(rt::makeDate(8, 1, 2020), rt::makeDate(8, 5, 2020)));
    EXPECT_EQ(messageTexts(), QStringList{});
    // The inventory balance of the days after the period, as its preview shows it, before
    // the rebuild and after it (their pictures for the eye: the header prints the time).
    const int32_t august6 = rt::makeDate(8, 6, 2020), august31 = rt::makeDate(8, 31, 2020);
    const QImage deleted = balancePreview(august6, august31);
    ASSERT_FALSE(deleted.isNull());
    recorder.messages.clear(); // the preview's question

    ASSERT_NO_FATAL_FAILURE(
        rebuildThroughWindow(rt::makeDate(1, 1, 2000), rt::makeDate(12, 31, 2030)));
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_TRUE(positions(1, QStringLiteral("LUVA")).contains(later))
        << qPrintable(positions(1, QStringLiteral("LUVA")).join(u'\n'));
    EXPECT_EQ(stored(QStringLiteral("LUVA")), QStringLiteral("20.00 7.00"));
    const QImage rebuilt = balancePreview(august6, august31);
    ASSERT_FALSE(rebuilt.isNull());
    // Every line below the header (which prints the time) as it was.
    const auto lines = [](const QImage &page) {
        return page.copy(0, 150, page.width(), page.height() - 150);
    };
    EXPECT_TRUE(lines(rebuilt) == lines(deleted));
    if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty()) {
        deleted.save(QDir(shots).filePath(QStringLiteral("deleted-period-balance-deleted.png")));
        rebuilt.save(QDir(shots).filePath(QStringLiteral("deleted-period-balance-rebuilt.png")));
    }
}

// The printed texts of the page row (same top) just above the item with `text`, by their
// left edge; empty when no item holds the text.
std::map<double, QString> rowAbove(const report::Page &page, const QString &text)
{
    std::optional<double> below;
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item); t && t->text == text)
            below = t->box.top();
    std::map<double, QString> row;
    if (!below)
        return row;
    double top = -1;
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item);
            t && t->box.top() < *below && t->box.top() > top)
            top = t->box.top();
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item);
            t && t->box.top() == top && !t->text.trimmed().isEmpty())
            row[t->box.left()] = t->text.trimmed();
    return row;
}

// Where the page prints a column's title.
double columnOf(const report::Page &page, const QString &title)
{
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item); t && t->text == title)
            return t->box.left();
    return -1;
}

// Gloves bought 12 on 03/08/2026; "Exclusão de Estoque" of 01/08 to 05/08 keeps the 12 as
// the opening of 06/08. An NF-e dated inside the period is told that balance is kept by that
// deletion (not a count), and the inventory balance shows the 12 kept as the stock before
// 06/08, not as an entry, with the deletion that kept it.
TEST_F(StockThroughWindowsTest, ADeletionsOpeningSaysWhatItIs)
{
    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("a.xml"), gloves(1, "2026-08-03", "12", "5.00", "60.00"))));
    ASSERT_NO_FATAL_FAILURE(
        deletePeriodThroughWindow(rt::makeDate(8, 1, 2026), rt::makeDate(8, 5, 2026)));
    EXPECT_EQ(messageTexts(), QStringList{});

    // An NF-e of 04/08, inside the period: its day takes it, the kept 12 stay.
    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("b.xml"), gloves(2, "2026-08-04", "3", "6.00", "18.00"))));
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages.last().list,
              QStringList{QStringLiteral(
                  "Item 1 (produto LUVA): Este produto tem saldo mantido pela Exclusão de "
                  "Estoque de 01/08/2026 a 05/08/2026 neste Trevolandime: este lançamento não "
                  "altera o estoque atual.")});
    EXPECT_EQ(stored(QStringLiteral("LUVA")), QStringLiteral("12.00 5.00"));
    recorder.messages.clear();

    // An exit item dated inside the period: the question before posting says the same.
    const quint32 exit = addExit(rt::makeDate(8, 4, 2026));
    rt::Context &typing = openItem(1, exit);
    win::FormPanel *item = form(itemProcedure, &typing);
    ASSERT_TRUE(item);
    retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), QStringLiteral("LUVA"));
    retype(item, QStringLiteral("?MOVV:QUANTIDADE"), QStringLiteral("1"));
    recorder.answers[QStringLiteral("Data anterior à abertura")] = 1; // "Sim"
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }))
        << qPrintable(messageTexts().join(u'\n'));
    ASSERT_EQ(recorder.captions(), QStringList{QStringLiteral("Data anterior à abertura")});
    EXPECT_TRUE(recorder.messages.front().text.startsWith(QStringLiteral(
        "Este produto tem saldo mantido pela Exclusão de Estoque de 01/08/2026 a 05/08/2026 "
        "neste Trevolandime: este lançamento não altera o estoque atual.||Deseja lançar")))
        << qPrintable(recorder.messages.front().text);
    EXPECT_EQ(stored(QStringLiteral("LUVA")), QStringLiteral("12.00 5.00"));
    recorder.messages.clear();
    recorder.answers.clear();

    // The inventory balance of August, printed and previewed.
    fakePrinter();
    recorder.answers[QStringLiteral("Previsão")] = 2; // "Não": straight to the printer
    bool ended = false;
    harness.start([&ended]() -> QCoro::Task<> {
        co_await inventory::BalancoDosProdutos();
        ended = true;
    });
    ASSERT_NO_FATAL_FAILURE(
        typeEntries({{QStringLiteral("?Numero1"), QStringLiteral("1")},
                     {QStringLiteral("?Numero2"), QStringLiteral("1")},
                     {QStringLiteral("?Data1"), shown(rt::makeDate(8, 1, 2026))},
                     {QStringLiteral("?Data2"), shown(rt::makeDate(8, 31, 2026))}}));
    ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
    ASSERT_TRUE(harness.waitFor([&] { return ended; }));
    ASSERT_EQ(printedPageItems.size(), 1u) << qPrintable(messageTexts().join(u'\n'));
    const report::Page &page = printedPageItems.front();
    const QString kept =
        QStringLiteral("Saldo mantido pela Exclusão de Estoque de 01/08/2026 a 05/08/2026");
    const auto row = rowAbove(page, kept);
    const double before = columnOf(page, QStringLiteral("Estoque Anterior:")),
                 after = columnOf(page, QStringLiteral("Estoque Atual:"));
    ASSERT_GE(before, 0);
    // The name, the 12 kept before the day and at its end, the day as issued: no entry,
    // no "ABE".
    ASSERT_EQ(row.size(), 4u) << qPrintable(printedPages.join(u'\n'));
    EXPECT_EQ(row.at(before), QStringLiteral("12.00"));
    EXPECT_EQ(row.at(after), QStringLiteral("12.00"));
    EXPECT_EQ(row.count(columnOf(page, QStringLiteral("Entradas:"))), 0u);
    EXPECT_FALSE(printedPages.front().contains(QStringLiteral("\nABE\n")));
    EXPECT_TRUE(printedPages.front().contains(QStringLiteral("06/08/2026")));

    recorder.answers.remove(QStringLiteral("Previsão"));
    const QImage preview = balancePreview(rt::makeDate(8, 1, 2026), rt::makeDate(8, 31, 2026));
    ASSERT_FALSE(preview.isNull());
    if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty())
        preview.save(QDir(shots).filePath(QStringLiteral("deleted-period-kept-balance.png")));
}

} // namespace
