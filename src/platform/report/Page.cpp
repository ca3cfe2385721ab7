/*
 * Collects a page's strings in item order; lines, boxes and images add no entry, while an empty
 * text still adds an empty string.
 */
#include "platform/report/Page.h"

namespace report {

QStringList Page::texts() const
{
    QStringList result;
    for (const PageItem &item : items) {
        if (auto text = std::get_if<TextItem>(&item))
            result << text->text;
        else if (auto box = std::get_if<TextBoxItem>(&item))
            result << box->text;
        else if (auto check = std::get_if<CheckItem>(&item))
            result << check->label;
        else if (auto bars = std::get_if<BarCodeItem>(&item))
            result << bars->data;
    }
    return result;
}

} // namespace report
