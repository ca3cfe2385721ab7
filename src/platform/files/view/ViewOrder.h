#pragma once

#include "platform/files/view/ViewTable.h"

#include <QString>
#include <optional>
#include <vector>

namespace files {

// The order of a view: components over the primary file's fields, each ascending or
// descending, plain or by UPPER (case ignored, accents kept); the record position
// breaks ties.
struct ViewOrder
{
    struct Component
    {
        int field = -1;
        bool descending = false;
        bool upper = false;
    };
    std::vector<Component> components;
    bool optKey = false; // read through an OPT key: records blank in all its fields left out

    // "+PRO:CODIGOFILIAL,-PRO:DATA,+UPPER(PRO:NOMEPRODUTO)": a missing sign means
    // ascending; a blank text is record order. nullopt when a component is malformed or names an unknown field.
    static std::optional<ViewOrder> parse(const QString &text, const ViewTable &table);
    static ViewOrder ofKey(const ViewKey &key);
};

} // namespace files
