/*
 * Drives labels::LabelRun through its three steps: the choice of a definition, the question of the
 * sender's right, and the making of a sheet for a printer and paper. Each run is a coroutine
 * started on the harness h; while it waits on a window or message box, the test clicks and presses
 * from outside, then polls until the run has written its result. Hooks stand in for the printers'
 * papers and the font dialog, and TearDown clears them.
 */
#include "LabelsFixture.h"

#include "labels/LabelDefinitionSheet.h"
#include "labels/LabelLayouts.h"
#include "labels/LabelRun.h"
#include "labels/PrinterFonts.h"

#include "platform/printlib/PaperSupport.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"

#include <QPushButton>

namespace {

// What a run's first steps decided.
struct RunSteps
{
    // -1 marks a step that has not answered yet: the waits poll for its change, and it tells
    // "never asked" from a refusal's 0.
    int chosen = -1;  // chooseDefinition: 1 chosen, 0 not
    int allowed = -1; // senderAllowed
};

// A label printer with Letter and A4, the default one with Legal only.
class LabelRunTest : public LabelsFixture
{
protected:
    void SetUp() override
    {
        LabelsFixture::SetUp();
        // Three kinds of answer: a list for Zebra, Legal alone for the empty name, and nullopt for
        // any other name, such as Sumida in the paper test.
        printlib::setPrinterPapers([](const QString &printer) -> std::optional<QList<QPageSize>> {
            if (printer == u"Zebra")
                return QList<QPageSize>{QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4)};
            if (printer.isEmpty())
                return QList<QPageSize>{QPageSize(QPageSize::Legal)};
            return std::nullopt;
        });
    }
    void TearDown() override
    {
        printlib::setPrinterPapers({});
        labels::PrinterFonts::setDialog({});
        LabelsFixture::TearDown();
    }

    // The definition browse, then the sender's right, as the sender labels ask them.
    void startSenderSteps()
    {
        // Cleared on every call because the sender test runs this twice: an allowed left over from
        // the first round would end the second round's wait at once.
        steps = {};
        h.start([this]() -> QCoro::Task<> {
            rt::Context::current().solicitacao = 7;
            const bool chosen = co_await labels::LabelRun::chooseDefinition();
            steps.chosen = chosen;
            EXPECT_EQ(rt::Context::current().solicitacao, 7); // put back
            if (chosen)
                steps.allowed = co_await labels::LabelRun::senderAllowed();
        });
        // Its first page read, the browse takes the buttons.
        QWidget *window = h.find(QStringLiteral("BrowseDynaLbls"));
        auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        ASSERT_TRUE(panel);
        ASSERT_TRUE(h.waitFor([&] { return panel->model().tab() >= 0; }));
    }
    RunSteps steps;
};

// The first rights word is the same in both rounds and the definition is chosen in both, so the
// sender's word alone decides: 0 ends in a message and allowed 0, 1 in allowed 1 with no message.
TEST_F(LabelRunTest, TheSenderRightIsAskedAfterTheDefinitionAndItsRefusalEndsTheRun)
{
    addDefinition(QStringLiteral("CORREIO"), 2, QStringLiteral("1    8.5x11"));
    struct SenderCase
    {
        int32_t senderWord;
        int allowed;
    };
    for (const SenderCase c : {SenderCase{0, 0}, SenderCase{1, 1}}) {
        useRights(0b1111, c.senderWord);
        startSenderSteps();
        ASSERT_TRUE(h.click(QStringLiteral("?Select")));
        if (!c.allowed) {
            win::MessageBox *box = h.messageBox();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->message().text.contains(u"acesso", Qt::CaseInsensitive) ||
                        box->message().text.contains(u"permiss", Qt::CaseInsensitive))
                << qPrintable(box->message().text);
            ASSERT_TRUE(h.press(box, win::Button::Ok));
        }
        ASSERT_TRUE(h.waitFor([&] { return steps.allowed != -1; })) << c.senderWord;
        EXPECT_EQ(steps.chosen, 1);
        EXPECT_EQ(steps.allowed, c.allowed);
        EXPECT_EQ(h.messageBox(100), nullptr);
    }
}

