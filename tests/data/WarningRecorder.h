#pragma once

#include "platform/win/Message.h"
#include "platform/win/Termination.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

// Takes the place of the message box and of HALT for a test: records every message
// and halt, and answers each message by its caption (or with its default button).
class WarningRecorder
{
public:
    WarningRecorder()
    {
        win::setMessageHook([this](win::Message m) -> QCoro::Task<int> {
            messages.append(m);
            if (onMessage)
                onMessage(m);
            co_return answers.value(m.caption, m.defaultAnswer());
        });
        win::setHaltHook([this](int status, QString text) -> QCoro::Task<> {
            haltStatuses.append(status);
            halts.append(text);
            co_return;
        });
    }
    ~WarningRecorder()
    {
        win::setMessageHook(nullptr);
        win::setHaltHook(nullptr);
    }
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

    QStringList captions() const
    {
        QStringList list;
        for (const auto &m : messages)
            list << m.caption;
        return list;
    }

    QMap<QString, int> answers;                          // caption -> answer
    std::function<void(const win::Message &)> onMessage; // runs before the answer
    QList<win::Message> messages;
    QStringList halts;
    QList<int> haltStatuses;
};
