/*
 * Drives the purchase, item and delivery forms through their entries, keys and buttons, and checks
 * what the user is shown and what gets posted. A test starts a form on a context with a request (1
 * insert, 2 change, 3 delete, 6 view), acts on it and waits for the effect before asserting,
 * because the forms run as coroutines on the event loop. Queued results decide how postings end,
 * and a list of strings records them. The answer variable given to startForm stays at -1 while the
 * form is open, then holds 1 for completed or 2 for abandoned or refused.
 */
#include "CloseBox.h"
#include "DocumentsFixture.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "stock/StockGlobals.h"

#include "data/files/COMPRAS.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/rt/Picture.h"
#include "platform/win/Frame.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/FormPanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

using documents::MovementForm;

// Adds stored purchases and shortcuts for driving a form to the shared fixture. Some helpers
// assert inside a void function, where a failed ASSERT leaves the helper but not the test that
// called it, so a failure here can be followed by others further on.
class MovementFormTest : public DocumentsFixture
{
public:
    // The tests lean on these numbers: purchase 100 has two items starting with P1, 200 has the
    // single item P9, and 300 carries the state C. Moving from 100 to 200 must therefore take the
    // item count from 2 to 1, and F12 must be refused on 300.
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        addPurchase(1, 100);
        addItem(1, 100, QStringLiteral("P1"), "10.50");
        addItem(1, 100, QStringLiteral("P2"), "4.25");
        addPurchase(1, 200);
        addItem(1, 200, QStringLiteral("P9"), "1");
        addPurchase(1, 300, QStringLiteral("C")); // cancelled
    }
    // Runs a step of the form on its own context, as a key or button of it would.
    void onForm(rt::Context &context, std::function<QCoro::Task<>(MovementForm &)> step)
    {
        MovementForm *form = movementForm(&context);
        ASSERT_TRUE(form);
        // The closure keeps its own copy of step, because the window may still be running the task
        // after this helper has returned and its parameter is gone.
        form->window()->run([form, step]() { return step(*form); });
    }
    // Gives null both when no form panel is found and when the named control is not a line edit,
    // so callers test the pointer before typing.
    QLineEdit *entry(rt::Context &context, const char *name)
    {
        win::FormPanel *panel = formPanel(&context);
        return panel ? qobject_cast<QLineEdit *>(panel->control(QString::fromLatin1(name)))
                     : nullptr;
    }
    // Types into an entry and takes the value as leaving it does.
    void retype(rt::Context &context, const char *name, const QString &text)
    {
        QLineEdit *e = entry(context, name);
        ASSERT_TRUE(e);
        e->setText(text);
        // setText does not emit editingFinished, so the signal is raised by hand; without it the
        // form would have no sign that the entry was left.
        emit e->editingFinished();
    }
    // F12 answered with a date in the cancellation window.
    void cancelOn(rt::Context &context, int32_t day)
    {
        onForm(context, [](MovementForm &form) { return form.cancelKey(); });
        QLineEdit *date = nullptr;
        // Waits until the entry shows today's date, not merely until it exists: the window fills
        // it in itself, and a date written earlier could be replaced by that default.
        ASSERT_TRUE(harness.waitFor([&] {
            date = harness.find<QLineEdit>(QStringLiteral("?DataMov"), 0);
            return date && date->text() == rt::Picture::parse(u"@d06").format(rt::today());
        }));
        date->setText(rt::Picture::parse(u"@d06").format(day));
        // The button is looked up from the date entry's own ancestors, because the form underneath
        // has a ?OK as well and a search by name alone could press that one.
        ASSERT_TRUE(harness.click(
            date->parentWidget()->parentWidget()->findChild<QPushButton *>(QStringLiteral("?OK"))));
        // Returns once the form holds the confirmed cancellation, so a test may press the form's
        // OK straight afterwards.
        ASSERT_TRUE(harness.waitFor([&] {
            MovementForm *form = movementForm(&context, 0);
            return form && form->pendingCancellation().confirmed;
        }));
    }
    // A reference to the live record of postings: clearing it between cases empties the list that
    // the next posting is added to.
    QStringList &calls() { return documentPostings().calls; }
};

