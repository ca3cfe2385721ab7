#pragma once

#include "SelectionDeclaration.h"
#include "shell/WindowProcedure.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <vector>

class QCheckBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// The window in which the user enters a report's ranges; OK runs the report (or a
// chain of processes) on the same context.
class SelectionWindow : public WindowProcedure
{
public:
    explicit SelectionWindow(const SelectionDeclaration &declaration);
    ~SelectionWindow() override;

    static constexpr int32_t accessBit = 1; // bit 0: the window
    static constexpr int32_t okBit = 2;     // bit 1: the right named "OK"
    static const QString rightsTemplate;    // "Access|OK" and 30 empty names

protected:
    QCoro::Task<bool> prepare() override;
    void createControls(ProcedureWindow &window) override;
    void refreshControls() override;
    QCoro::Task<> windowShown() override;
    QCoro::Task<bool> queryClose() override;

private:
    struct Control
    {
        QLineEdit *entry = nullptr;
        QPushButton *button = nullptr;
        QCheckBox *check = nullptr;         // in place of the entry
        std::vector<QRadioButton *> radios; // an option box in place of the entry
        QLabel *display = nullptr;
        QString shown;
    };
    // The entry's typed text taken (and looked up); false when refused.
    QCoro::Task<bool> accepted(size_t index);
    QCoro::Task<bool> lookup(size_t index, bool forced);
    QCoro::Task<> lookupButton(size_t index);
    // The focus on the first control after entry `index` that takes input, else OK.
    void focusAfter(size_t index);
    QCoro::Task<> ok();
    QCoro::Task<bool> acceptAll();
    QCoro::Task<> finishOk();
    void refuse(size_t index);
    bool take(size_t index);
    void show(size_t index);
    void showName(size_t index);
    void readName(size_t index);
    void leave();
    void applyOkRight();

    const SelectionDeclaration &m_declaration;
    std::vector<Control> m_controls;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_validating = false;
    bool m_leaving = false;
    bool m_lookingUp = false; // a lookup browse is open over the window
    QWidget *m_focused = nullptr;
    QMetaObject::Connection m_focusWatch;
};

// The whole selection window, on the current context.
QCoro::Task<> runSelection(const SelectionDeclaration &declaration);

} // namespace shell
