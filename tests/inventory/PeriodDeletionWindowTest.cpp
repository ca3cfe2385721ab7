/*
 * Opens the window that selects the period to delete and leaves it by its No button. The fixture
 * creates a room file with room 3, so typing that code must bring up the room's name. Nothing is
 * deleted here: the test looks at the title, the room lookup and the button texts, and then that
 * the coroutine ends.
 */
#include "InventoryFixture.h"
#include "ShellFixture.h"

#include "inventory/PeriodDeletion.h"

#include "data/files/FILIAIS.h"
#include "platform/win/Window.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace data;

namespace {

class PeriodDeletionWindowTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        shell::bindProgramGlobals();
        createCentralRoom(pathOf(u"FILIAIS"_qs));
    }
};

TEST_F(PeriodDeletionWindowTest, ShowsTheRoomNamesAndClosesOnNo)
{
    // The login must carry a right for this window's name before the coroutine starts, since the
    // handle is shared program state.
    shell::ShellGlobals::loginHandle = loginWithRights(u"ExclusaoEstoque"_qs, 1);
    bool ended = false;
    h.start([&ended]() -> QCoro::Task<> {
        co_await inventory::ExclusaoEstoque();
        ended = true;
    });
    auto *entry = h.find<QLineEdit>(u"?Numero1"_qs);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->window()->windowTitle(), u"Seleção do Período a Excluir"_qs);
    EXPECT_TRUE(typeRoom(h, entry, u"3"_qs, u"?LOC:FILIAL_1"_qs, u"Almoxarifado Central"_qs));
    EXPECT_EQ(h.find<QPushButton>(u"?OkButton"_qs)->text(), u"&Sim"_qs);
    EXPECT_EQ(h.find<QPushButton>(u"?CancelButton"_qs)->text(), u"&Não"_qs);
    if (const QByteArray shot = qgetenv("TREV_SCREENSHOTS"); !shot.isEmpty())
        entry->window()->grab().save(QString::fromLocal8Bit(shot) + u"/ExclusaoEstoque.png"_qs);
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    EXPECT_TRUE(h.waitFor([&] { return ended; }));
}

} // namespace
