/*
 * Builds a PDF in memory and writes it to disk only once it is complete. begin opens a QPdfWriter
 * over m_buffer, addPage paints each page through one QPainter kept between pages, and finish
 * closes both, has PdfUpdate::append add the information and bookmarks, and saves the bytes. The
 * calls must come in that order: addPage and finish fail while there is no writer.
 */
#include "platform/report/PdfGenerator.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PdfUpdate.h"

#include <QSaveFile>

namespace report {

PdfGenerator::PdfGenerator(QObject *parent) : ReportGenerator(parent) {}

PdfGenerator::~PdfGenerator()
{
    reset();
}

QString PdfGenerator::fileFilter() const
{
    return QStringLiteral("PDF (*.pdf *.PDF);;Todos (*)");
}

void PdfGenerator::reset()
{
    // Painter, writer and buffer go in this order because each one uses the next.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_pages = 0;
}

bool PdfGenerator::begin(int pageCount)
{
    clearRun();
    reset();
    if (outputFile().isEmpty())
        return fail(QStringLiteral("Nenhum arquivo de saída foi escolhido."));
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(1200);
    m_writer->setTitle(m_info.title);
    m_writer->setCreator(m_info.creator);
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    return true;
}

bool PdfGenerator::addPage(const Page &page)
{
    if (!m_writer)
        return fail(QStringLiteral("A geração do PDF não foi iniciada."));
    // The layout applies to the page started next, so it is set before the painter begins or
    // newPage is called.
    m_writer->setPageLayout(page.setup.pageLayout());
    if (m_pages == 0) {
        // Beginning the painter already opens the first page; calling newPage here too would leave
        // a blank one in front.
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get()))
            return fail(QStringLiteral("Não foi possível iniciar o PDF."));
    } else if (!m_writer->newPage()) {
        return fail(QStringLiteral("Não foi possível iniciar uma nova página do PDF."));
    }
    PageRenderer::paint(*m_painter, page);
    ++m_pages;
    return true;
}

bool PdfGenerator::finish()
{
    if (!m_writer)
        return fail(QStringLiteral("A geração do PDF não foi iniciada."));
    if (m_pages == 0) {
        // A PDF needs a page; an empty report gives an empty one.
        m_painter = std::make_unique<QPainter>(m_writer.get());
    }
    // Ending the painter completes the PDF in the buffer, so the bytes are taken only afterwards.
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    QByteArray pdf = m_buffer.data();
    QStringList titles;
    if (m_info.pagesAsBookmarks)
        for (int i = 1; i <= m_pages; ++i)
            titles << QStringLiteral("Página %1").arg(i);
    const QString parent = m_info.subject.isEmpty() ? m_info.title : m_info.subject;
    if (!PdfUpdate::append(pdf, m_info, parent, titles)) {
        reset();
        return fail(QStringLiteral("Não foi possível completar o PDF."));
    }
    reset();
    // QSaveFile replaces the target only on commit, so a short write leaves an earlier file
    // intact.
    QSaveFile file(outputFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(outputFile(), file.errorString()));
    noteWritten(outputFile());
    return true;
}

} // namespace report
