#pragma once

#include <QIcon>

namespace ui {

// The preview's icons, drawn here so the window needs no icon files.
struct PreviewIcons
{
    static QIcon mark();   // the page is printed
    static QIcon unmark(); // the page is left out
    static QIcon print();
    static QIcon printOne();
    static QIcon search();
};

} // namespace ui
