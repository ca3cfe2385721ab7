#pragma once

#include "ShellFixture.h"

#include "reports/ExitGrouping.h"

#include "platform/report/Page.h"
#include "platform/report/PrintOptions.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The movement files in a data folder of their own, a printer that keeps the printed
// lines' texts, and short ticks. Stores happen on a context of their own.
class ReportsFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    struct Exit
    {
        uint16_t room = 1;
        uint32_t department = 1;
        uint32_t number = 0;
        int32_t date = 0;
        const char *total = "0";
        uint32_t consumer = 0;
        bool cancelled = false;
        int32_t issued = 0; // 0: the exit date
        const char *series = "1";
        const char *itemSeries = nullptr; // the exit's when none
    };
    struct Item
    {
        const char *product;
        const char *value;
        bool cancelled = false;
        const char *quantity = "1";
        const char *price = nullptr; // the value when none
    };

    static void addRoom(uint16_t code, const QString &name);
    static void addDepartment(uint32_t code, const QString &name);
    static void addConsumer(uint16_t department, uint16_t code, const QString &name);
    static void addProduct(uint32_t room, const QString &code, const QString &name,
                           const QString &pack = QStringLiteral("UN"), uint32_t perPack = 1);
    static void addExit(const Exit &exit, const std::vector<Item> &items);
    static void setStripes(bool striped);
    // The page as HTML ("<base>.htm") and PDF ("<base>.pdf"), to be looked at side by side.
    static void writeHtmlAndPdf(const report::Page &page, const QString &base);

    // Runs the report over the current ranges, answers "no preview", waits for its end.
    void run(reports::ExitGrouping grouping);
    void runReport(std::function<QCoro::Task<>()> report);

    // The printed lines of the body: the texts of one line, left to right, one blank
    // between them; the page headers apart.
    QStringList lines;
    // The lines as one text, a line each, for readable comparisons.
    std::string printed() const { return lines.join(u'\n').toStdString(); }
    std::string header() const { return headerLines.join(u'\n').toStdString(); }
    std::vector<QColor> backgrounds; // of each body line (invalid: none)
    QStringList headerLines;         // of the first page
    int pagesPrinted = 0;
    int pageFilesPrinted = 0; // of the pages printed, those read from a page file
    std::optional<report::Page> firstPage;
    report::PrintOptions lastPrint; // the options of the last job printed
    int answer = -1;
    QString note;     // the text of a box the run ended with ("Nada a Imprimir.")
    int32_t day1 = 0; // 10/03/2026
};
