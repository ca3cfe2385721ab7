/*
 * Checks the procedure that switches the screen resolution, with a fake display in place of the
 * real one. install() puts a FakeDisplay behind DisplayModes and keeps a reference to it, so a
 * test can read which modes were applied. call() runs the procedure to its end, while startCall()
 * leaves it pending so that the test can answer the box it shows. In these tests kind 1 asks about
 * the display, kind 2 switches and kind 3 switches back.
 */
#include "ShellFixture.h"

#include "shell/AjustaResolucaoVideo.h"
#include "shell/DisplayModes.h"

#include <QLabel>

namespace {

using shell::DisplayModes;
using Mode = DisplayModes::Mode;

// A display driver that lists given modes and records the switches.
class FakeDisplay : public DisplayModes
{
public:
    FakeDisplay(Mode current, std::vector<Mode> modes, int testResult)
        : m_current(current), m_modes(std::move(modes)), m_test(testResult)
    {}
    Mode current() const override { return m_current; }
    std::optional<Mode> mode(int n) const override
    {
        // Past the last entry the answer is nullopt, which ends a caller's walk through the modes.
        return n < int(m_modes.size()) ? std::optional<Mode>(m_modes[n]) : std::nullopt;
    }
    // One result for whatever mode is asked about; a test chooses it through install().
    int test(const Mode &) const override { return m_test; }
    bool apply(const Mode &mode) override
    {
        m_current = mode;
        // The order is kept, so a test can tell a switch from the switch back.
        switches.push_back(mode);
        return true;
    }
    std::vector<Mode> switches;

private:
    Mode m_current;
    std::vector<Mode> m_modes;
    int m_test;
};

const Mode vga{640, 480, 16}, svga{800, 600, 16}, svga32{800, 600, 32}, xga{1024, 768, 16};

class AjustaResolucaoVideoTest : public ShellFixture
{
protected:
    FakeDisplay &install(Mode current, std::vector<Mode> modes, int testResult = 0)
    {
        auto display = std::make_unique<FakeDisplay>(current, std::move(modes), testResult);
        // Taken before the move: the instance then owns the display, and the reference holds until
        // the next install() or TearDown().
        FakeDisplay &ref = *display;
        DisplayModes::setInstance(std::move(display));
        return ref;
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        DisplayModes::setInstance(nullptr);
    }
    // Runs one call on a context of its own, as the login window and the frame do.
    std::optional<int> call(uint8_t kind, uint8_t ask)
    {
        // Shared with the coroutine, which can still write its result after a wait that timed out
        // has returned.
        auto result = std::make_shared<std::optional<int>>();
        h.start([result, kind, ask]() -> QCoro::Task<> {
            *result = co_await shell::AjustaResolucaoVideo(kind, ask);
        });
        return h.waitFor([&] { return result->has_value(); }) ? *result : std::nullopt;
    }
    void startCall(uint8_t kind, uint8_t ask)
    {
        // A new result for each call, so that the answer of an earlier one is not taken for this
        // one's.
        pending = std::make_shared<std::optional<int>>();
        h.start([p = pending, kind, ask]() -> QCoro::Task<> {
            *p = co_await shell::AjustaResolucaoVideo(kind, ask);
        });
    }
    QString shownText()
    {
        win::MessageBox *box = h.messageBox();
        return box ? box->findChild<QLabel *>(u"Text"_qs)->text() : QString();
    }

    std::shared_ptr<std::optional<int>> pending;
};

TEST_F(AjustaResolucaoVideoTest, KindOneTellsWhetherTheDisplayIs640By480)
{
    install(xga, {vga, svga, xga});
    EXPECT_EQ(call(1, 0), 0);
    install(vga, {vga, svga, xga});
    EXPECT_EQ(call(1, 0), 1);
    // A kind other than 1 to 3 answers 0 even on a 640 by 480 display.
    EXPECT_EQ(call(9, 0), 0);
}

TEST_F(AjustaResolucaoVideoTest, KindTwoSwitchesAfterYesAndKindThreeSwitchesBack)
{
    // svga32 is listed before svga, so taking the first 800 by 600 mode would pick the wrong
    // depth; the 16 bits of vga lead to svga.
    FakeDisplay &display = install(vga, {vga, svga32, svga, xga});
    startCall(2, 1);
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), u"Modifica Resolução do Vídeo"_qs);
    ASSERT_TRUE(h.answer(win::Button::Yes));
    ASSERT_TRUE(h.waitFor([&] { return pending->has_value(); }));
    EXPECT_EQ(**pending, 1);
    EXPECT_EQ(display.switches, std::vector<Mode>{svga}); // the same depth
    EXPECT_EQ(call(3, 0), 1);
    EXPECT_EQ(display.switches, (std::vector<Mode>{svga, vga}));
}

TEST_F(AjustaResolucaoVideoTest, NoAnswerChangesNothing)
{
    FakeDisplay &display = install(vga, {vga, svga});
    startCall(2, 1);
    ASSERT_TRUE(h.answer(win::Button::No));
    ASSERT_TRUE(h.waitFor([&] { return pending->has_value(); }));
    EXPECT_EQ(**pending, 0);
    EXPECT_TRUE(display.switches.empty());
}

TEST_F(AjustaResolucaoVideoTest, WithoutAFittingModeOrWhenRefusedNothingSwitches)
{
    const struct
    {
        // The first case has no 800 by 600 mode at 16 bits. In the other two the mode fits but
        // test() does not give 0.
        std::vector<Mode> modes;
        int test;
        const char *message; // nullptr: none shown
    } cases[] = {
        {{vga, svga32}, 0, nullptr},
        {{vga, svga}, 1, "Isso pode fazer o seu micro reiniciar"},
        {{vga, svga}, -2, "Isso parece ser bem apropriado"},
    };
    for (const auto &c : cases) {
        FakeDisplay &display = install(vga, c.modes, c.test);
        startCall(2, 0); // without asking
        if (c.message) {
            EXPECT_EQ(shownText(), QString::fromUtf8(c.message));
            ASSERT_TRUE(h.answer(win::Button::Ok));
        }
        ASSERT_TRUE(h.waitFor([&] { return pending->has_value(); }));
        EXPECT_EQ(**pending, 1);
        EXPECT_TRUE(display.switches.empty());
        EXPECT_EQ(call(3, 0), 1);
        EXPECT_EQ(display.current(), vga); // at most set again to what it was
    }
}

} // namespace
