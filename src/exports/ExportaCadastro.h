#pragma once

#include "exports/ExportFieldLists.h"
#include "exports/ExportTables.h"

#include "shell/WindowProcedure.h"

#include <QCoro/QCoroTask>

class QCheckBox;
class QLabel;

namespace exports {

class ExportFieldListModel;
class ExportFieldListView;

// "Selecione Campos a Exportar": the fields of one master file to write to a CSV file,
// their order, their pictures and the header option; OK runs the export and the window
// closes whatever it ended in. The seven exports differ only in their table.
class ExportaCadastro : public shell::WindowProcedure
{
public:
    explicit ExportaCadastro(const ExportTable &table);
    ~ExportaCadastro() override;

    const ExportFieldLists &lists() const { return m_lists; }

    // The list formats' INI keys and designed formats.
    QString formatKey(bool exportList) const;
    static QString designedFormat(bool exportList);

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    void opened() override;
    void refreshControls() override;
    void closing() override;

private:
    void takeHighlights();
    void showLists(ExportFieldLists::Focus focus);
    void gesture(bool exportList, ListGesture gesture);
    QCoro::Task<> alteraFormato();
    QCoro::Task<> confirm();
    QCoro::Task<> showHelp();
    void loadFormats();
    void storeFormats();

    const ExportTable &m_table;
    ExportFieldLists m_lists;
    ExportFieldListView *m_allView = nullptr;
    ExportFieldListView *m_exportView = nullptr;
    ExportFieldListModel *m_allModel = nullptr;
    ExportFieldListModel *m_exportModel = nullptr;
    QLabel *m_format = nullptr;
    QCheckBox *m_header = nullptr;
    bool m_running = false;
};

// The seven procedures of the menu "&4-Exporta Cadastros", registered by name.
void registerExportProcedures();

} // namespace exports
