#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

namespace catalogue {

// What the product browses share: the product form, the rights "Access|Seleciona|Inclui|
// Altera|Exclui|Duplica", "&Duplica" first in the popup, the letter tabs, the search by
// criteria and its filtered switch.
win::BrowseDeclaration productBrowseDeclaration(const char *procedure);

// A product order that starts at the working stock room, read at each fill, so a change
// of it made in another window shows at the next refresh.
win::BrowseTab workingRoomTab(const char *text, const char *key, const char *filter);

} // namespace catalogue
