/*
 * Runs one save as a coroutine: ask for the file's properties, export the pages, then report the
 * outcome in a message box. Each stage ends in a signal, which opens a latch the coroutine waits
 * on, and the result travels beside the latch in shared storage.
 */
#include "ui/preview/ReportExport.h"

#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/ReportGenerator.h"
#include "platform/win/Latch.h"
#include "platform/win/Message.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace ui {

QString reportSavedText(const QString &file)
{
    return QStringLiteral("Relatório gravado em %1")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

QCoro::Task<bool> saveReport(const report::PageRecorder &recorder, QList<int> pages,
                             report::ReportGenerator &generator, QWidget *parent, QString title)
{
    const QPointer<QWidget> owner(parent);
    // Shared with the lambda, so the latch and the flag stay alive for as long as either side
    // holds them.
    auto answered = std::make_shared<win::Latch>();
    auto ready = std::make_shared<bool>(false);
    // Connected before asking, so an answer given during askProperties() is not missed. Single
    // shot, so a later save with the same generator does not reach this latch.
    QObject::connect(
        &generator, &report::ReportGenerator::propertiesAnswered, &generator,
        [answered, ready](bool r) {
            *ready = r;
            answered->open();
        },
        Qt::SingleShotConnection);
    generator.askProperties(parent);
    co_await answered->wait();
    // owner turns null if the parent was destroyed during the wait; a parent that was null from
    // the start is allowed.
    if (!*ready || (parent && !owner))
        co_return false;

    auto exported = std::make_shared<win::Latch>();
    auto error = std::make_shared<QString>();
    auto *exporter = new report::PageExporter(recorder, std::move(pages), generator, owner);
    QObject::connect(exporter, &report::PageExporter::finished, exporter,
                     [exported, error](bool ok, const QString &text) {
                         // An empty error means success further down, so a failure without text
                         // must get one here.
                         if (!ok)
                             *error = text.isEmpty() ? QStringLiteral("Erro ao exportar.") : text;
                         exported->open();
                     });
    exporter->start();
    co_await exported->wait();
    if (title.isEmpty())
        title = generator.displayName();
    if (!error->isEmpty()) {
        co_await win::message(*error, generator.displayName(), win::Icon::Warning);
        co_return false;
    }
    // The file the clerk named (an HTML report also writes its pages and pictures
    // beside it).
    co_await win::message(reportSavedText(generator.outputFile()), title, win::Icon::Information);
    co_return true;
}

} // namespace ui
