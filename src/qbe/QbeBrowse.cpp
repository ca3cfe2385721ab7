/*
 * Runs a browse's search form, turns its numeric answer into a reaction, and supplies the two
 * closures that narrow a view to the records tagged in set 1 under the file's label.
 */
#include "qbe/QbeBrowse.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "qbe/TagSetStore.h"

namespace qbe {

QCoro::Task<QbeBrowse::Reaction> QbeBrowse::procura(win::Procedure form,
                                                    std::function<int()> editRequest)
{
    int answer = co_await win::call(8, form);
    if (answer == 11) {
        const int request = editRequest ? editRequest() : 2;
        answer = co_await win::call(request, form);
    }
    rt::Context::current().resposta = 0;
    if (answer == 1)
        co_return ShowChanged;
    if (answer == 13)
        co_return ShowFiltered;
    co_return Refresh;
}

int QbeBrowse::answerOf(Reaction reaction)
{
    return reaction == ShowChanged ? 1 : reaction == ShowFiltered ? 13 : 2;
}

std::function<bool()> QbeBrowse::taggedOnly(files::DataFile &file)
{
    // The closure holds a reference to the file, so the file must outlive it; label and position
    // are read anew at each call.
    return [&file]() { return TagSetStore::instance().isTagged(1, file.label(), file.pointer()); };
}

std::function<std::optional<std::vector<qint64>>()> QbeBrowse::fewTagged(files::DataFile &file)
{
    // Beyond this many the records read by the filtered pages are mostly tagged anyway.
    constexpr size_t few = 1000;
    return [&file]() { return TagSetStore::instance().fewTags(1, file.label(), few); };
}

} // namespace qbe
