/*
 * Builds a view's component list from an order text or from a declared key. Text components are
 * resolved to field indexes, and one bad component rejects the whole text.
 */
#include "platform/files/view/ViewOrder.h"

#include <QStringList>

namespace files {

std::optional<ViewOrder> ViewOrder::parse(const QString &text, const ViewTable &table)
{
    ViewOrder order;
    if (text.trimmed().isEmpty())
        return order; // record order: the position alone
    const QString prefix = table.prefix() + u':';
    for (QString part : text.split(u',')) {
        part = part.trimmed();
        Component component;
        if (part.startsWith(u'+') || part.startsWith(u'-')) {
            component.descending = part.startsWith(u'-');
            part = part.mid(1).trimmed();
        }
        if (part.startsWith(QLatin1String("UPPER("), Qt::CaseInsensitive) && part.endsWith(u')')) {
            component.upper = true;
            // 6 is the length of "UPPER(" and 7 adds the closing bracket: "UPPER(PRO:NOME)" has 15
            // characters, so 8 are kept, "PRO:NOME".
            part = part.mid(6, part.size() - 7).trimmed();
        }
        // An empty part, as after a trailing comma, fails here too.
        if (!part.startsWith(prefix, Qt::CaseInsensitive))
            return std::nullopt;
        component.field = table.fieldIndex(part.mid(prefix.size()));
        if (component.field < 0)
            return std::nullopt;
        order.components.push_back(component);
    }
    return order;
}

ViewOrder ViewOrder::ofKey(const ViewKey &key)
{
    ViewOrder order;
    // Case folding belongs to the whole key, so each component gets the same flag.
    for (const ViewKeyPart &part : key.parts)
        order.components.push_back(Component{part.field, part.descending, key.noCase});
    order.optKey = key.opt;
    return order;
}

} // namespace files
