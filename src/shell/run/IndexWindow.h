#pragma once

#include "platform/win/Window.h"

namespace shell::run {

// "Aviso" while a run-time index is built.
class IndexWindow : public win::Window
{
    Q_OBJECT
public:
    IndexWindow();
};

} // namespace shell::run
