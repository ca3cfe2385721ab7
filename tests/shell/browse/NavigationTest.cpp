/*
 * Checks what the toolbar's record buttons do while a form stands over its browse: 2000 writes and
 * begins another insert, 2008 goes to the next record and 2004 to the last. A move ends the form,
 * writing it if it was changed, shifts the browse's highlight and opens a new form, so the tests
 * recognise it by a panel pointer that differs from the one before. When an entry is refused, the
 * same panel stays and the move is dropped. Codes and names rise together, from ALFA as 1 to OMEGA
 * as 4.
 */
#include "DemoFixture.h"

#include "data/files/FABRICAN.h"
#include "platform/win/Message.h"

#include <QLineEdit>
#include <QTabWidget>

// The record buttons of the frame's toolbar on a form called from the browse.
class NavigationTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        int code = 0;
        for (const char *name : {"ALFA", "BETA", "GAMA", "OMEGA"})
            addManufacturer(++code, QString::fromLatin1(name), QStringLiteral("CURITIBA"));
        addRepresentative(7, QStringLiteral("SETE"));
    }

    // The browse on ALFA with its change form open.
    win::BrowsePanel *changeFirst()
    {
        // A step that fails gives null, which the caller's ASSERT_TRUE catches; the ASSERT macros
        // cannot be used in a function that returns a value. The change form is on ALFA because
        // the browse opens on its first row.
        win::BrowsePanel *browse = openBrowse();
        // The window-opened event, queued, puts the focus on the first entry.
        if (!browse || !harness.click(QStringLiteral("?Change")) || !formPanel() ||
            !harness.delivered())
            return nullptr;
        return browse;
    }
    QString nameShown()
    {
        // Needs an open form, as the panel is used unchecked. An entry that is empty and a control
        // that is no line edit both give an empty string.
        auto *edit =
            qobject_cast<QLineEdit *>(formPanel()->control(QStringLiteral("?FAB:NOMEFABRICANTE")));
        return edit ? edit->text() : QString();
    }
};

TEST_F(NavigationTest, InsertAnotherWritesAndOpensAnEmptyInsertFormCancelEndsOnTheRowBefore)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    browse->scroll(Qt::Key_Down); // BETA
    ASSERT_TRUE(harness.click(QStringLiteral("?Insert")));
    win::FormPanel *first = formPanel();
    ASSERT_TRUE(first);
    retype(QStringLiteral("?FAB:CODFABRICANTE"), QStringLiteral("10"));
    retype(QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("DELTA"), false);
    toolbar(2000);
    // The second form looks like the first, so a different pointer is the sign that the old one
    // ended and a new one opened.
    ASSERT_TRUE(harness.waitFor([&] { return formPanel(0) && formPanel(0) != first; }));
    // City and postal code were never typed and stay empty; SP is the state an insert form starts
    // with.
    EXPECT_TRUE(manufacturers().contains(u"10/DELTA//SP//0"))
        << qPrintable(manufacturers().join(u' '));
    EXPECT_EQ(formPanel()->request(), 1);
    EXPECT_EQ(nameShown(), QString());

    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formClosed());
    // The highlight returns to the row it was on before ?Insert, not to the DELTA just written.
    ASSERT_TRUE(harness.waitFor([&] { return highlightedName(browse) == u"BETA"; }))
        << qPrintable(highlightedName(browse));
    // Four rows from SetUp and DELTA make five; the cancelled second insert adds none.
    EXPECT_EQ(manufacturers().size(), 5);
}

