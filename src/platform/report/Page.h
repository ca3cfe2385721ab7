#pragma once

#include "platform/report/PageItem.h"
#include "platform/report/PageSetup.h"

#include <QStringList>
#include <vector>

namespace report {

// One recorded page: its setup and its drawing items in drawing order.
struct Page
{
    PageSetup setup;
    std::vector<PageItem> items;

    // The texts of the page in drawing order (text runs, text boxes, check labels,
    // bar-code digits): what search and the text outputs read.
    QStringList texts() const;

    bool operator==(const Page &) const = default;
};

} // namespace report
