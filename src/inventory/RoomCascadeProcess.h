#pragma once

#include "data/integrity/CascadeOutcome.h"
#include "data/integrity/DeleteCascade.h"
#include "shell/run/ProcessDeclaration.h"

#include <QCoro/QCoroTask>

namespace inventory {

// A process that deletes each row's record of `file` with its children through the
// file's delete cascade, one transaction per record. A failed record shows the
// cascade's warning, then 31 "Delete", and the run stops; a record its file refuses to
// delete shows the refusal alone. The answer is 2 when the user cancelled or a delete
// was refused, else 0; 2 also when the run failed (its run-time index not built).
class RoomCascadeProcess
{
public:
    RoomCascadeProcess(files::DataFile &file, QString name, QString userText, QString label);

    shell::run::ProcessDeclaration &declaration() { return m_process; }
    // Written in each record's transaction before it goes.
    data::DeleteCascade::BeforeDelete beforeDelete;
    QCoro::Task<> run();

private:
    shell::run::ProcessDeclaration::Step row();
    QCoro::Task<bool> resume();

    files::DataFile &m_file;
    shell::run::ProcessDeclaration m_process;
    data::CascadeOutcome m_failure;
    bool m_cancelled = false;
};

} // namespace inventory
