#pragma once

#include "platform/win/Window.h"

namespace shell {

class WindowProcedure;

// The window of a standard procedure: the events every window handles alike (Enter as
// Tab, rejected input, help tips on a right click, refresh on focus gain and after a
// resize, the close check) before the procedure's own controls see them.
class ProcedureWindow : public win::Window
{
    Q_OBJECT

public:
    // The refresh event a resize posts to the window's own context.
    static constexpr int refreshEvent = 1023;

    explicit ProcedureWindow(WindowProcedure &procedure, QWidget *parent = nullptr);
    ~ProcedureWindow() override;

    WindowProcedure &procedure() const { return m_procedure; }
    bool isClosing() const override { return m_closeAsked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class WindowProcedure;
    bool ownsControl(QObject *object) const;
    void watchRejectedInput();

    WindowProcedure &m_procedure;
    bool m_wasActive = false;
    bool m_closeAsked = false;
};

} // namespace shell
