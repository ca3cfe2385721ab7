#pragma once

#include "shell/WindowProcedure.h"

class QLabel;
class QLineEdit;
class QTextBrowser;
class QUrl;

namespace shell {

// The about page: written anew into the current folder at every opening, with the
// running version, and shown in a small browser with its own history.
class SobreOSistema : public WindowProcedure
{
public:
    static constexpr const char *pageFile = "sobreosistema.html";

    SobreOSistema();

    static QString pageText(const QString &version);
    static QString pagePath(); // in the current folder

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    QCoro::Task<> windowShown() override;

private:
    void go();
    void open(const QUrl &address);
    void pageShown();

    QLineEdit *m_url = nullptr;
    QTextBrowser *m_browser = nullptr;
    QLabel *m_loading = nullptr;
    QLabel *m_status = nullptr;
};

QCoro::Task<> runSobreOSistema();

} // namespace shell