TEST_F(MovementFormTest, TheTitleStatesTheRequestInTheWordsOfEachKind)
{
    // One form opened with one request. The declaration is held by reference, so the rows point at
    // the shared declarations instead of copying them.
    struct MovementTitleCase
    {
        const documents::MovementFormDeclaration &declaration;
        int request;
        const char *title;
        bool closeBox; // as the form declares
    };
    // Titles are compared letter for letter, and the wording differs by kind: request 1 gives
    // Incluido on the purchase, incluido on the item and incluído, with its accent, on the
    // delivery. Making the texts uniform would break these rows.
    const MovementTitleCase cases[] = {
        {documentForm(), 1, "Registro será Incluido", false},
        {documentForm(), 2, "Registro será Alterado", false},
        {documentForm(), 6, "Visualiza Registro", false},
        {itemForm(), 1, "Registro será incluido", false},
        {itemForm(), 2, "Registro será alterado", false},
        {itemForm(), 6, "Visualiza Registro", false},
        {deliveryForm(), 1, "Registro será incluído", true},
        {deliveryForm(), 2, "Registro será alterado", true},
    };
    for (const MovementTitleCase &c : cases) {
        int answer = -1;
        rt::Context &context = startForm(c.declaration, c.request, 100, &answer);
        win::FormPanel *panel = formPanel(&context);
        ASSERT_TRUE(panel) << c.title;
        EXPECT_EQ(panel->host().windowTitle(), QString::fromUtf8(c.title));
        // The result of this wait can be dropped: if the box never goes, the comparison that
        // follows fails and names the case. A form that keeps its box has no change to wait for.
        if (!c.closeBox) // taken away once the window shows
            harness.waitFor([&] { return !drawsCloseBox(panel); });
        EXPECT_EQ(drawsCloseBox(panel), c.closeBox) << c.title;
        ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        ASSERT_TRUE(closed(context)) << c.title;
    }
}

