#pragma once

#include <QCoro/QCoroTask>
#include <functional>

namespace files {
class View;
}

namespace qbe {

// Reads the records of an opened search view one at a time. Every 25th read first
// hands control to `poll` (the progress window handles its events until its next
// tick); a poll answering false cancels the walk, which then ends as at the end of
// the view.
class QbeWalk
{
public:
    static constexpr int pollEvery = 25;
    using Poll = std::function<QCoro::Task<bool>()>;

    QbeWalk(files::View &view, Poll poll);

    // True with the next record in the file's buffer; false at the end or when cancelled.
    QCoro::Task<bool> next();
    // Tags (or untags) every record still to be found in set 1 of `file`; the number found.
    QCoro::Task<int> tagAll(const QString &file, bool tag);

    int found() const { return m_found; }
    int read() const { return m_read; }
    bool cancelled() const { return m_cancelled; }

private:
    files::View &m_view;
    Poll m_poll;
    int m_found = 0;
    int m_read = 0;
    int m_pollCounter = 0;
    bool m_cancelled = false;
};

} // namespace qbe
