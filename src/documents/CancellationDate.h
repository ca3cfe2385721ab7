#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>

namespace documents {

// What a cancellation-date window hands back to its form: the form keeps it until it
// posts the cancellation, so a window on another context never sees it.
struct CancellationChoice
{
    bool confirmed = false;
    int32_t day = 0; // the cancellation date, a day number
};

// The four windows differ in their title and in the files they hold open.
enum class CancellationKind
{
    Purchase,
    PurchaseItem,
    Exit,
    ExitItem,
};

// The window's procedure name ("CancelaCompra", ...).
QString cancellationProcedure(CancellationKind kind);

// Asks the cancellation date on the current context: it may not lie before the last
// posting date; Cancel confirms nothing.
QCoro::Task<CancellationChoice> askCancellationDate(CancellationKind kind);

QCoro::Task<CancellationChoice> CancelaCompra();
QCoro::Task<CancellationChoice> CancelaCompraItem();
QCoro::Task<CancellationChoice> CancelaSaida();
QCoro::Task<CancellationChoice> CancelaSaidaItem();

} // namespace documents
