#pragma once

#include "epi/DeliveryStock.h"

#include "documents/MovementForm.h"

#include <QPoint>
#include <array>
#include <optional>

class QPushButton;

namespace epi {

class DeliveryForm;

// What the declaration's rules and postings share with the window.
struct DeliveryFormParts
{
    DeliveryFormParts();
    DeliveryForm *form = nullptr;
    documents::MovementFormDeclaration declaration;
};

// "MOVIMENTO de EPI": one protective-equipment delivery. Storing it takes its quantity
// from the product found by its CA in the working stock room, a cancellation (F12)
// gives it back, a delete gives nothing back. Six buttons move through every delivery.
class DeliveryForm : private DeliveryFormParts, public documents::MovementForm
{
public:
    // The controls, in the declared order.
    enum Control
    {
        DepartmentControl,
        DepartmentNameControl,
        ConsumerControl,
        ConsumerNameControl,
        DeliveryDateControl,
        CaControl,
        ProductNameControl,
        QuantityControl,
        ValidityControl,
        CaValidityControl,
        NextExchangeControl,
        StockControl,
    };
    // The record moves, in the order of their buttons.
    enum Move
    {
        First,
        PreviousPage,
        Previous,
        Next,
        NextPage,
        Last,
    };
    static constexpr int pageMoves = 10;

    DeliveryForm();

    QPushButton *moveButton(Move move) const { return m_moves[size_t(move)]; }
    QCoro::Task<> move(Move move);

    // The declaration's rules and postings.
    void formOpened(win::FormPanel &panel);
    void readProduct();
    void quantityEntered();
    QCoro::Task<bool> quantityAccepted();
    QCoro::Task<bool> caAccepted();
    QCoro::Task<bool> dateAccepted();
    void consumerChosen();
    QCoro::Task<documents::CancellationChoice> askCancellation();
    QCoro::Task<int> postNew();
    QCoro::Task<int> postChange();
    QCoro::Task<int> postCancellation();

    // Where the window stood last in this run (none before the first form).
    static std::optional<QPoint> &keptPosition();

protected:
    void createControls(shell::ProcedureWindow &window) override;
    void opened() override;

private:
    void readRelated();
    void setFieldsEnabled(bool enabled);
    void showStock();
    // The product's stock as the posting of the form's delivery leaves it.
    rt::Decimal stockLeft(const rt::Decimal &withDelivery) const;
    std::optional<bool> leavesNegative(const rt::Decimal &withDelivery, qint64 quantity) const;
    void buildMoveButtons(shell::ProcedureWindow &window);
    void setMoveButtons(std::optional<Move> reached);
    QCoro::Task<int> postDelivery(bool isNew);
    bool storesStock(std::optional<rt::Decimal> stock);
    bool readMove(Move move);
    QWidget *positioned() const;

    DeliveryStock m_stock;
    qint64 m_storedQuantity = 0;
    std::optional<qint64> m_shownFor; // the quantity the shown stock was computed for
    std::array<QPushButton *, 6> m_moves{};
};

// The procedure: requests 1 (insert), 2 (change) and 3 (delete) on the browse's context.
QCoro::Task<> CadastraMovimentoEPI();

} // namespace epi