// A form without a close box is left through its buttons alone: neither the frame's
// Ctrl+F4 (inside the frame) nor the window manager's close of a window of its own (its
// title bar's close, Alt+F4) closes it. A form with a close box closes by either.
TEST_F(MovementFormTest, OnlyItsButtonsCloseAFormWithoutACloseBox)
{
    // inFrame chooses between a form inside a frame's MDI area and one that is a window of its
    // own; the first is closed by a key, the second by a close event.
    struct CloseCase
    {
        const char *what;
        const documents::MovementFormDeclaration &declaration;
        bool inFrame;
        bool closes;
    };
    const CloseCase cases[] = {
        {"purchase form, Ctrl+F4", documentForm(), true, false},
        {"item form, Ctrl+F4", itemForm(), true, false},
        {"delivery form, Ctrl+F4", deliveryForm(), true, true},
        {"purchase form, the window manager's close", documentForm(), false, false},
        {"delivery form, the window manager's close", deliveryForm(), false, true},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<win::Frame> frame;
        // The frame has to be open before the form starts so that the form is placed inside it.
        // The pointer belongs to the loop body, so the frame goes at the end of the case and the
        // next one starts without it.
        if (c.inFrame) {
            frame = std::make_unique<win::Frame>();
            frame->open();
        }
        int answer = -1;
        rt::Context &context = startForm(c.declaration, 2, 100, &answer);
        win::FormPanel *panel = formPanel(&context);
        ASSERT_TRUE(panel);
        // A QPointer turns null when its widget is deleted. A form that closes when it should not
        // then shows up as a failed check instead of a dangling pointer.
        const QPointer<QWidget> window = &panel->host();
        // The box is still drawn for a moment after opening, so the close is held back until the
        // form has settled into the state under test.
        if (!c.closes)
            ASSERT_TRUE(harness.waitFor([&] { return !drawsCloseBox(panel); }));
        if (c.inFrame) {
            // Ctrl+F4 acts on the active child window, so the key is sent only after the form's
            // own subwindow has become the active one.
            ASSERT_TRUE(harness.waitFor(
                [&] { return frame->mdiArea()->activeSubWindow() == window->parentWidget(); }));
            QTest::keyClick(frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        } else {
            // The form must be a top-level window with a native handle here, since that handle is
            // what receives the close event.
            ASSERT_TRUE(window->isWindow() && window->windowHandle());
            // What the window system hands the window for the window manager's close.
            QCloseEvent close;
            QCoreApplication::sendEvent(window->windowHandle(), &close);
        }
        if (c.closes) {
            EXPECT_TRUE(closed(context));
            continue;
        }
        // The close is asked about a turn later, when the window asks at all.
        ASSERT_TRUE(harness.delivered());
        // A second pass is needed because the first may do no more than queue the question about
        // closing; checking after one pass could find the window still there simply because
        // nothing had been decided yet.
        ASSERT_TRUE(harness.delivered());
        EXPECT_TRUE(window && window->isVisible());
        if (!window)
            continue; // closed
        // Still -1 means that the procedure has not returned, which a visible window alone would
        // not prove.
        EXPECT_EQ(answer, -1);
        ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        ASSERT_TRUE(closed(context));
    }
}

TEST_F(MovementFormTest, ADeleteRequestIsRefusedWithWarning21AndNothingOpens)
{
    for (const auto *declaration : {&documentForm(), &itemForm()}) {
        // Cleared for each form so that the caption list below holds that form's single warning.
        // The caller gets 2, the same answer as for an abandoned form, although no panel was ever
        // shown.
        recorder.messages.clear();
        int answer = -1;
        startForm(*declaration, 3, 100, &answer);
        ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; }));
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(recorder.captions(), QStringList{QStringLiteral("Requisição Inválida")});
        EXPECT_FALSE(formPanel(nullptr, 0));
    }
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(MovementFormTest, APostingResultDecidesWhetherTheFormCloses)
{
    struct MovementResultCase
    {
        const char *what;
        const documents::MovementFormDeclaration &declaration;
        int result;
        bool closes;
        QStringList calls;
    };
    // Result 0 closes the form with answer 1, while 1 and 2 keep it open. An item that fails with
    // 1 records undo after item=1; result 2 records item=2 alone, and a failed delivery records
    // delivery=1 with no undo.
    const MovementResultCase cases[] = {
        {"item stored", itemForm(), 0, true, {"item=0"}},
        {"item failed: its totals undone", itemForm(), 1, false, {"item=1", "undo"}},
        {"item's header changed elsewhere", itemForm(), 2, false, {"item=2"}},
        {"delivery stored", deliveryForm(), 0, true, {"delivery=0"}},
        {"delivery failed", deliveryForm(), 1, false, {"delivery=1"}},
    };
    for (const MovementResultCase &c : cases) {
        calls().clear();
        documentPostings().results = {c.result};
        int answer = -1;
        rt::Context &context = startForm(c.declaration, 1, 100, &answer);
        ASSERT_TRUE(formPanel(&context)) << c.what;
        context.solicitacaoVCR = 2008; // as a save-and-move would have left it
        ASSERT_TRUE(press(context, QStringLiteral("?OK")));
        if (c.closes) {
            ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; })) << c.what;
            EXPECT_EQ(answer, 1) << c.what;
        } else {
            // The posting can be recorded before the form has dealt with its result, so the number
            // of calls is not enough. The move request falling from 2008 to 0 shows that the form
            // has decided to stay.
            ASSERT_TRUE(harness.waitFor([&] { return calls().size() == c.calls.size(); }))
                << c.what;
            // Staying, the form drops the move it was asked for.
            ASSERT_TRUE(harness.waitFor([&] { return context.solicitacaoVCR == 0; })) << c.what;
            EXPECT_TRUE(formPanel(&context, 0)) << c.what << ": the form stays open";
            EXPECT_EQ(formPanel(&context)->request(), 1) << c.what;
            EXPECT_EQ(context.solicitacaoVCR, 0) << c.what;
            ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
            recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
            ASSERT_TRUE(closed(context));
            EXPECT_EQ(answer, 2) << c.what << ": abandoned";
        }
        // Compared after the form has closed on either path, so a posting made by the abandoning
        // itself would also show up here as an extra entry.
        EXPECT_EQ(calls(), c.calls) << c.what;
    }
}

