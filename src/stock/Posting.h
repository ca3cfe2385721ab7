#pragma once

#include "stock/PostingOutcome.h"
#include "stock/PostingRun.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace files {
class DataFile;
}

namespace stock {

// A posting declared on the common frame: the files it takes through the use
// counters (the caller's own file is not among them), the files its transaction
// covers, and its steps in order. The steps end with the day's position and the
// posting date where the posting has them.
struct Posting
{
    QString label; // the main file, named by warning 34
    std::vector<files::DataFile *> taken;
    std::vector<files::DataFile *> written;
    int fromForm = 1;
    std::function<bool(PostingRun &)> steps;
    // The stock room posted to, read inside the transaction: refused while another
    // station rebuilds its balances. None: no room to keep.
    std::function<quint32()> room;
};

constexpr int postingLockTimeoutSeconds = 2;

// The transactional part: one transaction, the steps, COMMIT. No message, no waiting;
// the files must be open. On failure everything is rolled back.
// `lockDeadline`: the transaction waits for another station's lock until then at most.
PostingOutcome runPosting(const Posting &posting,
                          std::optional<std::chrono::steady_clock::time_point> lockDeadline = {});

// The whole posting: takes the files (checked opening), runs it, releases each file
// once, then shows the warning. Resumes with 0, 1 or 2.
QCoro::Task<int> post(const Posting &posting);

} // namespace stock
