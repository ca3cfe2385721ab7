/*
 * Steps through the records of a view, stopping at intervals for a poll that can cancel, and tags
 * or untags the records through TagSetStore. tagAll carries on from where next() last stopped.
 */
#include "qbe/QbeWalk.h"

#include "platform/files/view/View.h"
#include "qbe/TagSetStore.h"

namespace qbe {

QbeWalk::QbeWalk(files::View &view, Poll poll) : m_view(view), m_poll(std::move(poll)) {}

QCoro::Task<bool> QbeWalk::next()
{
    if (m_cancelled)
        co_return false;
    // Counted before reading: calls 1 to 24 read straight on, call 25 polls first and then reads.
    if (++m_pollCounter >= pollEvery) {
        m_pollCounter = 0;
        if (m_poll) {
            QCoro::Task<bool> polled = m_poll();
            const bool goOn = co_await std::move(polled);
            if (!goOn) {
                m_cancelled = true;
                co_return false;
            }
        }
    }
    if (!m_view.next())
        co_return false;
    ++m_read;
    ++m_found;
    co_return true;
}

QCoro::Task<int> QbeWalk::tagAll(const QString &file, bool tag)
{
    auto &store = TagSetStore::instance();
    int count = 0;
    while (co_await next()) {
        if (tag)
            store.tag(1, file, m_view.position());
        else
            store.untag(1, file, m_view.position());
        // Counts records passed, so one that was already tagged counts too.
        ++count;
    }
    co_return count;
}

} // namespace qbe
