/*
 * Builds the common shape of the settings windows in two steps: panel() hands out the inner layout
 * for a window's own controls, and buttons() then appends its row to the outer layout that panel()
 * returned.
 */
#include "shell/SettingsWindowLayout.h"

#include "shell/ProcedureWindow.h"
#include "shell/WindowProcedure.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

QVBoxLayout *SettingsWindowLayout::panel(ProcedureWindow &window, QVBoxLayout *&inner)
{
    // Constructed on the window, the layout installs itself there, so a window can go through
    // panel() just once.
    auto *layout = new QVBoxLayout(&window);
    auto *frame = new QFrame(&window);
    frame->setObjectName(QStringLiteral("?Panel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    inner = new QVBoxLayout(frame);
    layout->addWidget(frame);
    return layout;
}

QPushButton *SettingsWindowLayout::buttons(ProcedureWindow &window, QVBoxLayout *layout,
                                           const ButtonText &ok, const ButtonText &cancelText,
                                           QPushButton *&cancel)
{
    auto *okButton = new QPushButton(&window);
    okButton->setObjectName(QStringLiteral("?OkButton"));
    WindowProcedure::setButton(okButton, ok.text, ok.tip, ok.icon);
    okButton->setDefault(true);
    cancel = new QPushButton(&window);
    cancel->setObjectName(QStringLiteral("?Cancel"));
    WindowProcedure::setButton(cancel, cancelText.text, cancelText.tip, cancelText.icon);
    // The row has no parent until addLayout() hands it to `layout`, which then owns it.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(okButton);
    row->addWidget(cancel);
    layout->addLayout(row);
    return okButton;
}

} // namespace shell
