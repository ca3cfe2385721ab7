/*
 * Opens the window that copies one room's product catalogue to another and checks what it shows
 * and how it reacts, without confirming the copy: both tests leave through the cancel button. The
 * window runs as a coroutine that sets a local flag when it ends, so each test waits for that flag
 * before returning. The source and target codes travel through the program-wide Numero1 and
 * Numero2.
 */
#include "ShellFixture.h"

#include "inventory/CatalogueCopy.h"

#include "data/files/FILIAIS.h"
#include "platform/win/Window.h"
#include "shell/ProgramGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace data;

namespace {

class CatalogueCopyWindowTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        shell::bindProgramGlobals();
        // The name is set before the file is created, so that the rooms go to the fixture's own
        // path.
        FILIAIS.setName(pathOf(u"FILIAIS"_qs));
        rt::Context setup;
        rt::ContextScope in(setup);
        ASSERT_TRUE(FILIAIS.create());
        ASSERT_TRUE(FILIAIS.open());
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 1234;
        FILIAIS.rec().NOMEFILIAL = u"Almoxarifado Central"_qs;
        ASSERT_TRUE(FILIAIS.add());
        // Closed again within this setup context, so the window starts without a file left open
        // here.
        FILIAIS.close();
    }
};

// Asks no access right; a four-digit code finds its room; "&Não" changes nothing.
TEST_F(CatalogueCopyWindowTest, ShowsTheSourceNameAndClosesOnNo)
{
    // The source starts at zero, to be typed below; the target's 7 is set beforehand, to show that
    // the window takes up the value it finds.
    shell::SelectionRanges::Numero1 = 0;
    shell::SelectionRanges::Numero2 = 7;
    bool ended = false;
    h.start([&ended]() -> QCoro::Task<> {
        co_await inventory::Copia_PRODUTOS();
        ended = true;
    });
    auto *entry = h.find<QLineEdit>(u"?Numero1"_qs);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->window()->windowTitle(),
              u"Copia o Cadastro de Produtos para outro Trevolandime"_qs);
    auto *target = h.find<QLineEdit>(u"?Numero2"_qs);
    EXPECT_TRUE(
        h.waitFor([&] { return target->text().trimmed().toInt() == 7; })) // kept from before
        << qPrintable(target->text());
    entry->activateWindow();
    entry->setFocus();
    // Key events go to the field only as a user's would once it has the focus, which arrives
    // asynchronously after the window is activated.
    ASSERT_TRUE(h.waitFor([&] { return entry->hasFocus(); }));
    // Typing then replaces the present content instead of adding to it.
    entry->selectAll();
    QTest::keyClicks(entry, u"1234"_qs);
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_TRUE(h.waitFor([&] {
        return h.find<QLabel>(u"?NOMEFILIAL_1"_qs)->text().trimmed() == u"Almoxarifado Central";
    }));
    // The typed code reaches the global as soon as the field is accepted, before either button is
    // pressed.
    EXPECT_EQ(shell::SelectionRanges::Numero1, 1234);
    EXPECT_EQ(h.find<QPushButton>(u"?OkButton"_qs)->text(), u"&Sim"_qs);
    auto *help = h.find<QPushButton>(u"?Help"_qs);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), u"&Ajuda"_qs);
    EXPECT_EQ(help->toolTip(), u"Ajuda desta Tela"_qs);
    ASSERT_TRUE(h.click(help));
    ASSERT_TRUE(h.find(u"HelpTip"_qs));
    EXPECT_FALSE(ended); // the tip, not the run nor the close
    if (const QByteArray shot = qgetenv("TREV_SCREENSHOTS"); !shot.isEmpty())
        entry->window()->grab().save(QString::fromLocal8Bit(shot) + u"/Copia_PRODUTOS.png"_qs);
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    // The coroutine holds a reference to `ended`, a local of this test, so it must finish before
    // the test returns.
    EXPECT_TRUE(h.waitFor([&] { return ended; }));
}

// The warning in bold; the backup reminder bold and a size larger than the window's text.
TEST_F(CatalogueCopyWindowTest, TheWarningIsBoldAndTheBackupReminderLarger)
{
    bool ended = false;
    h.start([&ended]() -> QCoro::Task<> {
        co_await inventory::Copia_PRODUTOS();
        ended = true;
    });
    auto *warning = h.find<QLabel>(u"?PROMPT3"_qs);
    auto *backup = h.find<QLabel>(u"?PROMPT4"_qs);
    auto *prompt = h.find<QLineEdit>(u"?Numero1"_qs);
    // All three are dereferenced below, so a missing one stops the test here.
    ASSERT_TRUE(warning && backup && prompt);
    EXPECT_TRUE(warning->text().startsWith(u"ATENÇÃO: Esta rotina irá transportar"_qs));
    EXPECT_FALSE(warning->text().contains(u"BACKUP"_qs));
    EXPECT_EQ(backup->text(), u"*** FAÇA BACKUP ANTES DE PROCESSAR ESTA ROTINA ***"_qs);
    EXPECT_TRUE(warning->font().bold());
    EXPECT_TRUE(backup->font().bold());
    const QFont plain = prompt->window()->font();
    // The window's font is the yardstick; were it bold itself, the two bold checks above would
    // prove nothing.
    EXPECT_FALSE(plain.bold());
    EXPECT_EQ(warning->font().pointSizeF(), plain.pointSizeF());
    EXPECT_GT(backup->font().pointSizeF(), plain.pointSizeF());
    // Compares the heights as rendered too, since a larger point size could still come out as the
    // same height on screen.
    EXPECT_GT(QFontMetrics(backup->font()).height(), QFontMetrics(plain).height());
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    EXPECT_TRUE(h.waitFor([&] { return ended; }));
}

} // namespace