TEST_F(MovementFormTest, AStoredHeaderKeepsTheDocumentOpenForItsItems)
{
    struct HeaderResultCase
    {
        int result;
        bool stored;
        int request; // the form's request afterwards
    };
    // Result 0 turns the insert into a change: the request goes from 1 to 2 and the items tab at
    // index 1 stays in front. Results 1 and 2 leave the request at 1 and bring back the header tab
    // at index 0.
    for (const HeaderResultCase c : {HeaderResultCase{0, true, 2}, HeaderResultCase{1, false, 1},
                                     HeaderResultCase{2, false, 1}}) {
        calls().clear();
        documentPostings().results = {c.result};
        int answer = -1;
        rt::Context &context = startForm(documentForm(), 1, 0, &answer);
        ASSERT_TRUE(formPanel(&context));
        retype(context, "?COM:NUMERONOTAF", QStringLiteral("555"));
        retype(context, "?COM:Serie", QStringLiteral("A"));
        // The items tab asks the header to be stored first.
        formPanel(&context)->sheet()->setCurrentIndex(1);
        // OK has not been pressed, so a recorded call proves that changing the tab was enough to
        // post the header.
        ASSERT_TRUE(harness.waitFor([&] { return !calls().isEmpty(); }));
        // The store answered: the items tab kept, or refused, the header tab back.
        ASSERT_TRUE(harness.waitFor([&] {
            MovementForm *shown = movementForm(&context, 0);
            return shown && shown->headerIsStored() == c.stored &&
                   shown->panel()->sheet()->currentIndex() == (c.stored ? 1 : 0);
        })) << c.result;
        MovementForm *form = movementForm(&context);
        ASSERT_TRUE(form) << c.result << ": the form stays open";
        EXPECT_EQ(form->headerIsStored(), c.stored);
        EXPECT_EQ(form->panel()->request(), c.request);
        // The title does not follow the request: after a stored header the request is 2, yet the
        // text is still that of an insert.
        EXPECT_EQ(form->panel()->host().windowTitle(), QStringLiteral("Registro será Incluido"));
        EXPECT_EQ(form->panel()->sheet()->currentIndex(), c.stored ? 1 : 0);
        if (c.stored) {
            // Stored without items: leaving is refused until one is added.
            ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
            ASSERT_TRUE(harness.waitFor([&] { return recorder.messages.size() == 1; }));
            EXPECT_EQ(recorder.messages.front().text,
                      QStringLiteral("Você não pode abandonar sem incluir pelo menos um item"));
            EXPECT_TRUE(formPanel(&context, 0));
            // An item added through F2 of the items tab: the list shows it from the
            // header's key, and the window may close.
            documentPostings().results = {0};
            // The result queued just before is for the item's posting; the one queued at the start
            // of the case was for the header.
            onForm(context, [](MovementForm &f) { return f.itemCall(1); });
            ASSERT_TRUE(formPanel(nullptr) != formPanel(&context, 0) || harness.waitFor([&] {
                return movementForm()->declaration().kind == documents::FormKind::Item;
            }));
            MovementForm *item = movementForm();
            ASSERT_EQ(item->declaration().kind, documents::FormKind::Item);
            // A new item opens with its product entry blank, so the P7 found in the list later can
            // only come from the typing below.
            EXPECT_EQ(entry(item->window()->context(), "?MOVE:CODIGOPRODUTO")->text().trimmed(),
                      QString());
            retype(item->window()->context(), "?MOVE:CODIGOPRODUTO", QStringLiteral("P7"));
            ASSERT_TRUE(harness.click(item->panel()->okButton()));
            // The count going from 0 to 1 shows that the document has read its list again. With
            // one item present, the Cancel that was refused above goes through.
            ASSERT_TRUE(harness.waitFor([&] { return form->itemCount() == 1; }));
            EXPECT_EQ(form->itemList()->model().textAt(0, 0).trimmed(), QStringLiteral("P7"));
            recorder.messages.clear();
            ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        } else {
            // The number and series were typed but not stored, so leaving can raise the abandon
            // question; the answer is put in place before Cancel is pressed.
            recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
            ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        }
        ASSERT_TRUE(closed(context)) << c.result;
        // Answers and messages outlive a case. A leftover Yes would reply to questions in the next
        // one, and a leftover message would upset its wait for exactly one.
        recorder.answers.clear();
        recorder.messages.clear();
    }
}

