/*
 * Finds out which layout a data file on disk has by opening it as the newest one and then as each
 * older one in turn. The newest needs no work; an older one that opens exclusively goes to
 * ReorganizaArquivosDC. ConvertFileLayout is the entry by label, RunFileConversion the one for a
 * file already looked up. Both give 0 when the caller may go on and 1 when the conversion stopped.
 */
#include "data/conversion/ConversionMessages.h"
#include "data/conversion/ConvertibleFile.h"
#include "data/conversion/FileConversion.h"
#include "platform/rt/CoroutineFrameWarning.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"
#include "platform/win/Latch.h"

#include <QCoro/QCoroTimer>
#include <chrono>

TREV_COROUTINE_FRAMES_BEGIN

namespace data {

namespace {

// What the refused opens have said so far. Missing follows a file or path not found, a layout
// mismatch sets None again, and a call for a key rebuild leaves the earlier value standing.
enum class Probe
{
    None,
    Missing
};

// Conversions share the older layouts' declarations: one at a time.
bool converting = false;

// Clears the flag on every way out of the coroutine, exceptions included. The flag does not count
// holders, so a slot may be made only once converting has been seen false.
class ConversionSlot
{
public:
    ConversionSlot() { converting = true; }
    ~ConversionSlot() { converting = false; }
};

// Needs the file exclusively, so it closes the caller's shared open first, and it returns with the
// file still open. FULLBUILD is put back as it was: the first three characters tell "On" from
// "Off", and any answer other than On is restored as Off.
void rebuildKeys(files::DataFile &layout)
{
    layout.close();
    layout.open(files::ReadWriteExclusive);
    const QString saved = layout.send(QStringLiteral("FULLBUILD")).left(3);
    layout.send(QStringLiteral("FULLBUILD=On"));
    layout.buildKeys();
    layout.send(saved.trimmed().toUpper() == QStringLiteral("ON")
                    ? QStringLiteral("FULLBUILD=On")
                    : QStringLiteral("FULLBUILD=Off"));
}

} // namespace

QCoro::Task<int> RunFileConversion(ConvertibleFile &file, QString name)
{
    rt::Context &context = rt::Context::current();
    // The flag is tested again after each wait, since another waiting conversion may have taken
    // the slot meanwhile.
    while (converting) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        co_await win::returnTo(context);
    }
    // No co_await stands between the last test and this line, so no other coroutine of this thread
    // can get in between. The slot is held while messages are shown too.
    ConversionSlot slot;

    Probe probe = Probe::None;
    const int count = file.layoutCount();
    // With three layouts the order is 3, 2, 1, and number 3 is the current one. A count of zero
    // skips the loop and gives 1.
    for (int i = count; i >= 1; --i) {
        auto &layout = file.layout(i);
        layout.setName(name);
        for (;;) {
            const bool open = layout.open(files::ReadWriteShared);
            const int first = open ? 0 : files::errorCode();
            // Only the newest layout ends here. An older one that opens shared goes on to the
            // exclusive open below, because converting it needs the file alone.
            if (open && i == count) {
                layout.close();
                co_return 0;
            }
            if (first == files::KeysMustBeRebuilt)
                rebuildKeys(layout);
            layout.close();
            if (layout.open(files::ReadWriteExclusive)) {
                layout.close();
                // The newest layout gets this far when its shared open failed, for instance until
                // its keys were rebuilt; there is nothing to convert.
                if (i == count)
                    co_return 0;
                const int result = co_await ReorganizaArquivosDC(file, i, name);
                co_return result;
            }
            // Taken before close(), which is a file operation itself and could replace the error.
            const auto error = FileErrorState{files::errorCode(), files::error(),
                                              files::fileErrorCode(), files::fileError()};
            layout.close();
            if (error.code == files::AccessDenied) {
                const bool retry = co_await askRetryFileInUse(name);
                // Tries the same layout again from the shared open; a refusal ends the conversion
                // with no further message.
                if (retry)
                    continue;
                co_return 1;
            }
            if (error.code == files::FileNotFound || error.code == files::PathNotFound ||
                error.code == files::KeysMustBeRebuilt || error.code == files::LayoutMismatch) {
                if (error.code == files::FileNotFound || error.code == files::PathNotFound)
                    probe = Probe::Missing;
                else if (error.code == files::LayoutMismatch)
                    probe = Probe::None;
                // Leaves the inner loop only, so the next older layout is tried.
                if (i > 1)
                    break;
                // Even the oldest layout found no file, so there is nothing to convert, which
                // counts as success.
                if (probe == Probe::Missing)
                    co_return 0;
                QString detail = layoutMismatchDetail(name);
                co_await showConversionError(std::move(detail));
                co_return 1;
            }
            // Other errors are passed over while an older layout remains; the user is shown the
            // one that layout 1 gave.
            if (i > 1)
                break;
            QString detail = conversionErrorDetail(error, name);
            co_await showConversionError(std::move(detail));
            co_return 1;
        }
    }
    co_return 1;
}

// An unknown label gives 0, the same as a finished conversion. A blank name, or one of spaces
// only, falls back to the file's label.
QCoro::Task<int> ConvertFileLayout(QString label, QString name)
{
    auto *file = ConvertibleFile::byLabel(label);
    if (!file)
        co_return 0;
    if (name.trimmed().isEmpty())
        name = file->label();
    const int result = co_await RunFileConversion(*file, name);
    co_return result;
}

} // namespace data

TREV_COROUTINE_FRAMES_END
