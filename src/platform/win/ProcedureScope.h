#pragma once

#include <QString>

namespace rt {
class Context;
}

namespace win {

// The request and answer protocol of a called procedure, for the life of the
// procedure: on creation it takes GLO:Solicitacao as its request and clears
// GLO:Solicitacao and GLO:Resposta; at its end it leaves its answer in GLO:Resposta
// (2, cancelled, unless set otherwise; 0 counts as 2) and removes its name from
// FRGLO:ProcedureQueue when it had added it.
class ProcedureScope
{
public:
    explicit ProcedureScope(const QString &name);
    ~ProcedureScope();
    ProcedureScope(const ProcedureScope &) = delete;
    ProcedureScope &operator=(const ProcedureScope &) = delete;

    const QString &name() const { return m_name; }
    int request() const { return m_request; }
    rt::Context &context() const { return *m_context; }

    int response = 2; // the answer given when the procedure ends (1 completed, 2 cancelled)

    // Adds the name to this context's FRGLO:ProcedureQueue once its window is open.
    void enqueue();

private:
    rt::Context *m_context;
    QString m_name;
    int m_request;
    bool m_enqueued = false;
};

} // namespace win
