/*
 * Checks which paper numbers a printer takes and which sheet a number stands for. The fixture puts
 * a fixed table in place of the printer lookup, so the answers do not depend on the printers
 * installed where the tests run. The table is set before each fixture test and taken out after it,
 * as the lookup is shared by the whole program.
 */
#include "platform/printlib/PaperSupport.h"

#include <gtest/gtest.h>

namespace {

// A label printer that takes Letter and A4, and an office printer with Legal only.
class PaperSupportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printlib::setPrinterPapers([](const QString &printer) -> std::optional<QList<QPageSize>> {
            if (printer == u"Etiquetas")
                return QList<QPageSize>{QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4)};
            if (printer == u"Escritorio" || printer.isEmpty()) // the default
                return QList<QPageSize>{QPageSize(QPageSize::Legal)};
            return std::nullopt;
        });
    }
    void TearDown() override { printlib::setPrinterPapers({}); }
};

// The table compares whole names, so "Etiquetas  " finds its papers only if the trailing blanks
// are dropped before the lookup. An empty name stands for the default printer, which has Legal (5)
// but not Letter (1).
TEST_F(PaperSupportTest, APrinterTakesItsOwnPapersAndAlwaysAUserSize)
{
    struct PaperCase
    {
        const char *printer;
        int paper;
        bool taken;
    };
    const PaperCase cases[] = {
        {"Etiquetas", 1, true},
        {"Etiquetas", 9, true},
        {"Etiquetas", 5, false},
        {"Etiquetas", 256, true},
        {"Etiquetas", 0, false},
        {"Etiquetas", 999, false},
        {"Etiquetas  ", 9, true},
        {"", 5, true},
        {"", 1, false},
        {"Desconhecida", 1, false},
        {"Desconhecida", 256, true}, // sized by the definition, even on an unknown printer
    };
    for (const PaperCase &c : cases)
        EXPECT_EQ(printlib::PAPERSUPPORT(c.paper, QString::fromLatin1(c.printer)), c.taken)
            << c.printer << " " << c.paper;
}

TEST(PaperSizeTest, PaperNumbersNameTheirSheets)
{
    EXPECT_EQ(printlib::paperSize(1)->id(), QPageSize::Letter);
    EXPECT_EQ(printlib::paperSize(5)->id(), QPageSize::Legal);
    EXPECT_EQ(printlib::paperSize(9)->id(), QPageSize::A4);
    // A user size has no sheet of its own to name, so 256 gives no value here although a printer
    // takes it.
    EXPECT_FALSE(printlib::paperSize(256));
    EXPECT_FALSE(printlib::paperSize(-1));
}

} // namespace
