#include "ControlTexts.h"
#include "ReportsFixture.h"

#include "reports/ExitReports.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include "data/files/CLIENTES.h"
#include "platform/report/PageRenderer.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"
#include "platform/win/NamedProcedures.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using data::CLIENTES;

namespace {

// What the stand-in department lookup saw and answers.
struct DepartmentLookupSeen
{
    int calls = 0;
    uint32_t choice = 0; // 0: cancelled
};
DepartmentLookupSeen *departmentLookupSeen = nullptr;

// Registered by name as a plain function, so it reaches the test's data through the pointer above.
// With choice 0 it leaves the record and resposta as they were, which counts as a cancelled
// lookup.
QCoro::Task<> standInDepartments()
{
    ++departmentLookupSeen->calls;
    if (departmentLookupSeen->choice) {
        CLIENTES.rec().CODIGOCLIENTE = departmentLookupSeen->choice;
        CLIENTES.rec().NOMECLIENTE = QStringLiteral("Escolhido");
        rt::Context::current().resposta = 1;
    }
    co_return;
}

class ExitSelectionTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        departmentLookupSeen = &seen;
        win::NamedProcedures::add(QStringLiteral("PesquisaDepartamentos"), standInDepartments);
        addDepartment(1, QStringLiteral("Manutenção"));
        addDepartment(2, QStringLiteral("Almoxarifado"));
        shell::ShellGlobals::loginHandle =
            loginWithRights(QStringLiteral("RelatorioSaidasDepartamentos"), 0b11);
    }
    void TearDown() override
    {
        // The pointer stays valid until the base has finished, in case a lookup is still called
        // there.
        ReportsFixture::TearDown();
        departmentLookupSeen = nullptr;
    }
    // Returns once the window is found; the coroutine goes on and sets `ended` when the window has
    // closed. The ASSERT leaves only this helper, not the test that called it.
    void open()
    {
        h.start([this]() -> QCoro::Task<> {
            co_await reports::RelatorioSaidasDepartamentos();
            ended = true;
        });
        ASSERT_TRUE(h.find(QStringLiteral("RelatorioSaidasDepartamentos")));
    }
    // QPushButton::click() does nothing on a disabled button, so the press waits for OK to be
    // enabled.
    void pressOk()
    {
        auto *ok = h.find<QPushButton>(QStringLiteral("?OkButton"));
        ASSERT_TRUE(ok);
        ASSERT_TRUE(h.waitFor([&] { return ok->isEnabled(); }));
        ok->click();
    }

    DepartmentLookupSeen seen;
    bool ended = false;
};

// Department 77 is not on file, so the first OK calls the lookup, which is cancelled, and Numero4
// keeps 77. The second OK finds 77 again; the lookup now answers 2, Numero4 becomes 2 and the
// report starts.
TEST_F(ExitSelectionTest, AnUnknownDepartmentIsAskedForAgainWhenOkIsPressed)
{
    shell::SelectionRanges::Numero3 = 1;
    shell::SelectionRanges::Numero4 = 77; // no such department
    open();
    pressOk();
    h.waitFor([&] { return seen.calls == 1; });
    EXPECT_EQ(seen.calls, 1);
    // The lookup was cancelled: no report, the window stays with the entry focused.
    EXPECT_EQ(h.messageBox(200), nullptr);
    EXPECT_FALSE(ended);
    EXPECT_EQ(shell::SelectionRanges::Numero4, 77);

    seen.choice = 2;
    pressOk();
    h.waitFor([&] { return seen.calls == 2 && shell::SelectionRanges::Numero4 == 2; });
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(shell::SelectionRanges::Numero4, 2);
    // The report runs now: its preview question, cancelled.
    win::MessageBox *question = h.messageBox();
    ASSERT_TRUE(question);
    ASSERT_TRUE(h.answer(3));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
}

TEST_F(ExitSelectionTest, TheFirstDepartmentRowComesAfterOkAndCancel)
{
    open();
    auto *cancel = h.find<QPushButton>(QStringLiteral("?CancelButton"));
    auto *first = h.find<QLineEdit>(QStringLiteral("?Numero3"));
    ASSERT_TRUE(cancel && first);
    // Compared without skipping: no widget, not even one that Tab passes by, may stand between the
    // two.
    EXPECT_EQ(cancel->nextInFocusChain(), first);
    // Tab from the last date goes to the upper department.
    QWidget *next = h.find<QLineEdit>(QStringLiteral("?Data2"))->nextInFocusChain();
    // The focus chain is a ring that also holds widgets Tab does not stop at; these are passed
    // over.
    while (next && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, h.find<QLineEdit>(QStringLiteral("?Numero4")));
    cancel->click();
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
}

TEST_F(ExitSelectionTest, EachEntryCarriesItsTipAndStatusText)
{
    open();
    expectControlTexts(h.find(QStringLiteral("RelatorioSaidasDepartamentos")),
                       {{"?Numero1", "Limite menor", "Limite menor"},
                        {"?Numero2", "Limite superior", "Limite superior"},
                        {"?Data1", "", ""},
                        {"?Data2", "", ""},
                        {"?Numero3", "Limite menor", "Limite menor"},
                        {"?Numero4", "Limite superior", "Limite superior"}});
    h.click(QStringLiteral("?CancelButton"));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
}

// Under a screenshot folder: the selection window and the first page of the report.
TEST_F(ExitSelectionTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addRoom(1, QStringLiteral("Central"));
    addProduct(1, QStringLiteral("P1"), QStringLiteral("Parafuso sextavado"), QStringLiteral("CX"),
               100);
    // Departments alternate and dates run over three days: n = 5 gives department 2 on day1 + 2.
    // The total 12.5 is the sum of the two items, 10 and 0.25 x 10.
    for (uint32_t n = 1; n <= 12; ++n)
        addExit(
            {.department = 1 + n % 2, .number = n, .date = day1 + int32_t(n % 3), .total = "12.5"},
            {{"P1", "10"}, {"P1", "2.5", false, "0.25", "10"}});
    shell::SelectionRanges::Numero3 = 1;
    shell::SelectionRanges::Numero4 = 2;
    open();
    QWidget *window = h.find(QStringLiteral("RelatorioSaidasDepartamentos"));
    h.settle(300);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("ExitSelection.png"))));
    pressOk();
    // Skips the preview, so the page reaches the fixture's printer, which keeps it in `firstPage`.
    ASSERT_TRUE(h.answer(2));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    ASSERT_TRUE(firstPage);
    const QImage page = report::PageRenderer::toImage(*firstPage, 150);
    EXPECT_TRUE(page.save(QDir(dir).filePath(QStringLiteral("ExitReportPage.png"))));
}

} // namespace