TEST_F(MovementFormTest, TheAbandonQuestionIsAskedOnlyWhenTheRecordDiffers)
{
    // edit receives the test object because the table's lambdas capture nothing and need its
    // retype helper. Retyping the series 1 as 1 leaves the record equal and asks nothing, while
    // typing 9 makes it differ.
    struct AbandonCase
    {
        const char *what;
        std::function<void(MovementFormTest &, rt::Context &)> edit;
        bool asked;
    };
    const AbandonCase cases[] = {
        {"untouched", [](MovementFormTest &, rt::Context &) {}, false},
        {"a field retyped with its own value",
         [](MovementFormTest &t, rt::Context &c) { t.retype(c, "?COM:Serie", "1"); }, false},
        {"a field changed",
         [](MovementFormTest &t, rt::Context &c) { t.retype(c, "?COM:Serie", "9"); }, true},
        {"the memo changed",
         [](MovementFormTest &, rt::Context &c) {
             // rec() gives the buffer of the current context, so the form's context is made
             // current while the memo is changed; otherwise the form's own record would stay as it
             // was.
             rt::ContextScope scope(c);
             data::COMPRAS.rec().setMemo(0, QByteArray("outro"));
         },
         true},
    };
    for (const AbandonCase &c : cases) {
        recorder.messages.clear();
        // No is the prepared answer even where no question is expected: a form that asked
        // needlessly would then stay open and fail the check that it closed.
        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::No;
        int answer = -1;
        rt::Context &context = startForm(documentForm(), 2, 100, &answer);
        ASSERT_TRUE(formPanel(&context)) << c.what;
        c.edit(*this, context);
        ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        if (!c.asked) {
            ASSERT_TRUE(closed(context)) << c.what;
            EXPECT_TRUE(recorder.messages.isEmpty()) << c.what;
            continue;
        }
        ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); })) << c.what;
        EXPECT_EQ(recorder.captions(), QStringList{QStringLiteral("Alteração Cancelada")});
        // Lets the form act on the No before it is looked for; checked at once, it would still be
        // there whatever the answer did.
        ASSERT_TRUE(harness.delivered());
        ASSERT_TRUE(formPanel(&context, 0)) << c.what << ": No keeps the form";
        // Replacing the prepared answer changes what the next Cancel leads to, so the same form
        // first stays on No and then closes on Yes with answer 2.
        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
        ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        ASSERT_TRUE(closed(context)) << c.what;
        ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; }));
        EXPECT_EQ(answer, 2);
    }
    EXPECT_TRUE(calls().isEmpty()) << "closing posts nothing";
}

TEST_F(MovementFormTest, AConfirmedCancellationIsPostedWithItsDateWhenTheFormCompletes)
{
    // results holds one entry for each expected posting. answer is compared only when the form
    // closes, so -1 marks the rows where it stays open.
    struct CancellationPostCase
    {
        const char *what;
        std::deque<int> results;
        int warningAnswer; // warning 16
        bool closes;
        int answer;
        int posts;
    };
    // With results 1 then 0, Yes to the warning posts a second time and the form ends with answer
    // 1 after two posts. No gives up with answer 2 after one post, and Cancel leaves the form
    // open. Result 2 also leaves it open after a single post.
    const CancellationPostCase cases[] = {
        {"stored", {0}, 0, true, 1, 1},
        {"failed, posted again", {1, 0}, win::Button::Yes, true, 1, 2},
        {"failed, given up", {1}, win::Button::No, true, 2, 1},
        {"failed, kept open", {1}, win::Button::Cancel, false, -1, 1},
        {"changed elsewhere", {2}, 0, false, -1, 1},
    };
    const int32_t day = dayOf(3, 4, 2024);
    for (const CancellationPostCase &c : cases) {
        calls().clear();
        recorder.messages.clear();
        documentPostings().results = c.results;
        recorder.answers[QStringLiteral("Erro de Atualização de Registro")] = c.warningAnswer;
        int answer = -1;
        rt::Context &context = startForm(itemForm(), 2, 100, &answer);
        ASSERT_TRUE(formPanel(&context)) << c.what;
        cancelOn(context, day);
        EXPECT_TRUE(calls().isEmpty()) << "the cancellation waits for OK";
        ASSERT_TRUE(press(context, QStringLiteral("?OK")));
        ASSERT_TRUE(harness.waitFor([&] { return calls().size() == c.posts; })) << c.what;
        // A repeated posting must carry the same date as the first. The text is compared only up
        // to the equals sign, so one check serves whatever result follows it.
        for (const QString &call : calls())
            EXPECT_TRUE(call.startsWith(QStringLiteral("cancel %1 1=").arg(rt::dayToDigits(day))))
                << c.what << ": " << call.toStdString();
        if (c.closes) {
            ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; })) << c.what;
            EXPECT_EQ(answer, c.answer) << c.what;
        } else {
            ASSERT_TRUE(harness.delivered());
            ASSERT_TRUE(formPanel(&context, 0)) << c.what;
            EXPECT_EQ(context.solicitacaoVCR, 0);
            recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
            ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
            ASSERT_TRUE(closed(context));
        }
        // The global flag must be back at 0 however the case ended: stored, given up or abandoned
        // after staying open. Otherwise the next form would start with a confirmation that is not
        // its own.
        EXPECT_EQ(stock::confirmaCancelamento.load(), 0) << c.what;
    }
}

