/*
 * Answers display queries from the primary screen through a replaceable single instance, created
 * on demand and accepting only the mode already in use.
 */
#include "shell/DisplayModes.h"

#include <QGuiApplication>
#include <QScreen>

namespace shell {

namespace {

class ScreenModes : public DisplayModes
{
public:
    Mode current() const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return {};
        // Qt's size is in logical pixels: 1280 x 720 at a ratio of 1.5 gives 1920 x 1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        return {size.width(), size.height(), screen->depth()};
    }
    std::optional<Mode> mode(int number) const override
    {
        if (number == 0)
            return current();
        return std::nullopt;
    }
    int test(const Mode &mode) const override { return mode == current() ? 0 : -2; }
    bool apply(const Mode &mode) override { return mode == current(); }
};

std::unique_ptr<DisplayModes> &stored()
{
    static std::unique_ptr<DisplayModes> d;
    return d;
}

} // namespace

DisplayModes &DisplayModes::instance()
{
    if (!stored())
        stored() = std::make_unique<ScreenModes>();
    return *stored();
}

void DisplayModes::setInstance(std::unique_ptr<DisplayModes> display)
{
    // The previous object is destroyed here, so references from instance() must not be kept across
    // this call.
    stored() = std::move(display);
}

} // namespace shell
