#pragma once

#include "platform/win/Message.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

// A message as the message window shows it: the text prepared, the title, alignment,
// weight and buttons worked out from the caller's arguments and the message options.
struct NeatMessageContent
{
    static constexpr int maxText = 1500;
    static constexpr int recordedText = 200;

    enum class Align
    {
        Left,
        Centre,
        Right
    };

    struct Button
    {
        QString caption;
        int value = 1;
        bool isDefault = false;
    };

    QString text; // "|" turned into line breaks, style prefix removed
    QString title;
    Align align = Align::Left;
    int fontStyle = 0;   // 0: the window's own
    double factor = 1.0; // width factor of bold text
    QList<Button> buttons;
    bool recorded = true;      // false for "Messagem…" buttons
    int closeAfterSeconds = 0; // "Continua|n"

    QStringList lines() const;
    // What is recorded in Messages: the first 200 characters of the prepared text, its
    // lines ending in CR LF as the stored texts always had them.
    QString recordText() const;
    int cancelIndex() const;  // the "&Cancela" button, -1 when none
    int defaultIndex() const; // -1 when none is marked

    // The options are read here, not cleared.
    static NeatMessageContent prepare(const win::Message &message, const QString &alignOption,
                                      int fontStyleOption);
};

} // namespace shell