TEST_F(MovementFormTest, TwoFormsOnTwoContextsPostTheirOwnCancellationDates)
{
    int first = -1, second = -1;
    rt::Context &a = startForm(documentForm(), 2, 100, &first);
    ASSERT_TRUE(formPanel(&a));
    rt::Context &b = startForm(documentForm(), 2, 200, &second);
    ASSERT_TRUE(formPanel(&b));
    // Different dates make a mix-up visible: were the date kept in one shared place, the answer
    // given on b would replace the one from a, and the first posting would carry dayB.
    const int32_t dayA = dayOf(5, 6, 2024), dayB = dayOf(7, 8, 2025);
    cancelOn(a, dayA);
    cancelOn(b, dayB); // the second window answers after the first
    ASSERT_TRUE(press(a, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return first >= 0; }));
    ASSERT_TRUE(press(b, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return second >= 0; }));
    // The order follows the two OK presses. The first form is awaited to its end before the second
    // is pressed, so the list cannot come out reversed.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("cancel %1 1=0").arg(rt::dayToDigits(dayA)),
                                    QStringLiteral("cancel %1 1=0").arg(rt::dayToDigits(dayB))}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(MovementFormTest, F12OnlyOnAStoredRecordNotYetCancelled)
{
    struct F12Case
    {
        int request;
        quint32 number;
        bool asks;
    };
    // The first two rows are refused for different reasons: request 1 has no stored record yet,
    // and purchase 300 is stored with state C. Purchase 100 meets both conditions and gets the
    // date window.
    for (const F12Case c : {F12Case{1, 0, false}, F12Case{2, 300, false}, F12Case{2, 100, true}}) {
        int answer = -1;
        rt::Context &context = startForm(documentForm(), c.request, c.number, &answer);
        ASSERT_TRUE(formPanel(&context));
        ASSERT_TRUE(key(context, Qt::Key_F12));
        if (c.asks) {
            QLineEdit *date = harness.find<QLineEdit>(QStringLiteral("?DataMov"));
            ASSERT_TRUE(date) << c.number;
            ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
        } else {
            // A window that must not appear cannot be waited for, so pending events are worked off
            // first and then the entry is looked for.
            ASSERT_TRUE(harness.delivered());
            EXPECT_FALSE(harness.find<QLineEdit>(QStringLiteral("?DataMov"), 0)) << c.number;
        }
        // Leaving the date window with Cancel must bring the form back with nothing confirmed, the
        // same state as in the rows where F12 did nothing.
        ASSERT_TRUE(harness.waitFor([&] { return formPanel(&context, 0) != nullptr; }));
        EXPECT_FALSE(movementForm(&context)->pendingCancellation().confirmed);
        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
        ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        ASSERT_TRUE(closed(context));
    }
}

