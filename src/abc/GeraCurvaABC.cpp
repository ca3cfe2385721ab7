/*
 * Reads the product rows of the chosen stock room into a list, classifies it and moves it into the
 * result bound to the running context. Two maps keyed by context connect the parts: one leads the
 * row callback to the list being filled, the other leads the finished list to its receiver. A
 * caller that wants the entries has to bind a result before the run.
 */
#include "abc/AbcRun.h"

#include "shell/run/RunProcess.h"

#include "data/files/PRODUTO.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "shell/ProgramGlobals.h"

#include <QHash>

namespace abc {

using data::PRODUTO;

namespace {

QHash<rt::Context *, AbcResult *> &bound()
{
    static QHash<rt::Context *, AbcResult *> results;
    return results;
}

// The entries of the run on this context, filled row by row.
QHash<rt::Context *, std::vector<AbcEntry> *> &reading()
{
    static QHash<rt::Context *, std::vector<AbcEntry> *> entries;
    return entries;
}

// Built once and shared by later runs, so it holds nothing that belongs to a single run. The view
// and row callbacks fetch the stock room and the list when they are called.
const shell::run::ProcessDeclaration &curveProcess()
{
    static const shell::run::ProcessDeclaration d = [] {
        shell::run::ProcessDeclaration d;
        d.name = QStringLiteral("GeraCurvaABC");
        d.userText = QStringLiteral("Gerando Arquivo de Trabalho...");
        d.files = {&PRODUTO};
        d.primary = &PRODUTO;
        d.fileLabel = QStringLiteral("PRODUTO");
        d.view = [](files::View &view) {
            view.setOrder(PRODUTO.layout().keyIndex(u"CHAVE_01"));
            view.setStart({files::expr::Value::number(shell::SelectionRanges::Numero1),
                           files::expr::Value::string(QString())});
            view.setFilter(QStringLiteral("PRO:CODIGOFILIAL = Numero1 AND PRO:ESTOQUEATUAL > 0 "
                                          "AND PRO:SITUACAO <> 'DESATIVO'"));
        };
        d.row = [] {
            std::vector<AbcEntry> *entries = reading().value(&rt::Context::current());
            const auto &p = PRODUTO.rec();
            AbcEntry e;
            e.stockRoom = p.CODIGOFILIAL.value();
            e.product = p.CODIGOPRODUTO.text();
            e.cost = p.PRECOCUSTO.value();
            e.averageCost = p.PRECOCUSTOMEDIO.value();
            e.value = abcValue(e.cost, e.averageCost);
            // Without a list registered for this context the row is dropped.
            if (entries)
                entries->push_back(e);
            return shell::run::ProcessDeclaration::Step::Next;
        };
        return d;
    }();
    return d;
}

} // namespace

void AbcResults::bind(rt::Context &context, AbcResult *result)
{
    // The map keeps a bare pointer and owns nothing: the result has to outlive the binding, and a
    // second bind on the same context replaces the first.
    bound().insert(&context, result);
}

void AbcResults::unbind(rt::Context &context)
{
    bound().remove(&context);
}

AbcResult *AbcResults::of(rt::Context &context)
{
    return bound().value(&context);
}

QCoro::Task<> GeraCurvaABC()
{
    rt::Context &context = rt::Context::current();
    std::vector<AbcEntry> entries;
    // The list lives in this coroutine's frame, so its address holds while the process is awaited.
    // It is removed straight afterwards, before the list is moved from and the frame ends.
    reading().insert(&context, &entries);
    co_await shell::run::runProcess(curveProcess());
    reading().remove(&context);
    // Whatever ended the reading, what was read is classified.
    classify(entries);
    if (AbcResult *result = AbcResults::of(context))
        result->entries = std::move(entries);
}

} // namespace abc
