#pragma once

#include "shell/browse/StandardBrowse.h"

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace purchases {

// "Pesquisa Nf-e Importada": the NF-e files listed for the batch import (XMLCAD), edited
// in the list itself. A click on a "Importar ?" box switches XML:ENVIADO at once; the
// buttons list a folder, import the ticked entries (showing how long it took) and show
// a file's XML structure, each called by name.
class PesquisaNfeImportada : public shell::StandardBrowse
{
public:
    PesquisaNfeImportada();

    // The clock the import is timed with (hundredths of a second since midnight).
    static void setClock(std::function<int32_t()> clock);

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<> auditKey(int keyCode) override;

private:
    QCoro::Task<> callByName(QString name);
    QCoro::Task<> selectFolder();
    QCoro::Task<> import();
    QCoro::Task<> structure();
    QCoro::Task<> boxClicked(int column);
    void fullRefresh();

    QLabel *m_demora = nullptr;
};

QCoro::Task<> runPesquisaNfeImportada();

} // namespace purchases