TEST_F(MovementFormTest, TheItemListFollowsTheHeaderAndItsButtonsObeyTheList)
{
    int answer = -1;
    rt::Context &context = startForm(documentForm(), 2, 100, &answer);
    MovementForm *form = movementForm(&context);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->panel()->sheet()->tabText(0), QStringLiteral("F9   &1-Cabeçalho"));
    EXPECT_EQ(form->panel()->sheet()->tabText(1), QStringLiteral("F10   &2-Itens"));
    // Read at opening: OK and closing count the items while the header tab is shown.
    ASSERT_TRUE(harness.waitFor([&] { return form->itemCount() == 2; }));
    // Request 2 alone does not set the flag; it turns true on entering the items tab, which the
    // wait below relies on.
    EXPECT_FALSE(form->headerIsStored());
    form->panel()->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return form->headerIsStored(); }));
    EXPECT_EQ(form->itemList()->fills(), 1) << "entering the tab reads nothing again";
    EXPECT_TRUE(form->headerIsStored()) << "entering the items of a stored header";
    EXPECT_EQ(form->itemList()->model().textAt(0, 0).trimmed(), QStringLiteral("P1"));
    // Puts the popup into plain strings so that order and state are compared at once: a leading ~
    // marks a disabled entry and a lone - a separator.
    QStringList menu;
    for (QAction *action : form->itemList()->popup()->actions())
        menu << (action->isSeparator()
                     ? QStringLiteral("-")
                     : (action->isEnabled() ? QString() : QStringLiteral("~")) + action->text());
    EXPECT_EQ(menu, (QStringList{"F2-Inclui", "F4-Altera", "F6 Exclui", "-", "&Clique Aqui"}));
    EXPECT_TRUE(form->itemButton(2)->isEnabled());
    // F6 on an item: the item form refuses the delete, nothing changes.
    recorder.messages.clear();
    onForm(context, [](MovementForm &f) { return f.itemCall(3); });
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.captions(), QStringList{QStringLiteral("Requisição Inválida")});
    ASSERT_TRUE(harness.waitFor([&] { return form->itemCount() == 2; }));
    // Another header key in the buffer: the list is read again from that header's start.
    {
        rt::ContextScope scope(context);
        // Changes the header number in this context's buffer only; nothing is written to the file,
        // so the stored purchases stay as SetUp made them.
        data::COMPRAS.rec().NUMERONOTAF = 200;
    }
    // false does not force a read, so the list reloads here because the header number has moved
    // from 100 to 200. The count is checked at once, which requires the read to be finished when
    // the call returns.
    form->refreshItems(false);
    ASSERT_EQ(form->itemCount(), 1);
    EXPECT_EQ(form->itemList()->model().textAt(0, 0).trimmed(), QStringLiteral("P9"));
    {
        rt::ContextScope scope(context);
        data::COMPRAS.rec().NUMERONOTAF = 999;
    }
    form->refreshItems(false);
    EXPECT_EQ(form->itemCount(), 0);
    // No items exist under 999, so the list is empty. Changing and deleting need a row to work on
    // and go grey, in the buttons and in the popup alike, while inserting stays available.
    EXPECT_FALSE(form->itemButton(2)->isEnabled());
    EXPECT_FALSE(form->itemButton(3)->isEnabled());
    menu.clear();
    for (QAction *action : form->itemList()->popup()->actions())
        if (!action->isSeparator())
            menu << (action->isEnabled() ? QString() : QStringLiteral("~")) + action->text();
    EXPECT_EQ(menu, (QStringList{"F2-Inclui", "~F4-Altera", "~F6 Exclui", "&Clique Aqui"}));
    {
        rt::ContextScope scope(context);
        // Puts the form's own number back before leaving, so that it closes on the purchase it was
        // opened with and not on 999.
        data::COMPRAS.rec().NUMERONOTAF = 100;
    }
    form->refreshItems(false);
    recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
    ASSERT_TRUE(closed(context));
}

TEST_F(MovementFormTest, TheToolbarsSaveAndMoveActsOnlyWhereTheFormDeclaresIt)
{
    for (const auto *declaration : {&itemForm(), &deliveryForm()}) {
        calls().clear();
        int answer = -1;
        rt::Context &context = startForm(*declaration, 1, 100, &answer);
        ASSERT_TRUE(formPanel(&context));
        formPanel(&context)->host().post(2008);
        ASSERT_TRUE(harness.delivered());
        // The declaration picks the branch, but the expected call names the delivery, so an item
        // form that began to navigate would fail here rather than pass unnoticed.
        if (declaration->navigates) {
            ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; }));
            EXPECT_EQ(calls(), QStringList{QStringLiteral("delivery=0")});
        } else {
            EXPECT_TRUE(calls().isEmpty());
            EXPECT_TRUE(formPanel(&context, 0));
            ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
            ASSERT_TRUE(closed(context));
        }
    }
}

