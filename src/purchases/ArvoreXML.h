#pragma once

#include "platform/win/browse/BrowseDeclaration.h"
#include "shell/WindowProcedure.h"

#include <QCoro/QCoroTask>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;

namespace purchases {

// "Estrutura XML": a file's elements, and on request their attributes, as a tree with
// each node's own text. Reads the file as the NF-e reader does (an untrusted file).
class ArvoreXML : public shell::WindowProcedure
{
public:
    ArvoreXML();

    QTreeWidget *tree() const { return m_tree; }

protected:
    void createControls(shell::ProcedureWindow &window) override;
    void opened() override;
    void closing() override;

private:
    QCoro::Task<> lookupFile();
    QCoro::Task<> load();

    win::BrowseDeclaration m_format; // the tree list's INI keys
    QLineEdit *m_file = nullptr;
    QCheckBox *m_attributes = nullptr;
    QLabel *m_info = nullptr;
    QTabWidget *m_sheet = nullptr;
    QTreeWidget *m_tree = nullptr;
};

QCoro::Task<> runArvoreXML();

} // namespace purchases
