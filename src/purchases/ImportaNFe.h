#pragma once

#include "shell/WindowProcedure.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;
class QPushButton;

namespace purchases {

// The window "Importa NF-e": a stock room and one NF-e XML file, imported as a purchase.
class ImportaNFe : public shell::WindowProcedure
{
public:
    ImportaNFe();

protected:
    void createControls(shell::ProcedureWindow &window) override;
    void opened() override;

private:
    QCoro::Task<> importFile();
    QCoro::Task<bool> acceptStockRoom();
    QCoro::Task<> stockRoomEntered();
    QCoro::Task<> lookupStockRoom();
    void chooseFile();
    void showStockRoomName();
    void showProgress(const QString &text);

    QLineEdit *m_stockRoom = nullptr;
    QLabel *m_stockRoomName = nullptr;
    QLineEdit *m_file = nullptr;
    QLabel *m_progress = nullptr;
    bool m_lookingUp = false;
};

QCoro::Task<> runImportaNFe();

} // namespace purchases
