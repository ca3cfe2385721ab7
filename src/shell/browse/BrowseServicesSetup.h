#pragma once

namespace shell {

// Gives the browses and forms the program's own services: the numbered file
// warnings, the checked opening and the cascaded update and delete of the data layer;
// and the login library the file warning for rights it could not read.
void installBrowseServices();

} // namespace shell
