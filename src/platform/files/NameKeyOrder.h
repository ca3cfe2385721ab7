#pragma once

class QString;

namespace files {

class Connection;
class Layout;

// Brings the indexes of a table's name keys (KeyFlag Names) to their collation: an index a
// folder kept from before names took dictionary order is made again, once, else its seeks
// would read it in another order than it holds. True when nothing needed it or it is done.
bool bringNameKeysUpToDate(Connection &c, const Layout &layout, const QString &table);

} // namespace files
