#pragma once

#include "purchases/StockRoomEntry.h"
#include "shell/WindowProcedure.h"

#include <QCoro/QCoroTask>
#include <QString>

class QLabel;
class QLineEdit;

namespace purchases {

// GLO:CaminhoArquivo: the folder of the NF-e files, as the listing window last left it.
inline QString caminhoArquivo;

// "Seleção da Pasta dos arquivos XML": the stock room and the folder of the NF-e files;
// "&Sim" adds the folder's new files to the list XMLCAD. GLO:Resposta stays 2.
class ImportaNFeLote : public shell::WindowProcedure
{
public:
    ImportaNFeLote();

protected:
    void createControls(shell::ProcedureWindow &window) override;
    void opened() override;

private:
    QCoro::Task<> list();
    void chooseFolder();

    StockRoomEntry m_stockRoom;
    QLineEdit *m_folder = nullptr;
    QLabel *m_wait = nullptr;
};

QCoro::Task<> runImportaNFeLote();

} // namespace purchases
