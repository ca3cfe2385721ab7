#pragma once

#include "purchases/StockRoomEntry.h"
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
    void chooseFile();
    void showProgress(const QString &text);

    StockRoomEntry m_stockRoom;
    QLineEdit *m_file = nullptr;
    QLabel *m_progress = nullptr;
};

QCoro::Task<> runImportaNFe();

} // namespace purchases
