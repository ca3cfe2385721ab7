#pragma once

#include "platform/win/Window.h"

class QLabel;

namespace shell {

// The small window the popup help shows while it writes a stored layout.
class PopupHelpMessage : public win::Window
{
    Q_OBJECT

public:
    PopupHelpMessage(const QString &name, const QString &text);
    void setText(const QString &text);

private:
    QLabel *m_text;
};

} // namespace shell
