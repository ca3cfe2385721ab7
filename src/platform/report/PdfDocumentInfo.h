#pragma once

#include <QString>

namespace report {

// Document information of a PDF report file.
struct PdfDocumentInfo
{
    QString title = QStringLiteral("Gerador de Relatórios Trevolandime");
    QString subject; // the report's document name ("ListagemClienteCompleta")
    QString creator = QStringLiteral("estoque"); // the application
    QString producer;                            // the program: the report's document name
    QString author;
    QString keywords;
    bool pagesAsBookmarks = true;
};

} // namespace report
