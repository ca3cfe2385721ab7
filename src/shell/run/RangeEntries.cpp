/*
 * Builds entries whose get and set closures read and write the caller's global directly, with no
 * copy kept in between. The closures hold pointers or references to that global, and the text
 * entry also to its file, so these must outlive the entry. Building an entry reads no record;
 * finding, browsing and marking wait until the closures are called.
 */
#include "shell/run/RangeEntries.h"

#include "data/files/FILIAIS.h"
#include "platform/files/DataFile.h"
#include "platform/rt/Text.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/FieldAccess.h"
#include "shell/PickedBounds.h"

namespace shell {

// The name is taken by value so that the coroutine's frame owns it. The procedure found is held in
// the same frame until its run has been awaited.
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
    // Cuts the text to the global's width: with a width of 4, ABCDEF is stored as ABCD.
    e.field.set = [bound, width](const files::expr::Value &v) {
        *bound = rt::clip(v.toText()).left(width);
    };
    win::FormLookup l;
    l.file = &file;
    l.keyField = keyField;
    l.find = std::move(find);
    l.browse = std::move(lookup);
    e.field.lookup = l;
    files::DataFile *looked = &file;
    // Reads the key from the file's record buffer when called, so the chosen record must still be
    // there. The whole key is passed beside the global, which may hold only its first `width`
    // characters.
    e.picked = [bound, looked, keyField] {
        const QString whole = rt::clip(win::FieldAccess::read(looked->record(), keyField).toText());
        PickedBounds::shared().mark(*bound, *looked, whole);
    };
    return e;
}

SelectionEntry roomRangeEntry(const char *control, const char *prompt, const char *tip,
                              int32_t &global, const char *button, const char *nameControl)
{
    using data::FILIAIS;
    SelectionEntry room;
    room.field.name = QString::fromLatin1(control);
    room.field.prompt = QString::fromUtf8(prompt);
    room.field.picture = QStringLiteral("@n03");
    room.field.tip = QString::fromUtf8(tip);
    // Capturing the reference parameter binds to the caller's variable itself, so the closure
    // stays valid after this function returns.
    room.field.get = [&global] { return files::expr::Value::number(global); };
    room.field.set = [&global](const files::expr::Value &v) {
        global = int32_t(v.toNumber().toInt64());
    };
    win::FormLookup lookup;
    lookup.file = &FILIAIS;
    lookup.keyField = FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL"));
    // Takes no code as an argument: it searches with whatever key the record buffer holds at that
    // moment.
    lookup.find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
    // The name is resolved at each call, so the procedure may be registered after the entry is
    // built.
    lookup.browse = [] { return callNamed(QStringLiteral("PesquisaTrevolandimes")); };
    lookup.button = QString::fromLatin1(button);
    room.field.lookup = lookup;
    room.nameField = FILIAIS.fieldIndex(QStringLiteral("NOMEFILIAL"));
    room.nameWidth = 20;
    room.nameControl = QString::fromLatin1(nameControl);
    room.checkOnOk = true;
    return room;
}

// The date stays a plain number in the global and the picture gives it its form; no lookup is
// attached.
SelectionEntry dateRangeEntry(const char *control, const char *prompt, int32_t &global)
{
    SelectionEntry entry;
    entry.field.name = QString::fromLatin1(control);
    entry.field.prompt = QString::fromUtf8(prompt);
    entry.field.picture = QStringLiteral("@d06");
    entry.field.get = [&global] { return files::expr::Value::number(global); };
    entry.field.set = [&global](const files::expr::Value &value) {
        global = int32_t(value.toNumber().toInt64());
    };
    return entry;
}

} // namespace shell
