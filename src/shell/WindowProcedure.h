#pragma once

#include "ui/WindowHelperProfile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <vector>

class QAbstractButton;
class QWidget;

namespace files {
class DataFile;
}

namespace ui {
class WindowHelperSet;
}

namespace shell {

class ProcedureWindow;

enum class ProcedureKind
{
    Simple, // fields and buttons
    Browse, // names begin with "Pesquisa"
    Form,   // names begin with "Cadastra"
};

// The skeleton every window procedure opens and closes through. A window is a subclass
// that declares itself in its constructor (files, access name, helper profile), builds
// its controls in createControls() and acts in the hooks; run() does the rest in the
// fixed order:
//
//   opening: helpers, window, BIND scope, request taken (GLO:Solicitacao and
//   GLO:Resposta cleared), access check (guarded procedures: refused, nothing opens
//   and the answer is 2), files taken and bound, prepare(), window opened, name added
//   to FRGLO:ProcedureQueue, entry history, help tips, Enter as Tab, styling, helpers
//   (font, decoration, focus, placement), audit keys, monitor placement, Ctrl+F8,
//   opened(); then windowOpened() after the first refresh.
//
//   closing, once the window is closed: files released, help tips released,
//   closing(), placement saved, queue entry removed, GLO:Resposta = response (2 when
//   0), BIND scope closed, helpers released.
class WindowProcedure
{
public:
    explicit WindowProcedure(QString name, ProcedureKind kind = ProcedureKind::Simple);
    virtual ~WindowProcedure();
    WindowProcedure(const WindowProcedure &) = delete;
    WindowProcedure &operator=(const WindowProcedure &) = delete;

    // Declarations, made before run().
    // A guarded procedure: its rights word on accessName is asked before anything
    // opens; Ctrl+F8 declares accessName with the template ("Access|…").
    void setGuard(const QString &accessName, const QString &rightsTemplate);
    // A data file the procedure uses: taken with the checked opening, its record bound
    // by name for filters, released at close.
    void addFile(files::DataFile &file);
    void setHelperProfile(const ui::WindowHelperProfile &profile); // standardFor(name) by default
    // Enter acts as Tab even when GLO:EnterTab is 0.
    void setEnterAlwaysTab(bool on);
    // Entries remembered by the entry history (forms and the program setup).
    void setAutoEntry(bool on);
    // A user's close asks queryClose() first (forms with a close check).
    void setCloseCheck(bool on);
    // Not added to FRGLO:ProcedureQueue (the message window).
    void setInQueue(bool on);
    // A window of its own, never an MDI child of the frame (login, messages).
    void setTopLevel(bool on);

    // The whole procedure, on the current context.
    QCoro::Task<> run();

    const QString &name() const { return m_name; }
    ProcedureKind kind() const { return m_kind; }
    const QString &accessName() const { return m_accessName; }
    bool isGuarded() const { return !m_accessName.isEmpty(); }
    int request() const { return m_request; } // GLO:Solicitacao as the procedure found it
    int response() const { return m_response; }
    void setResponse(int response) { m_response = response; } // 1 completed, 2 cancelled
    const std::vector<files::DataFile *> &files() const { return m_files; }

    ProcedureWindow *window() const { return m_window.get(); } // from createControls() on
    ui::WindowHelperSet *helpers() const { return m_helpers.get(); }
    bool windowOpened() const { return m_windowOpened; }
    bool filesOpened() const { return m_filesOpened; }

    // Ends the event loop as the user's close does (the close check applies).
    void close();
    // Marks the window for a refresh and refreshes (nothing while accept-all runs).
    void refresh();
    bool refreshNeeded() const { return m_refreshNeeded; }
    void setAcceptAllRunning(bool running) { m_acceptAll = running; }

    // A button's text, tip and icon (a file of the icon folder, such as "ok.ico").
    static void setButton(QAbstractButton *button, const QString &text, const QString &tip = {},
                          const QString &icon = {});

protected:
    // The window to build into; a procedure with keys or events of its own returns
    // a subclass.
    virtual std::unique_ptr<ProcedureWindow> createWindow();
    // Builds the controls into window() (step "window prepared").
    virtual void createControls(ProcedureWindow &window) = 0;
    // After the files are taken and bound, before the window opens (forms: the steps
    // of their request). false ends the procedure without a window; the answer stays.
    virtual QCoro::Task<bool> prepare();
    // After the opening steps, before the event loop (titles, toolbar states).
    virtual void opened();
    // The window-opened event, after the first refresh and the focus on the first control.
    virtual QCoro::Task<> windowShown();
    // The window gained the focus (before its refresh): rights are asked again.
    virtual void gainedFocus();
    // Refresh: browses bring their list up to date, every window redisplays its controls.
    virtual void refreshControls();
    // Events posted to the window other than the refresh 1023 (toolbar buttons …).
    virtual QCoro::Task<> posted(int event);
    // With setCloseCheck: a user's close (the title bar's close, close()); false keeps
    // the window open. Not asked when the whole context or program is closing.
    virtual QCoro::Task<bool> queryClose();
    // Ctrl+Shift+R (850) or Ctrl+Shift+A (833): the audit trail's handler (AuditKeys)
    // unless the window gives the keys a meaning of its own.
    virtual QCoro::Task<> auditKey(int keyCode);
    // Closing, before the files are released: a form takes out the numbered record
    // of an insert that did not complete.
    virtual void releasing();
    // Closing step 3, while the window still exists: browses and forms store list
    // formats and tabs.
    virtual void closing();
    // Whether Enter is alerted (GLO:EnterTab or setEnterAlwaysTab).
    bool enterIsTab() const;

private:
    friend class ProcedureWindow;
    struct Running;
    QCoro::Task<bool> open(Running &running);
    void closeSteps(Running &running);
    void handlePosted(int event);
    void focusGained();
    void focusFirstControl();
    QCoro::Task<> userClose();
    QCoro::Task<> shown();

    QString m_name;
    ProcedureKind m_kind;
    QString m_accessName;
    QString m_rightsTemplate;
    std::vector<files::DataFile *> m_files;
    std::vector<files::DataFile *> m_taken;
    ui::WindowHelperProfile m_profile;
    bool m_enterAlwaysTab = false;
    bool m_autoEntry = false;
    bool m_inQueue = true;
    bool m_topLevel = false;
    int m_request = 0;
    int m_response = 2;
    bool m_windowOpened = false;
    bool m_filesOpened = false;
    bool m_refreshNeeded = false;
    bool m_firstRefreshDone = false;
    bool m_acceptAll = false;
    bool m_closeCheck = false;
    bool m_closeAllowed = false;
    std::unique_ptr<ui::WindowHelperSet> m_helpers;
    std::unique_ptr<ProcedureWindow> m_window;
};

} // namespace shell