TEST_F(LabelRunTest, NoDefinitionOrOneWithoutLabelSizeEndsBeforeTheQuestion)
{
    // Leaving the browse: no message, no right asked.
    startSenderSteps();
    ASSERT_TRUE(h.click(QStringLiteral("?Close")));
    ASSERT_TRUE(h.waitFor([&] { return steps.chosen != -1; }));
    EXPECT_EQ(steps.chosen, 0);
    EXPECT_EQ(steps.allowed, -1);
    EXPECT_EQ(h.messageBox(100), nullptr);
    h.closeAll();

    // A stored definition without label width (written before the form's ranges).
    addDefinition(QStringLiteral("ANTIGA"), 1, QStringLiteral("1    8.5x11"));
    changeElsewhere(QStringLiteral("ANTIGA"), [](data::DynaLblsRecord &r) { r.LABELWIDTH = 0; });
    startSenderSteps();
    // The row exists and is selected, yet chosen must be 0: chooseDefinition answers whether there
    // is a usable definition, not whether a row was picked.
    ASSERT_TRUE(h.click(QStringLiteral("?Select")));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, labels::noLabelSizeText);
    ASSERT_TRUE(h.press(box, win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return steps.chosen != -1; }));
    EXPECT_EQ(steps.chosen, 0);
    EXPECT_EQ(steps.allowed, -1);
}

// The cases run in order and build on each other, as the typeface is remembered per printer. Zebra
// is asked in the first case and keeps Courier New. Sumida's first case is refused without a
// question, so its file case is the one that asks, and the last case finds that answer kept.
TEST_F(LabelRunTest, ThePaperMustSuitThePrinterAndTheTypefaceIsChosenOnce)
{
    struct ApplyCase
    {
        const char *printer, *paper;
        const char *typefaceChosen; // the font dialog's answer; nullptr: not asked
        bool typeface;
        const char *refusal; // the "Problem!" text; nullptr: none
        bool goesOn;
        bool toPrinter = true; // false: a PDF, HTML or text file
    };
    const ApplyCase cases[] = {
        {"Zebra", "1    8.5x11", "Courier New", true, nullptr, true},
        {"Zebra", "1    8.5x11", nullptr, true, nullptr, true},   // kept: not asked again
        {"Zebra", "256 Definido", nullptr, false, nullptr, true}, // bar codes: never asked
        {"Zebra", "5   8.5x14", nullptr, true,
         "Sorry!||Zebra||Does not support paper type: 5   8.5x14          ", false},
        {"Sumida", "1    8.5x11", nullptr, true,
         "Sorry!||Sumida||Does not support paper type: 1    8.5x11         ", false},
        // A file takes any paper, and a user size needs no printer that knows it.
        {"Sumida", "5   8.5x14", "Courier New", true, nullptr, true, false},
        {"Sumida", "256 Definido", nullptr, true, nullptr, true},
    };
    int asked = 0;
    const char *answer = nullptr;
    labels::PrinterFonts::setDialog([&](const QString &) {
        ++asked;
        return QString::fromLatin1(answer ? answer : "");
    });
    for (const ApplyCase &c : cases) {
        answer = c.typefaceChosen;
        const int askedBefore = asked;
        int result = -1;
        QString family;
        h.start([&]() -> QCoro::Task<> {
            auto &d = data::DynaLbls.rec();
            d.clear();
            d.PAPERNAME = QString::fromLatin1(c.paper);
            d.PRINTERNAME = QString::fromLatin1(c.printer);
            d.PAPERWIDTH = 4;
            d.PAPERHEIGHT = 6;
            d.LABELWIDTH = 2;
            d.LABELHEIGHT = 1;
            // Layout 1 is used where a typeface is to be set, layout 6 where it is not; the first
            // control of the latter must still say Arial after apply.
            labels::LabelLayout layout = labels::labelLayout(c.typeface ? 1 : 6);
            const std::optional<report::LabelSheet> sheet =
                co_await labels::LabelRun::apply(layout, c.typeface, c.toPrinter);
            // Read after apply, which changes the layout in place, and before result is written:
            // once result leaves -1, family is final too.
            family = layout.band().controls().front().font.family;
            result = sheet.has_value();
        });
        if (c.refusal) {
            win::MessageBox *box = h.messageBox();
            ASSERT_TRUE(box) << c.printer;
            EXPECT_EQ(box->message().caption, u"Problem!");
            EXPECT_EQ(box->message().icon, win::Icon::Warning);
            // Compared to the last blank: the paper name appears padded to 20 characters, so the
            // 10 of "5   8.5x14" are followed by 10 blanks and the 11 of "1    8.5x11" by 9.
            EXPECT_EQ(box->message().text, QLatin1String(c.refusal));
            ASSERT_TRUE(h.press(box, win::Button::Ok));
        }
        ASSERT_TRUE(h.waitFor([&] { return result != -1; })) << c.printer << c.paper;
        EXPECT_EQ(result == 1, c.goesOn) << c.printer << " " << c.paper;
        EXPECT_EQ(asked - askedBefore, c.typefaceChosen ? 1 : 0) << c.paper;
        if (c.goesOn) {
            EXPECT_EQ(family, c.typeface ? u"Courier New"_qs : u"Arial"_qs) << c.paper;
        }
    }
    EXPECT_EQ(labels::PrinterFonts::typeface(u"Zebra"_qs), u"Courier New");
}

} // namespace
