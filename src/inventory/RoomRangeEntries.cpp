#include "inventory/RoomRangeEntries.h"

#include "stock/RebuildLock.h"
#include "stock/ReconstituiSaldos.h"

#include "data/FileUseGuard.h"
#include "data/files/FILIAIS.h"
#include "shell/run/RangeEntries.h"

#include <algorithm>

namespace inventory {

shell::SelectionEntry roomEntry(const char *name, const char *prompt, const char *tip,
                                int32_t &global, const char *button, const char *nameControl)
{
    using data::FILIAIS;
    shell::SelectionEntry room;
    room.field.name = QString::fromLatin1(name);
    room.field.prompt = QString::fromUtf8(prompt);
    room.field.picture = QStringLiteral("@n03");
    room.field.tip = QString::fromUtf8(tip);
    room.field.get = [&global] { return files::expr::Value::number(global); };
    room.field.set = [&global](const files::expr::Value &v) {
        global = int32_t(v.toNumber().toInt64());
    };
    win::FormLookup lookup;
    lookup.file = &FILIAIS;
    lookup.keyField = FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL"));
    lookup.find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
    lookup.browse = [] { return shell::callNamed(QStringLiteral("PesquisaTrevolandimes")); };
    lookup.button = QString::fromLatin1(button);
    room.field.lookup = lookup;
    room.nameField = FILIAIS.fieldIndex(QStringLiteral("NOMEFILIAL"));
    room.nameWidth = 20;
    room.nameControl = QString::fromLatin1(nameControl);
    room.checkOnOk = true;
    return room;
}

shell::SelectionEntry dateEntry(const char *name, const char *prompt, int32_t &global)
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

shell::SelectionDeclaration roomSelection(const char *procedure, const char *title)
{
    shell::SelectionDeclaration d;
    d.procedure = QString::fromLatin1(procedure);
    d.title = QString::fromUtf8(title);
    d.files = {&data::FILIAIS};
    return d;
}

QString roomsUnderRebuild(int64_t first, int64_t last)
{
    using data::FILIAIS;
    const QString station = stock::rebuildStation();
    const data::FileUseGuard use{&FILIAIS};
    auto &fil = FILIAIS.rec();
    fil.CODIGOFILIAL = quint16(std::clamp<int64_t>(first, 0, 65535));
    FILIAIS.set(fil.CHAVE_01);
    while (FILIAIS.next() && fil.CODIGOFILIAL <= last)
        if (stock::RebuildLock::busy(fil.CODIGOFILIAL, station))
            return stock::RebuildLock::busyMessage();
    return {};
}

} // namespace inventory
