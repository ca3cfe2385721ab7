/*
 * Copies one data file from an older layout to the current one, in batches behind a progress
 * window. A LayoutCopy does the file work: begin(), then copyBatch() until it is Done or Failed,
 * then install(), or abandon() when any of these failed. Other windows get their turn between
 * batches.
 */
#include "data/conversion/ConversionMessages.h"
#include "data/conversion/ConversionWindow.h"
#include "data/conversion/ConvertibleFile.h"
#include "data/conversion/FileConversion.h"
#include "data/conversion/LayoutCopy.h"

#include "platform/rt/Context.h"
#include "platform/win/Latch.h"
#include "ui/WindowHelperSet.h"

#include <QCoro/QCoroTimer>
#include <chrono>

namespace data {

// A coroutine that keeps the reference to file across its waits, so the caller must keep the
// object alive until it ends. It gives 0 when converted and 1 when not, and leaves 1 or 2 in the
// context's resposta.
QCoro::Task<int> ReorganizaArquivosDC(ConvertibleFile &file, int number, QString name)
{
    rt::Context &context = rt::Context::current();
    const QString procedure = QStringLiteral("ReorganizaArquivosDC");
    ConversionWindow window(name);
    context.pushProcedure(procedure);
    ui::WindowHelperSet helpers(ui::WindowHelperProfile::standardFor(procedure));
    window.show();
    helpers.open(&window, procedure);

    LayoutCopy copy(file.layout(number), number, file.current(), name);
    bool done = copy.begin();
    if (done) {
        window.setTotal(copy.total());
        for (;;) {
            const auto progress = copy.copyBatch();
            // Set before the result is looked at, so the window also shows the count of the last
            // batch.
            window.setCopied(copy.copied());
            if (progress == LayoutCopy::Progress::Failed) {
                done = false;
                break;
            }
            if (progress == LayoutCopy::Progress::Done)
                break;
            // Between batches no transaction is open: let the other windows run.
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            co_await win::returnTo(context); // the files are this context's instances
        }
    }
    if (done)
        done = copy.install();
    // Covers a failure of begin(), of a batch and of install() alike.
    if (!done)
        copy.abandon();
    window.finish();
    helpers.close();
    window.close();

    if (!done) {
        const QString failing = copy.errorFile().trimmed().isEmpty() ? name : copy.errorFile();
        QString detail = conversionErrorDetail(copy.error(), failing);
        co_await showConversionError(std::move(detail));
    }
    // Popped only after the error message, which therefore still runs under this procedure.
    context.popProcedure();
    context.resposta = done ? 1 : 2;
    co_return done ? 0 : 1;
}

} // namespace data
