#include "stock/ReconstituiSaldos.h"

#include "stock/BalanceRebuild.h"
#include "stock/RebuildLock.h"

#include "data/audit/AuditIdentity.h"

#include "data/files/FILIAIS.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace stock {

namespace {

QCoro::Task<> rebuildRoomLookup()
{
    if (const win::Procedure lookup =
            win::NamedProcedures::find(QStringLiteral("PesquisaTrevolandimes")))
        co_await lookup();
}

shell::SelectionEntry rebuildDateEntry(const char *name, const char *prompt, int32_t &global)
{
    shell::SelectionEntry entry;
    entry.field.name = QString::fromLatin1(name);
    entry.field.prompt = QString::fromUtf8(prompt);
    entry.field.picture = QStringLiteral("@d06");
    entry.field.get = [&global] { return files::expr::Value::number(global); };
    entry.field.set = [&global](const files::expr::Value &value) {
        global = int32_t(value.toNumber().toInt64());
    };
    return entry;
}

const shell::SelectionDeclaration &rebuildSelection()
{
    static const shell::SelectionDeclaration declaration = [] {
        using data::FILIAIS;
        using shell::SelectionRanges;
        shell::SelectionDeclaration d;
        d.procedure = QStringLiteral("ReconstituiSaldos");
        d.title = QStringLiteral("Seleção para RECONSTITUIÇÃO dos SALDOS");
        d.files = {&FILIAIS};
        shell::SelectionEntry room;
        room.field.name = QStringLiteral("?Numero1");
        room.field.prompt = QStringLiteral("Trevolandime:");
        room.field.picture = QStringLiteral("@n03");
        room.field.tip = QStringLiteral("Limite menor");
        room.field.get = [] { return files::expr::Value::number(SelectionRanges::Numero1); };
        room.field.set = [](const files::expr::Value &v) {
            SelectionRanges::Numero1 = int32_t(v.toNumber().toInt64());
        };
        win::FormLookup lookup;
        lookup.file = &FILIAIS;
        lookup.keyField = FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL"));
        lookup.find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
        lookup.browse = rebuildRoomLookup;
        lookup.button = QStringLiteral("?LookupButton");
        room.field.lookup = lookup;
        room.nameField = FILIAIS.fieldIndex(QStringLiteral("NOMEFILIAL"));
        room.nameWidth = 20;
        room.nameControl = QStringLiteral("?LOC:FILIAL_1");
        room.checkOnOk = true;
        d.entries = {room, rebuildDateEntry("?Data1", "Data, de:", SelectionRanges::Data1),
                     rebuildDateEntry("?Data2", "Até:", SelectionRanges::Data2)};
        d.runs = {runBalanceRebuild};
        d.note = QStringLiteral(
            "ATENÇÃO: Antes de processar esta rotina não esqueça de fazer um backup.");
        return d;
    }();
    return declaration;
}

} // namespace

QString rebuildStation()
{
    return data::AuditIdentity::station() + u'#' +
           QString::number(QCoreApplication::applicationPid());
}

QCoro::Task<> runBalanceRebuild()
{
    const quint32 room = quint32(shell::SelectionRanges::Numero1);
    const int32_t from = shell::SelectionRanges::Data1;
    const int32_t to = shell::SelectionRanges::Data2;
    RebuildLock lock;
    if (!lock.acquire(room, rebuildStation())) {
        rt::Context::current().resposta = 2;
        const QString refused = lock.error();
        co_await win::message(refused);
        co_return;
    }
    QTemporaryDir work; // this run's own WORK_3, never a shared one
    bool done = false;
    if (!work.isValid()) {
        const QString text = QStringLiteral("WORK_3: ") + work.errorString();
        co_await win::message(text);
    } else {
        BalanceRebuild rebuild(room, from, to, work.path());
        rebuild.heartbeat = [&lock] { return lock.beat(); };
        done = co_await rebuild.run();
    }
    lock.release();
    rt::Context::current().resposta = done ? 1 : 2;
    if (done)
        co_return;
    const QString interrupted =
        QStringLiteral("Reconstituição interrompida: processe-a novamente.");
    co_await win::message(interrupted);
}

QCoro::Task<> ReconstituiSaldos()
{
    co_await shell::runSelection(rebuildSelection());
}

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("ReconstituiSaldos"), ReconstituiSaldos);
}

} // namespace stock
