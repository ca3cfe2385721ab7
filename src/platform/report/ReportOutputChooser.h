#pragma once

#include "platform/report/ReportGenerator.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace report {

// The output generators a report offers besides the printer. A chooser may hold
// none (the ranking grids), which gives no export choice.
class ReportOutputChooser
{
public:
    ReportOutputChooser();
    ~ReportOutputChooser();
    ReportOutputChooser(const ReportOutputChooser &) = delete;
    ReportOutputChooser &operator=(const ReportOutputChooser &) = delete;

    // Takes the generator; returns it for its settings.
    template <class T> T &add(std::unique_ptr<T> generator)
    {
        T &ref = *generator;
        m_generators.push_back(std::move(generator));
        return ref;
    }

    int count() const { return int(m_generators.size()); }
    // In the order they were added.
    ReportGenerator &at(int index) const { return *m_generators[size_t(index)]; }
    // Display names in ascending order (the preview's export buttons follow it).
    QStringList namesInOrder() const;
    // The n-th name (1-based) of namesInOrder(), or empty.
    QString generatorName(int n) const;
    // The generator whose display name equals `name` without case and trailing blanks.
    ReportGenerator *generator(const QString &name) const;

private:
    std::vector<std::unique_ptr<ReportGenerator>> m_generators;
};

} // namespace report
