#include "qbe/QbeBrowse.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "qbe/TagSetStore.h"

namespace qbe {

QCoro::Task<QbeBrowse::Reaction> QbeBrowse::procura(win::Procedure form)
{
    int answer = co_await win::call(8, form);
    if (answer == 11)
        answer = co_await win::call(2, form);
    rt::Context::current().resposta = 0;
    if (answer == 1)
        co_return ShowChanged;
    if (answer == 13)
        co_return ShowFiltered;
    co_return Refresh;
}

std::function<bool()> QbeBrowse::taggedOnly(files::DataFile &file)
{
    return [&file]() { return TagSetStore::instance().isTagged(1, file.label(), file.pointer()); };
}

QCoro::Task<int> QbeBrowse::browseSearch(win::Procedure form)
{
    const Reaction reaction = co_await procura(form);
    switch (reaction) {
    case ShowChanged:
        co_return 1;
    case ShowFiltered:
        co_return 13;
    default:
        co_return 0;
    }
}

} // namespace qbe
