#pragma once

#include "data/FileUse.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include "WindowHarness.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Stores one record on a context of its own, as another window would.
template <class F> void storeElsewhere(files::DataFile &file, F fill)
{
    rt::Context other;
    rt::ContextScope there(other);
    data::FileUse::take(file);
    file.record().clear();
    fill();
    EXPECT_TRUE(file.add()) << qPrintable(files::error());
    data::FileUse::release(file);
}

// The stock-room file of the window tests at `path`: room 3, "Almoxarifado Central".
void createCentralRoom(const QString &path);

// Types `code` into the stock-room entry and waits for the room's name in `nameLabel`.
bool typeRoom(WindowHarness &h, QLineEdit *entry, const QString &code, const QString &nameLabel,
              const QString &name);
