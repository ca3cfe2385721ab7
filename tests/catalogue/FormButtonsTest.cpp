/*
 * Opens the catalogue's record forms and checks the captions and tips of their buttons, in plain
 * entry and in the product form's criteria entry. Opening a form takes the files, clears their
 * buffers, starts the form on the harness and looks up its panel; the answer reaches formAnswer
 * when the form ends. Because the files and formAnswer are shared, a test cancels one form and
 * waits for its end before it opens another.
 */
#include "CatalogueFixture.h"

#include "catalogue/CadastraFabricantes.h"
#include "catalogue/CadastraGrupos.h"
#include "catalogue/CadastraProdutos.h"

#include "data/FileUse.h"
#include "data/files/FABRICAN.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// The name must be the one the window is found by, since open() passes it to formPanel.
struct Form
{
    win::Procedure procedure;
    const char *name;
};

// The product form is reached as forms[2], so a change of order here changes what that test opens.
const Form forms[] = {
    {catalogue::CadastraFabricantes, "CadastraFabricantes"},
    {catalogue::CadastraGrupos, "CadastraGrupos"},
    {catalogue::CadastraProdutos, "CadastraProdutos"},
};

class FormButtonsTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // A new product primes its bar code: Cancel asks before it abandons that.
        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    }
    // All three files are taken whichever form is opened, which lets one open() serve every entry
    // of forms.
    static inline files::DataFile *const taken[] = {&data::FABRICAN, &data::GRUPO, &data::PRODUTO};

    // The form on a context of its own, its file taken as its browse would.
    win::FormPanel *open(const Form &form, int request)
    {
        // The form is still running when open() returns, so form and request are captured by copy.
        harness.start([this, form, request]() -> QCoro::Task<> {
            for (files::DataFile *file : taken) {
                data::FileUse::take(*file);
                // Clears what an earlier form or test may have left in the buffer.
                file->record().clear();
            }
            formAnswer = co_await win::call(request, form.procedure);
            // Runs after the form has answered; until then the files stay taken.
            for (files::DataFile *file : taken)
                data::FileUse::release(*file);
        });
        return formPanel(QString::fromLatin1(form.name));
    }
    QString tipOf(win::FormPanel *form, const char *button)
    {
        auto *b = form->findChild<QPushButton *>(QString::fromLatin1(button));
        // A missing button gives a text that equals no expected tip, so the comparison fails
        // readably instead of following a null pointer.
        return b ? b->toolTip() : QStringLiteral("<no button>");
    }
};

// The forms' own buttons carry the pattern's tips, their letters as they were.
TEST_F(FormButtonsTest, OkCancelAndHelpCarryTheirTips)
{
    loginWith();
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        win::FormPanel *panel = open(form, 1);
        ASSERT_TRUE(panel);
        EXPECT_EQ(tipOf(panel, "?OK"), QStringLiteral("Grava e Fecha a Tela"));
        EXPECT_EQ(tipOf(panel, "?Cancel"), QStringLiteral("Cancela Esta Operação"));
        EXPECT_EQ(tipOf(panel, "?Help"), QStringLiteral("Ajuda desta Tela"));
        // text() keeps the ampersand that marks the shortcut letter, so the letter is checked
        // along with the caption.
        EXPECT_EQ(panel->findChild<QPushButton *>(QStringLiteral("?OK"))->text(),
                  QStringLiteral("&OK"));
        ASSERT_TRUE(harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
        // Without this wait the next form could start while the last one still holds the files and
        // has yet to write formAnswer.
        ASSERT_TRUE(harness.ended(QString::fromLatin1(form.name), &formAnswer));
    }
}

// The product form's help-tip button shows the window's tip where it stands; criteria
// entry has none, and its search buttons read as the pattern says.
TEST_F(FormButtonsTest, TheProductFormsHelpTipButtonAndSearchButtons)
{
    loginWith();
    win::FormPanel *panel = open(forms[2], 1);
    ASSERT_TRUE(panel);
    auto *tipButton = panel->findChild<QToolButton *>(QStringLiteral("?BotaoToolTip"));
    ASSERT_TRUE(tipButton);
    // The button may appear a little after the form does, hence the wait. isVisibleTo asks whether
    // it would show along with the panel.
    EXPECT_TRUE(harness.waitFor([&] { return tipButton->isVisibleTo(panel); }));
    EXPECT_FALSE(tipButton->icon().isNull());
    ASSERT_TRUE(harness.click(tipButton));
    QWidget *tip = harness.find(QStringLiteral("HelpTip"));
    ASSERT_TRUE(tip);
    // The tip records which control it describes: the window's Help button, not the button that
    // was clicked.
    EXPECT_EQ(tip->property("controlName").toString(), QStringLiteral("?Help"));
    tip->close();
    ASSERT_TRUE(harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraProdutos"), &formAnswer));

    panel = open(forms[2], 8);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.find(QStringLiteral("?QbeWork")));
    const auto *tipInSearch = panel->findChild<QWidget *>(QStringLiteral("?BotaoToolTip"));
    // Criteria entry passes whether the button does not exist or exists but is hidden.
    EXPECT_TRUE(!tipInSearch || !tipInSearch->isVisibleTo(panel));
    const struct
    {
        const char *name, *text, *tip;
    } search[] = {{"?QbeHelp", "&Tipo Procura", "Ajuda na procura"},
                  {"?QbeWork", "&Início", "Inicia Procura"}};
    for (const auto &s : search) {
        auto *b = panel->findChild<QPushButton *>(QString::fromLatin1(s.name));
        ASSERT_TRUE(b) << s.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(s.text));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(s.tip));
        EXPECT_TRUE(b->isVisibleTo(panel));
    }
}

} // namespace
