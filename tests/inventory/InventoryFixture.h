#pragma once

#include "data/FileUse.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include "WindowHarness.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <initializer_list>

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

// An item of a document stored by the tests; a mark in `cancelled` cancels it.
struct InventoryItem
{
    const char16_t *product;
    const char *quantity;
    const char16_t *cancelled = u"";
};

// A purchase of supplier 7, series "1", with its items, stored elsewhere.
void storePurchase(quint16 room, quint32 number, int32_t issued, int32_t posted,
                   std::initializer_list<InventoryItem> items, const QString &cancelled = {});

// The stock-room file of the window tests at `path`: room 3, "Almoxarifado Central".
void createCentralRoom(const QString &path);

// Types `text` into an entry as a user and accepts it with Enter.
bool typeInto(WindowHarness &h, QLineEdit *entry, const QString &text);

// Types `code` into the stock-room entry and waits for the room's name in `nameLabel`.
bool typeRoom(WindowHarness &h, QLineEdit *entry, const QString &code, const QString &nameLabel,
              const QString &name);
