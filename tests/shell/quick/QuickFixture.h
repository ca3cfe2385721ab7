#pragma once

#include "../ShellFixture.h"

#include "platform/rt/Context.h"

#include <QString>
#include <cstdint>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class QTreeView;

namespace shell {
class Acesso_rapido;
}

// The shell's fixture with the stock rooms and the company profile in the data folder,
// the stock-room lookup known by name, a user with the rights the quick-access windows
// ask for, and the process-wide globals of the working stock room at their start.
class QuickFixture : public ShellFixture
{
protected:
    static constexpr int32_t everyMenu = -1;

    void SetUp() override;
    void TearDown() override;

    // Logs in a user whose "Menu Principal" rights word is `menuRights`.
    void loginWithMenuRights(int32_t menuRights);
    static void addRoom(quint32 code, const QString &name);
    // [Lembrete] "Lembrete" of "GALVERO.INI"; empty when missing.
    static QString storedReminder();
    static void storeReminder(const QString &value);

    // Opens the quick-access tree on a context of its own (the reminder switched off
    // unless `reminder`) and waits for its list.
    QTreeView *openTree(bool reminder = false);

    int16_t user = 0;
};
