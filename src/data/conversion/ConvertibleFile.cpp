/*
 * Works out the older record layouts of a fixed set of files from the layout they have today. A
 * table gives, per file, the steps that undo one change at a time; a step is applied to the result
 * of the one before it, and the list is then turned round so that number 1 is the oldest. The set
 * for a label is built at the first request and kept in a static map, which owns it, so callers
 * must not delete what they get.
 */
#include "ConvertibleFile.h"

#include "data/DeclaredFiles.h"
#include "data/conversion/LayoutStep.h"

#include <QStringList>
#include <map>

namespace data {

namespace {

struct History
{
    const char *label;
    std::vector<LayoutStep> steps; // from the current layout back to the oldest
};

const std::vector<History> &histories()
{
    // The order inside a list matters, since a step sees only what the earlier ones left. In
    // PRODUTO, CHAVE_08 is first made unique and then removed; the other way round, the step that
    // makes it unique would find no such key and throw.
    static const std::vector<History> all = {
        {"EPI",
         {LayoutStep::removingFields({"CODIGOFILIAL", "CODIGOPRODUTO"}),
          LayoutStep::keyWasUnique("CHAVE_01"),
          LayoutStep::removingFields({"DATACANCELA", "CANCELADA"})}},
        {"VENDAS", {LayoutStep::removingKeys({"CHAVE_08"})}},
        {"MOVVENDA",
         {LayoutStep::removingFields({"DATAEMISSAO"}), LayoutStep::removingKeys({"INDICE_01"})}},
        {"MOVENTRA",
         {LayoutStep::removingFields({"DATAEMISSAO"}),
          LayoutStep::indexWasFixed("INDICE_01", {"CODIGOFILIAL", "NUMERONOTAF", "CODIGOPRODUTO"}),
          LayoutStep::removingFields({"DATAMOVIMENTO"})}},
        {"COMPRAS", {LayoutStep::removingKeys({"CHAVE_07"})}},
        {"HISTORIC",
         {LayoutStep::removingFields({"IMAGEMDIR"}), LayoutStep::removingFields({"ADMISSAO"}),
          LayoutStep::removingFields({"CTPS", "SERIE", "CTPS_UF"})}},
        {"PRODUTO",
         {LayoutStep::removingFields({"CODIGO_BARRAS"}), LayoutStep::keyWasUnique("CHAVE_08"),
          LayoutStep::removingKeys({"CHAVE_08"}), LayoutStep::removingFields({"CA", "Validade"})}},
        {"FORNECE", {LayoutStep::removingKeys({"CHAVE_03"})}},
        {"POSESTOK",
         {LayoutStep::removingFields(
             {"ENTRADAS", "SAIDAS", "SAIDASMEDIO", "VALORENTRADAS", "VALORSAIDAS"})}},
        {"ABERTURA", {LayoutStep::removingFields({"ORIGEM", "DATADE", "DATAATE"})}},
    };
    return all;
}

// Null when no declared file has the label; build() and byLabel() pass that null on.
const files::DataFile *declared(const QString &label)
{
    for (const auto *file : declaredFiles())
        if (file->label().compare(label, Qt::CaseInsensitive) == 0)
            return file;
    return nullptr;
}

std::unique_ptr<ConvertibleFile> build(const History &history)
{
    const QString label = QString::fromLatin1(history.label);
    const auto *file = declared(label);
    if (!file)
        return nullptr;
    // The first entry is a copy of the file's own layout, so the declaration itself is not
    // touched.
    std::vector<files::Layout> newestFirst{file->layout()};
    for (const auto &step : history.steps)
        newestFirst.push_back(step.olderThan(newestFirst.back()));

    std::vector<std::unique_ptr<LayoutFile>> layouts;
    const int count = int(newestFirst.size());
    // With three steps count is 4: number 1 takes newestFirst[3], the oldest, and number 4 takes
    // newestFirst[0], the current one. An entry is moved out just once.
    for (int number = 1; number <= count; ++number) {
        const QString name = label + QStringLiteral("VER") + QString::number(number);
        layouts.push_back(
            std::make_unique<LayoutFile>(name, name, std::move(newestFirst[count - number])));
    }
    return std::make_unique<ConvertibleFile>(label, std::move(layouts));
}

} // namespace

ConvertibleFile *ConvertibleFile::byLabel(QStringView label)
{
    static std::map<QString, std::unique_ptr<ConvertibleFile>> built;
    for (const auto &history : histories()) {
        const QString name = QString::fromLatin1(history.label);
        if (label.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Keyed by the table's spelling, so "epi" and "EPI" share one entry. When build() gives
        // null the slot stays empty and the next request tries again.
        auto &slot = built[name];
        if (!slot)
            slot = build(history);
        return slot.get();
    }
    return nullptr;
}

QStringList ConvertibleFile::labels()
{
    QStringList list;
    for (const auto &history : histories())
        list << QString::fromLatin1(history.label);
    return list;
}

} // namespace data