TEST_F(NavigationTest, AnUnchangedFormAnswersOneOnOkAndTwoOnNextWithoutWriting)
{
    // Another station's change that a write from the form would have met.
    auto otherStation = [] {
        rt::Context other;
        rt::ContextScope scope(other);
        data::FABRICAN.open();
        data::FABRICAN.rec().CODFABRICANTE = 1;
        data::FABRICAN.get(data::FABRICAN.rec().CHAVE_01);
        data::FABRICAN.rec().CIDADER = "CASCAVEL";
        data::FABRICAN.put();
        data::FABRICAN.close();
    };
    callForm(2, 1);
    ASSERT_TRUE(formPanel());
    otherStation();
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    // OK asks for no move, so none is handed on to the caller.
    EXPECT_EQ(formVcr, 0);

    callForm(2, 1);
    ASSERT_TRUE(formPanel());
    // There is no browse behind this form, so the event is posted straight to the form's context.
    win::Window::postTo(*formContext, 2008);
    ASSERT_TRUE(formEnded());
    // The unchanged form answers 2, as a cancelled one does, but leaves 2008 behind so that its
    // caller knows which way to move.
    EXPECT_EQ(formAnswer, 2);
    EXPECT_EQ(formVcr, 2008);
    EXPECT_TRUE(manufacturers().contains(u"1/ALFA/CASCAVEL///0"));

    // From the browse: the list moves on and the form opens on the next record.
    win::BrowsePanel *browse = changeFirst();
    ASSERT_TRUE(browse);
    win::FormPanel *first = formPanel();
    toolbar(2008);
    ASSERT_TRUE(harness.waitFor([&] { return formPanel(0) && formPanel(0) != first; }));
    EXPECT_EQ(nameShown(), u"BETA");
    EXPECT_EQ(formPanel()->request(), 2);
    toolbar(2004); // last
    // Between two forms there is none, so formPanel(0) is tested before nameShown uses the panel.
    ASSERT_TRUE(harness.waitFor([&] { return formPanel(0) && nameShown() == u"OMEGA"; }));
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formClosed());
    // The moves were the browse's own: after Cancel it stays on the last record reached and does
    // not go back to ALFA.
    EXPECT_EQ(highlightedName(browse), u"OMEGA");
    EXPECT_TRUE(manufacturers().contains(u"1/ALFA/CASCAVEL///0"));
}

TEST_F(NavigationTest, NextWritesTheValueStillBeingTyped)
{
    win::BrowsePanel *browse = changeFirst();
    ASSERT_TRUE(browse);
    win::FormPanel *first = formPanel();
    // The false leaves the entry uncompleted, so the toolbar button has to take over the typed
    // text before it moves on.
    retype(QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("ALFA NOVA"), false);
    toolbar(2008);
    ASSERT_TRUE(harness.waitFor([&] { return formPanel(0) && formPanel(0) != first; }));
    EXPECT_TRUE(manufacturers().contains(u"1/ALFA NOVA/CURITIBA///0"));
    EXPECT_EQ(nameShown(), u"BETA");
}

TEST_F(NavigationTest, ARefusalKeepsTheFormOnItsControlUnwrittenAndTheBrowseUnmoved)
{
    struct Case
    {
        const char *control;
        const char *typed;
        bool lookup; // the typed value opens the lookup, which is closed unchosen
    };
    // Three ways to be refused: text that is no number, an emptied required entry, and a code
    // missing from the file, where only representative 7 exists.
    const Case cases[] = {
        {"?FAB:CODFABRICANTE", "1x", false}, // not a number
        {"?FAB:NOMEFABRICANTE", "", false},  // required
        {"?FAB:CODIGOREPRESENTANTE", "99", true},
    };
    for (const Case &c : cases) {
        const QString control = QString::fromLatin1(c.control);
        win::BrowsePanel *browse = changeFirst();
        ASSERT_TRUE(browse) << c.control;
        win::FormPanel *form = formPanel();
        retype(control, QString::fromLatin1(c.typed), false);
        toolbar(2008);
        if (c.lookup) {
            win::BrowsePanel *lookup = browsePanel(QStringLiteral("PesquisaDemoRepresentantes"));
            ASSERT_TRUE(lookup) << c.control;
            // Closing the lookup without a choice leaves 99 unresolved, which counts as a refusal
            // like the other two.
            ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
        }
        // Refused: the focus back on the entry, the move dropped.
        ASSERT_TRUE(harness.waitFor([&] {
            return form->window()->focusWidget() == form->control(control) &&
                   browseContext->solicitacaoVCR == 0;
        })) << c.control;
        // Lets the events still queued run and then checks again, so a move that was merely late
        // would be noticed.
        ASSERT_TRUE(harness.delivered());
        ASSERT_EQ(formPanel(0), form) << c.control;
        EXPECT_EQ(form->window()->focusWidget(), form->control(control)) << c.control;
        EXPECT_EQ(browseContext->solicitacaoVCR, 0) << c.control;
        EXPECT_EQ(highlightedName(browse), u"ALFA") << c.control;
        EXPECT_TRUE(manufacturers().contains(u"1/ALFA/CURITIBA///0")) << c.control;
        ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
        // The question comes only if the form counts as changed, so its absence after a short wait
        // is accepted.
        if (auto *box = harness.messageBox(300))
            harness.press(box, win::Button::No);
        ASSERT_TRUE(formClosed()) << c.control;
        // The browse goes too, so the next case opens a new one that starts on ALFA again.
        ASSERT_TRUE(harness.closeAll());
    }
}
