/*
 * Describes one parent-to-child link and resolves its field labels to indexes once, at
 * construction.
 */
#include "data/integrity/Relation.h"

#include "platform/files/DataFile.h"

namespace data {

QString Relation::name() const
{
    return parent->label() + u'_' + child->label();
}

Relation::Relation(files::DataFile *parent, files::DataFile *child, KeyRef childKey,
                   std::vector<Link> links, QString narrowingRefusal)
    : parent(parent), child(child), childKey(std::move(childKey)), links(std::move(links)),
      narrowingRefusal(std::move(narrowingRefusal))
{
    // Reads the member, because the parameter of the same name has been moved from. Both lists
    // grow together, so childFields[i] and parentFields[i] are the two ends of links[i].
    for (const auto &link : this->links) {
        childFields.push_back(child->fieldIndex(QString::fromLatin1(link.child)));
        parentFields.push_back(parent->fieldIndex(QString::fromLatin1(link.parent)));
    }
}

} // namespace data
