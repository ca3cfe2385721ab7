/*
 * Starts the BalancoDosProdutos coroutine and works its selection window as a user would. The
 * fixture first creates a product file and a room file holding room 3, so the code typed in the
 * test finds a name. That code must reach both the name label and the shared SelectionRanges, and
 * the No button must let the coroutine run to its end.
 */
#include "InventoryFixture.h"
#include "ShellFixture.h"

#include "inventory/InventoryBalance.h"

#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "platform/win/Window.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace data;

namespace {

class InventoryBalanceWindowTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        shell::bindProgramGlobals();
        rt::Context setup;
        rt::ContextScope in(setup);
        PRODUTO.setName(pathOf(u"PRODUTO"_qs));
        ASSERT_TRUE(PRODUTO.create());
        createCentralRoom(pathOf(u"FILIAIS"_qs));
    }
};

TEST_F(InventoryBalanceWindowTest, TakesTheRangesAndClosesOnNo)
{
    shell::ShellGlobals::loginHandle = loginWithRights(u"BalancoDosProdutos"_qs, 3);
    bool ended = false;
    // The flag is set after the co_await, so it turns true once the window's coroutine has
    // returned, not when the button is pressed.
    h.start([&ended]() -> QCoro::Task<> {
        co_await inventory::BalancoDosProdutos();
        ended = true;
    });
    auto *entry = h.find<QLineEdit>(u"?Numero1"_qs);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->window()->windowTitle(), u"Seleção para BALANÇO"_qs);
    EXPECT_TRUE(typeRoom(h, entry, u"3"_qs, u"?LOC:FILIAL_1"_qs, u"Almoxarifado Central"_qs));
    EXPECT_EQ(shell::SelectionRanges::Numero1, 3);
    EXPECT_NE(h.find<QLineEdit>(u"?Produto1"_qs), nullptr);
    EXPECT_NE(h.find<QLineEdit>(u"?Produto2"_qs), nullptr);
    EXPECT_EQ(h.find<QPushButton>(u"?OkButton"_qs)->text(), u"&Sim"_qs);
    if (const QByteArray shot = qgetenv("TREV_SCREENSHOTS"); !shot.isEmpty())
        entry->window()->grab().save(QString::fromLocal8Bit(shot) + u"/BalancoDosProdutos.png"_qs);
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    EXPECT_TRUE(h.waitFor([&] { return ended; }));
}

} // namespace
