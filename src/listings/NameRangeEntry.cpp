#include "listings/NameRangeEntry.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Text.h"
#include "platform/win/NamedProcedures.h"

namespace listings {

QCoro::Task<> callNamed(QString procedure)
{
    if (const win::Procedure browse = win::NamedProcedures::find(procedure))
        co_await browse();
}

shell::SelectionEntry nameRangeEntry(const QString &control, const QString &prompt, QString &global,
                                     files::DataFile &file, int nameField,
                                     std::function<bool()> find, win::Procedure lookup)
{
    shell::SelectionEntry e;
    e.field.name = control;
    e.field.prompt = prompt;
    e.field.picture = QStringLiteral("@s40");
    e.field.autoEntryValues = 6;
    QString *bound = &global;
    e.field.get = [bound] { return files::expr::Value::string(rt::clip(*bound)); };
    e.field.set = [bound](const files::expr::Value &v) { *bound = rt::clip(v.toText()).left(40); };
    win::FormLookup l;
    l.file = &file;
    l.keyField = nameField;
    l.find = std::move(find);
    l.browse = std::move(lookup);
    e.field.lookup = l;
    return e;
}

shell::SelectionEntry codeRangeEntry(const QString &control, const QString &prompt,
                                     const QString &tip, int32_t &global, files::DataFile &file,
                                     int codeField, int nameField, std::function<bool()> find,
                                     win::Procedure lookup)
{
    shell::SelectionEntry e;
    e.field.name = control;
    e.field.prompt = prompt;
    e.field.tip = tip;
    e.field.picture = QStringLiteral("@n06");
    e.field.autoEntry = false;
    int32_t *bound = &global;
    e.field.get = [bound] { return files::expr::Value::number(rt::Decimal(*bound)); };
    e.field.set = [bound](const files::expr::Value &v) {
        *bound = int32_t(v.toNumber().toInt64());
    };
    win::FormLookup l;
    l.file = &file;
    l.keyField = codeField;
    l.find = std::move(find);
    l.browse = std::move(lookup);
    e.field.lookup = l;
    e.nameField = nameField;
    e.nameWidth = 30;
    return e;
}

} // namespace listings
