#pragma once

#include "documents/CancellationDate.h"

#include "platform/rt/Picture.h"
#include "shell/WindowProcedure.h"

class QLineEdit;

namespace documents {

// The small window that asks a cancellation date: "Data do Cancelamento:" shows today
// whenever it gains the focus; OK accepts a date not before the last posting date.
class CancellationDateWindow : public shell::WindowProcedure
{
public:
    explicit CancellationDateWindow(CancellationKind kind);

    const CancellationChoice &choice() const { return m_choice; }

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;
    QCoro::Task<bool> queryClose() override;

private:
    class DateEntryWatch;
    void showToday();
    QCoro::Task<> ok();
    void leave();

    CancellationKind m_kind;
    CancellationChoice m_choice;
    rt::Picture m_picture;
    QLineEdit *m_date = nullptr;
    bool m_leaving = false;
};

} // namespace documents
