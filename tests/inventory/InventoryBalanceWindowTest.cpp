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
        FILIAIS.setName(pathOf(u"FILIAIS"_qs));
        ASSERT_TRUE(FILIAIS.create());
        ASSERT_TRUE(FILIAIS.open());
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 3;
        FILIAIS.rec().NOMEFILIAL = u"Almoxarifado Central"_qs;
        ASSERT_TRUE(FILIAIS.add());
        FILIAIS.close();
    }
};

TEST_F(InventoryBalanceWindowTest, TakesTheRangesAndClosesOnNo)
{
    shell::ShellGlobals::loginHandle = loginWithRights(u"BalancoDosProdutos"_qs, 3);
    bool ended = false;
    h.start([&ended]() -> QCoro::Task<> {
        co_await inventory::BalancoDosProdutos();
        ended = true;
    });
    auto *entry = h.find<QLineEdit>(u"?Numero1"_qs);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->window()->windowTitle(), u"Seleção para BALANÇO"_qs);
    entry->activateWindow();
    entry->setFocus();
    ASSERT_TRUE(h.waitFor([&] { return entry->hasFocus(); }));
    entry->selectAll();
    QTest::keyClicks(entry, u"3"_qs);
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_TRUE(h.waitFor([&] {
        return h.find<QLabel>(u"?LOC:FILIAL_1"_qs)->text().trimmed() == u"Almoxarifado Central";
    }));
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
