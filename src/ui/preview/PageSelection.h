#pragma once

#include <QStringView>
#include <optional>
#include <vector>

namespace ui {

// What the preview's "Págs. Imprimir:" entry selects: "TODAS", "NADA", "PARES",
// "ÍMPARES" (any case, by the runtime's upper case), or a comma list of pages and
// ranges ("1,3-5", "5-3", "-2" from the first page, "4-" to the last page). A
// selection replaces every mark; numbers beyond the last page select nothing.
class PageSelection
{
public:
    // One flag per page (index 0 is page 1); nullopt for a blank entry, which
    // leaves the marks alone.
    static std::optional<std::vector<bool>> parse(QStringView text, int pageCount);

private:
    static int number(QStringView text);
};

} // namespace ui
