#pragma once

#include "platform/report/ExportProgressWindow.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/ReportGenerator.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace report {

// Feeds recorded pages to a generator, which writes its file(s).
class PageExporter : public QObject
{
    Q_OBJECT
public:
    // `pages`: 0-based indexes in the order to write; empty writes every page.
    // `progress(written, total)` runs after each page. A page whose file can no
    // longer be read is left out.
    static bool run(const PageRecorder &recorder, const QList<int> &pages,
                    ReportGenerator &generator, const std::function<void(int, int)> &progress = {});

    // The same, a few pages per event-loop turn under the progress window, so the
    // screen stays alive. finished() comes once; the exporter then deletes itself.
    PageExporter(const PageRecorder &recorder, QList<int> pages, ReportGenerator &generator,
                 QWidget *windowParent = nullptr);
    ~PageExporter() override;
    void start();
    ExportProgressWindow *progressWindow() const { return m_window; }

signals:
    void finished(bool ok, const QString &errorText);

private:
    void step();
    void end(bool ok);

    const PageRecorder &m_recorder;
    QList<int> m_pages;
    ReportGenerator &m_generator;
    QPointer<ExportProgressWindow> m_window;
    int m_next = 0;
};

} // namespace report
