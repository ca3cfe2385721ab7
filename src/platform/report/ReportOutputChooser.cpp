/*
 * Owns the generators and finds them by display name, either by position in the sorted names or by
 * the name itself.
 */
#include "platform/report/ReportOutputChooser.h"

#include "platform/report/TrailingBlanks.h"

namespace report {

ReportOutputChooser::ReportOutputChooser() = default;
ReportOutputChooser::~ReportOutputChooser() = default;

QStringList ReportOutputChooser::namesInOrder() const
{
    QStringList names;
    for (const auto &g : m_generators)
        names << g->displayName();
    // Sorts by character code, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

QString ReportOutputChooser::generatorName(int n) const
{
    QStringList names = namesInOrder();
    return n >= 1 && n <= names.size() ? names[n - 1] : QString();
}

ReportGenerator *ReportOutputChooser::generator(const QString &name) const
{
    const QString wanted = withoutTrailingBlanks(name);
    // When two generators share a name, the one added first is returned.
    for (const auto &g : m_generators)
        if (withoutTrailingBlanks(g->displayName()).compare(wanted, Qt::CaseInsensitive) == 0)
            return g.get();
    return nullptr;
}

} // namespace report
