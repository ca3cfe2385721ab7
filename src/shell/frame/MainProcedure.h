/*
 * Declares the object that carries one run of the frame, from login to logout. run() is the single
 * entry and calls the private steps in order; the members hold what those steps pass on and what
 * closeRoutine must give back.
 */
#pragma once

#include "ui/MenuStyleClass.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QSystemTrayIcon;

namespace files {
class DataFile;
}

namespace ui {
class WindowHelperSet;
}

namespace win {
class ProcedureScope;
}

namespace shell {

class MainFrame;

// One run of Main; see Main.h.
class MainProcedure
{
public:
    // Numbers posted to the frame and handled in posted().
    static constexpr int restyleEvent = 1025;
    static constexpr int loginChangedEvent = 1026;
    static constexpr int quickAccessEvent = 1357;
    static constexpr int showEvent = 1625;
    static constexpr int hideEvent = 1626;

    explicit MainProcedure(win::ProcedureScope &scope);
    ~MainProcedure();

    QCoro::Task<> run();

private:
    QCoro::Task<bool> logIn();
    QCoro::Task<bool> openFiles();
    void buildFrame();
    void openFrame();
    QCoro::Task<> opened();
    QCoro::Task<> dispatch(QAction *action);
    QCoro::Task<> changeLogin();
    QCoro::Task<> closingSteps();
    void closeRoutine();
    void posted(int event);
    void readRights();
    void applyRights();
    void saveAndApplyStyle(const QString &name);
    void startByName(const QString &name);
    void arrangeIcons();

    // Not owned; must outlive this object.
    win::ProcedureScope &m_scope;
    int32_t m_handle = 0; // the login handle's copy, for the user's name
    // Last word read successfully; bit 0 lets the frame open.
    int32_t m_rights = 0;
    QString m_styleName;
    ui::MenuStyleClass m_menuStyle;
    // Only files actually taken, in order.
    std::vector<files::DataFile *> m_taken;
    std::unique_ptr<MainFrame> m_frame;
    // Declared after m_frame, so destroyed before it.
    std::unique_ptr<ui::WindowHelperSet> m_helpers;
    // Child of the frame, null outside openFrame to closeRoutine.
    QSystemTrayIcon *m_tray = nullptr;
    QLabel *m_zone1 = nullptr;
    QLabel *m_zone2 = nullptr;
};

} // namespace shell