TEST_F(MovementFormTest, TheRepeatKeyCopiesTheLastItemTypedOnItsOwnContext)
{
    int first = -1, second = -1;
    rt::Context &a = startForm(documentForm(), 2, 100, &first);
    ASSERT_TRUE(formPanel(&a));
    rt::Context &b = startForm(documentForm(), 2, 200, &second);
    ASSERT_TRUE(formPanel(&b));
    // itemCall(1) is used below as it is from the items tab, so both documents are brought there
    // first and their headers confirmed as stored.
    for (rt::Context *c : {&a, &b}) { // on the items tab: F2 adds an item
        movementForm(c)->panel()->sheet()->setCurrentIndex(1);
        ASSERT_TRUE(harness.waitFor([&] { return movementForm(c)->headerIsStored(); }));
    }
    // The item form a document opens with F2, and its product entry.
    const auto openItem = [&](rt::Context &context) -> win::FormPanel * {
        onForm(context, [](MovementForm &f) { return f.itemCall(1); });
        win::FormPanel *item = nullptr;
        // A document and its item form share one context, and two documents are open, so neither
        // is enough to tell the panels apart. The search takes the visible panel that matches both
        // the context and the procedure name; if none appears, the caller gets null.
        harness.waitFor([&] {
            item = nullptr;
            for (QWidget *w : QApplication::allWidgets())
                if (auto *p = qobject_cast<win::FormPanel *>(w);
                    p && p->isVisible() && &p->host().context() == &context &&
                    p->declaration().procedure == QLatin1String("DemoItem"))
                    item = p;
            return item != nullptr;
        });
        return item;
    };
    const auto product = [](win::FormPanel *item) {
        return qobject_cast<QLineEdit *>(item->control(QStringLiteral("?MOVE:CODIGOPRODUTO")));
    };
    const auto repeat = [&](win::FormPanel *item) {
        // The product entry is given the focus first because the posted event names no field.
        product(item)->setFocus();
        item->host().post(2011);
        harness.delivered();
        return product(item)->text().trimmed();
    };
    win::FormPanel *itemA = openItem(a);
    ASSERT_TRUE(itemA);
    EXPECT_EQ(repeat(itemA), QString()) << "nothing typed yet";
    product(itemA)->setText(QStringLiteral("P7"));
    emit product(itemA)->editingFinished();
    ASSERT_TRUE(harness.click(itemA->okButton()));
    // The count going from 2 to 3 shows that P7 was stored and the list read again before the item
    // form is opened a second time.
    ASSERT_TRUE(harness.waitFor([&] { return movementForm(&a, 0)->itemCount() == 3; }));
    win::FormPanel *againA = openItem(a);
    ASSERT_TRUE(againA);
    EXPECT_EQ(repeat(againA), QStringLiteral("P7")) << "the same context repeats its last item";
    recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    win::FormPanel *itemB = openItem(b);
    ASSERT_TRUE(itemB);
    EXPECT_EQ(repeat(itemB), QString()) << "another context has its own copy";
}

// With Enter as Tab the item list takes no Insert or Delete, and Enter there moves on to
// the next control: no item form, no refusal, and the document stays open.
TEST_F(MovementFormTest, WithEnterAsTabTheItemListMovesOnAndTakesNoInsertOrDelete)
{
    // Set before the form starts, because the setting is global and the form and its list are
    // built under it.
    shell::ShellGlobals::enterTab = 1;
    int answer = -1;
    rt::Context &context = startForm(documentForm(), 2, 100, &answer);
    MovementForm *form = movementForm(&context);
    ASSERT_TRUE(form);
    form->panel()->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return form->headerIsStored(); }));
    QTableView *list = form->itemList()->list();
    form->window()->activateWindow();
    // Qt reports keyboard focus only inside the active window, so without this the focus check on
    // the list could never succeed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()->window()));
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(harness.waitFor([&] { return list->hasFocus(); }));
    recorder.messages.clear();
    // Return comes last because it moves the focus away: Insert and Delete have to arrive while
    // the list still has it.
    for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return}) {
        SCOPED_TRACE(QTest::toString(key));
        QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_TRUE(harness.delivered());
        // An item form opened by Insert would be found in place of the document, and a refused
        // Delete would leave a message; the two checks together cover both keys.
        EXPECT_EQ(movementForm(&context, 0), form) << "no item form over the document";
        EXPECT_TRUE(recorder.messages.isEmpty());
    }
    EXPECT_EQ(answer, -1) << "the document is still open";
    EXPECT_FALSE(list->hasFocus());
    // Moving on must stay within the form: focus that left the list for another window would pass
    // the previous check but fail this one.
    EXPECT_TRUE(form->window()->isAncestorOf(QApplication::focusWidget()));
}
