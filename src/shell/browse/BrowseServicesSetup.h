#pragma once

namespace shell {

// Gives the browses and forms the program's own services: the numbered file
// warnings, the checked opening and the cascaded update and delete of the data layer.
void installBrowseServices();

} // namespace shell
