#pragma once

#include "platform/report/PdfDocumentInfo.h"
#include "platform/report/ReportGenerator.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace report {

// Writes the pages to one PDF file with the document information and, when asked,
// one bookmark per page ("Página 1", ...) under one parent named by the subject.
class PdfGenerator : public ReportGenerator
{
    Q_OBJECT
public:
    explicit PdfGenerator(QObject *parent = nullptr);
    ~PdfGenerator() override;

    QString displayName() const override { return QStringLiteral("PDF"); }
    QString fileFilter() const override;
    QString defaultSuffix() const override { return QStringLiteral("pdf"); }

    void setDocumentInfo(const PdfDocumentInfo &info) { m_info = info; }
    const PdfDocumentInfo &documentInfo() const { return m_info; }

    bool begin(int pageCount) override;
    bool addPage(const Page &page) override;
    bool finish() override;

private:
    void reset();

    PdfDocumentInfo m_info;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
};

} // namespace report
