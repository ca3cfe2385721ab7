#include "shell/run/RangeEntries.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Text.h"
#include "platform/win/NamedProcedures.h"

namespace shell {

QCoro::Task<> callNamed(QString procedure)
{
    if (const win::Procedure browse = win::NamedProcedures::find(procedure))
        co_await browse();
}

SelectionEntry textRangeEntry(const QString &control, const QString &prompt, QString &global,
                              int width, files::DataFile &file, int keyField,
                              std::function<bool()> find, win::Procedure lookup)
{
    SelectionEntry e;
    e.field.name = control;
    e.field.prompt = prompt;
    e.field.picture = QStringLiteral("@s%1").arg(width);
    e.field.autoEntryValues = 6;
    QString *bound = &global;
    e.field.get = [bound] { return files::expr::Value::string(rt::clip(*bound)); };
    e.field.set = [bound, width](const files::expr::Value &v) {
        *bound = rt::clip(v.toText()).left(width);
    };
    win::FormLookup l;
    l.file = &file;
    l.keyField = keyField;
    l.find = std::move(find);
    l.browse = std::move(lookup);
    e.field.lookup = l;
    return e;
}

} // namespace shell
