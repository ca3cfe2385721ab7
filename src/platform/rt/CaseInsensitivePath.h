#pragma once

#include <QString>

namespace rt {

// The existing file or folder that `path` names when letter case is ignored, so that
// names written for a case-insensitive file system ("GALVERO.INI") find what is on
// disk ("galvero.ini"). Each missing component is looked up in its folder ignoring
// case; from the first one that matches nothing on, the given spelling is kept.
// `path` uses '/' separators and should be absolute and clean.
QString findPathIgnoringCase(const QString &path);

} // namespace rt
