#pragma once

#include "documents/CancellationDate.h"

#include "platform/rt/Picture.h"
#include "shell/WindowProcedure.h"

class QLineEdit;

namespace documents {

// The small window that asks a cancellation date: "Data do Cancelamento:" shows today
// whenever it is entered (EntryEntering); OK accepts a date not before the last posting date.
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
    void showToday();
    // The typed date as the day it names; refused (false) when it reads as no date.
    bool take();
    QCoro::Task<> ok();
    void leave();

    CancellationKind m_kind;
    CancellationChoice m_choice;
    rt::Picture m_picture;
    QLineEdit *m_date = nullptr;
    int32_t m_day = 0; // the date the entry last showed or took
    bool m_leaving = false;
};

} // namespace documents
