#pragma once

#include "abc/AbcClassifier.h"

#include <QCoro/QCoroTask>

namespace rt {
class Context;
}

namespace abc {

// The classification a chart window asked for: each window keeps its own, so two
// windows never read each other's, and a cancelled selection leaves the last one.
struct AbcResult
{
    std::vector<AbcEntry> entries;
};

// The result the procedures of this context fill; nullptr when none is bound.
class AbcResults
{
public:
    static void bind(rt::Context &context, AbcResult *result);
    static void unbind(rt::Context &context);
    static AbcResult *of(rt::Context &context);
};

// Reads the products of stock room Numero1 with stock that are not "DESATIVO" under
// "Gerando Arquivo de Trabalho...", then classifies what was read, whatever ended the
// reading; hands the entries to the context's bound result.
QCoro::Task<> GeraCurvaABC();

// "Seleção para emissão do gráfico ABC": the stock room, then the classification.
QCoro::Task<> Grafico_ABC();

} // namespace abc
