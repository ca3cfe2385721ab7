/*
 * Hands out references to the four style values of the next message, two from a slot of the
 * current context and two from one process-wide struct, so callers read and write them in place.
 */
#include "shell/NeatMessageOptions.h"

#include "platform/rt/Context.h"

namespace shell {

namespace {

struct PerContext
{
    QString align;
    int32_t fontStyle = 0;
};

struct Shared
{
    uint8_t useColor = 0;
    int32_t color = 0;
};

Shared &shared()
{
    static Shared s;
    return s;
}

} // namespace

QString &NeatMessageOptions::align()
{
    return rt::Context::current().slot<PerContext>().align;
}

int32_t &NeatMessageOptions::fontStyle()
{
    return rt::Context::current().slot<PerContext>().fontStyle;
}

uint8_t &NeatMessageOptions::useColor()
{
    return shared().useColor;
}

int32_t &NeatMessageOptions::color()
{
    return shared().color;
}

// All four values are set, so nothing of an earlier style is left over.
void NeatMessageOptions::emphasise(int32_t background, const QString &alignment)
{
    align() = alignment;
    fontStyle() = 700;
    useColor() = 1;
    color() = background;
}

void NeatMessageOptions::clear()
{
    align().clear();
    fontStyle() = 0;
    useColor() = 0;
    color() = 0;
}

} // namespace shell
