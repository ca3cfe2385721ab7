/*
 * Hands a request in and an answer out through two fields of the current context.
 */
#include "ProcedureScope.h"

#include "platform/rt/Context.h"

namespace win {

ProcedureScope::ProcedureScope(const QString &name)
    : m_context(&rt::Context::current()), m_name(name), m_request(m_context->solicitacao)
{
    // The request is already saved in m_request, so clearing it keeps nested procedures from
    // inheriting it.
    m_context->solicitacao = 0;
    m_context->resposta = 0;
}

ProcedureScope::~ProcedureScope()
{
    if (m_enqueued)
        m_context->popProcedure();
    m_context->resposta = response == 0 ? 2 : response;
}

void ProcedureScope::enqueue()
{
    if (m_enqueued)
        return;
    m_enqueued = true;
    m_context->pushProcedure(m_name);
}

} // namespace win
