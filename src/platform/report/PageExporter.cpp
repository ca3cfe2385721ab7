/*
 * Drives a generator through begin, the pages and finish, either in one blocking call or in steps
 * spread over event-loop turns. Both ways stop at the first refusal by the generator and then do
 * not call finish. The recorder and the generator are held by reference, so they must live until
 * the export ends.
 */
#include "platform/report/PageExporter.h"

#include "platform/report/ExportProgressWindow.h"

#include <QFileInfo>
#include <QTimer>

namespace report {

namespace {
// With three recorded pages an empty list becomes 0, 1, 2.
QList<int> allPages(const PageRecorder &recorder, QList<int> pages)
{
    if (pages.isEmpty())
        for (int i = 0; i < recorder.pageCount(); ++i)
            pages << i;
    return pages;
}
} // namespace

bool PageExporter::run(const PageRecorder &recorder, const QList<int> &pages,
                       ReportGenerator &generator, const std::function<void(int, int)> &progress)
{
    const QList<int> order = allPages(recorder, pages);
    if (!generator.begin(int(order.size())))
        return false;
    int written = 0;
    for (int index : order) {
        if (auto page = recorder.page(index))
            if (!generator.addPage(*page))
                return false;
        // A page that was left out is counted too, so the progress still reaches the total.
        if (progress)
            progress(++written, int(order.size()));
    }
    return generator.finish();
}

PageExporter::PageExporter(const PageRecorder &recorder, QList<int> pages,
                           ReportGenerator &generator, QWidget *windowParent)
    : m_recorder(recorder), m_pages(allPages(recorder, std::move(pages))), m_generator(generator)
{
    m_window = new ExportProgressWindow(QFileInfo(generator.outputFile()).fileName(),
                                        int(m_pages.size()), windowParent);
    m_window->setAttribute(Qt::WA_DeleteOnClose);
}

PageExporter::~PageExporter()
{
    // The window deletes itself when closed, so the guarded pointer may already be null.
    if (m_window)
        m_window->close();
}

void PageExporter::start()
{
    m_window->show();
    // A refusal here emits finished before start returns, so connect to the signal first.
    if (!m_generator.begin(int(m_pages.size()))) {
        end(false);
        return;
    }
    QTimer::singleShot(0, this, &PageExporter::step);
}

void PageExporter::step()
{
    // A handful of pages a turn keeps the window painting without slowing the run.
    for (int n = 0; n < 10 && m_next < m_pages.size(); ++n) {
        if (auto page = m_recorder.page(m_pages[m_next]))
            if (!m_generator.addPage(*page)) {
                end(false);
                return;
            }
        ++m_next;
        if (m_window)
            m_window->setPage(m_next);
    }
    if (m_next < m_pages.size()) {
        QTimer::singleShot(0, this, &PageExporter::step);
        return;
    }
    end(m_generator.finish());
}

void PageExporter::end(bool ok)
{
    if (m_window)
        m_window->close();
    emit finished(ok, ok ? QString() : m_generator.errorText());
    // Deletion waits for the event loop, because slots and the calling step may still be using
    // this object.
    deleteLater();
}

} // namespace report
