#pragma once

#include "data/conversion/LayoutFile.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace data {

// One of the files whose record layout or keys changed over the years, with a
// declaration for every layout it has had: number 1 is the oldest, the last is the
// current layout (a copy of the file's own declaration), which the conversion writes.
// The declarations are labelled "<FILE>VER<n>" and shared by all contexts.
class ConvertibleFile
{
public:
    // Nothing when the label (any case) names none of those files.
    static ConvertibleFile *byLabel(QStringView label);
    static QStringList labels();

    const QString &label() const { return m_label; }
    int layoutCount() const { return int(m_layouts.size()); }
    LayoutFile &layout(int number) { return *m_layouts.at(number - 1); }
    LayoutFile &current() { return *m_layouts.back(); }

    ConvertibleFile(QString label, std::vector<std::unique_ptr<LayoutFile>> layouts)
        : m_label(std::move(label)), m_layouts(std::move(layouts))
    {}

private:
    QString m_label;
    std::vector<std::unique_ptr<LayoutFile>> m_layouts;
};

} // namespace data
