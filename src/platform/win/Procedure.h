#pragma once

#include "platform/rt/Context.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <utility>

namespace win {

// A procedure of the program: a coroutine that runs on the current context.
using Procedure = std::function<QCoro::Task<>()>;

// Calls a procedure on the caller's context with a request (GLO:Solicitacao) and
// resumes with its answer (GLO:Resposta) once it has ended:
//     int answer = co_await win::call(4, PesquisaProdutos);
//     int answer = co_await win::call(2, CadastraProduto, record);
// The arguments are kept for the callee's whole run. (GCC 12 destroys a lambda that
// captures by copy twice when it is written inside a co_await expression: pass the
// procedure and its arguments here, or name such a lambda before the co_await.)
template <class Fn, class... Args> QCoro::Task<int> call(int request, Fn procedure, Args... args)
{
    rt::Context &context = rt::Context::current();
    context.solicitacao = request;
    co_await procedure(args...);
    co_return context.resposta;
}

} // namespace win
