#pragma once

#include "shell/run/SelectionDeclaration.h"

#include <QString>
#include <cstdint>

namespace listings {

// The range rows of the product selection windows. Each code is checked in its file
// when typed (a code no record has calls the row's lookup) and shown with its name.
// `button` is the "..." button's object name.

// A stock room ("n03"), its name in 20 beside it.
shell::SelectionEntry roomRangeEntry(const char *control, const QString &prompt, const QString &tip,
                                     int32_t &global, const char *button, const char *nameControl);
// A supplier ("n06"), the first 25 characters of its name beside it.
shell::SelectionEntry supplierRangeEntry(const char *control, const QString &prompt,
                                         const QString &tip, int32_t &global, const char *button,
                                         const char *nameControl);
// A product group ("n05"): checked again when OK is pressed, its lookup starting from
// the code in the entry.
shell::SelectionEntry groupRangeEntry(const char *control, const QString &prompt, int32_t &global,
                                      const char *button, const char *nameControl);
// A product code ("s15") of the stock room the window read last (none: room 0), compared
// exactly; the codes typed before are offered again.
shell::SelectionEntry productCodeRangeEntry(const char *control, const QString &prompt,
                                            const QString &tip, QString &global, const char *button,
                                            const char *nameControl);
// A product name ("s40") of the stock room the window read last, compared exactly and
// with its case; the lookup's choice gives the first 40 characters of its name.
shell::SelectionEntry productNameRangeEntry(const char *control, const QString &prompt,
                                            const QString &tip, QString &global);

} // namespace listings
