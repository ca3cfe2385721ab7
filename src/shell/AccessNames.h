#pragma once

#include <QString>
#include <vector>

namespace shell {

// Every guarded window's access name with its rights template ("Access|…"), declared to
// the login library at start-up so that the user maintenance lists them. One table:
// each guarded window adds its line.
struct AccessName
{
    const char *name;
    const char *rightsTemplate;
};

const std::vector<AccessName> &accessNames();
void declareAccessNames();

} // namespace shell
