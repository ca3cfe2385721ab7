#pragma once

#include <QString>

namespace data {

// The numbered file warnings the cascades show.
namespace cascadeWarning {
constexpr int update = 15;
constexpr int remove = 17;
constexpr int transaction = 34;
constexpr int access = 35;
constexpr int refresh = 38;
} // namespace cascadeWarning

// What a cascade's transactional part ended with, and what the caller is to be told
// once the transaction is over (no message is shown while it is open).
struct CascadeOutcome
{
    int result = 0;  // 0 stored or deleted; 1 nothing changed; 2 changed by another station
    int warning = 0; // numbered file warning to show, 0 for none
    QString text1;
    QString text2;
    QString notice; // a plain message instead of a numbered warning

    static CascadeOutcome done() { return {}; }
    static CascadeOutcome failed(int warning, QString text1, QString text2 = {})
    {
        CascadeOutcome o;
        o.result = 1;
        o.warning = warning;
        o.text1 = std::move(text1);
        o.text2 = std::move(text2);
        return o;
    }
    static CascadeOutcome refused(QString notice)
    {
        CascadeOutcome o;
        o.result = 1;
        o.notice = std::move(notice);
        return o;
    }
    // After a failed write whose error is saved: the file's guard's refusal as a notice,
    // else the numbered warning.
    static CascadeOutcome failedWrite(int warning, QString text1);
};

} // namespace data
