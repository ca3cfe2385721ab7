/*
 * Defines the single XMLCAD file object that the header declares.
 */
#include "data/files/XMLCAD.h"

namespace data {

files::File<XmlcadRecord> XMLCAD{"XMLCAD", "XML", "XMLCAD", files::NameKind::Literal};

} // namespace data
