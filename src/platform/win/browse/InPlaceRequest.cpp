/*
 * Runs one insert, change or delete for a list row edited in place, and answers 1 when it went
 * through, 2 when not. The entries are filled from the record buffer, and what is typed is
 * converted back and checked before the file is written. A refused entry, or a write that can be
 * tried again, returns the user to the open editor, so the work loops until it succeeds or is
 * given up. The move asked for in the editor reaches the context only on success.
 */
#include "platform/win/browse/InPlaceRequest.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "platform/rt/Picture.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/ListEditInPlace.h"
#include "platform/win/browse/RecordWrites.h"

#include <QStringList>
#include <optional>

namespace win {

using files::expr::Value;

namespace {

QString shownText(const files::RecordBase &record, const BrowseColumn &column)
{
    // Without a valid picture the plain value is shown. Trimming keeps a picture's padding out of
    // the entry.
    const Value value = FieldAccess::read(record, column.field);
    const rt::Picture picture = rt::Picture::parse(column.picture);
    QString text;
    if (!picture.isValid())
        text = value.toText();
    else if (value.isNumber())
        text = picture.format(value.toNumber());
    else
        text = picture.format(value.toText());
    return text.trimmed();
}

// The value an entry's text stands for, or none when its picture or field refuses it.
std::optional<Value> typedValue(const files::RecordBase &record, const BrowseColumn &column,
                                const QString &text)
{
    const rt::Picture picture = rt::Picture::parse(column.picture);
    std::optional<Value> value;
    if (picture.isValid() && picture.kind() == rt::Picture::Kind::Date) {
        if (const auto day = picture.deformatDate(text))
            value = Value::number(rt::Decimal(*day));
    } else if (picture.isValid() && picture.kind() == rt::Picture::Kind::Number) {
        if (const auto n = picture.deformatNumber(text))
            value = Value::number(*n);
    } else if (FieldAccess::isText(record, column.field)) {
        // Text is taken as typed, without trimming.
        value = Value::string(text);
    } else if (const auto n = rt::Decimal::parse(text.trimmed().isEmpty() ? QStringLiteral("0")
                                                                          : text.trimmed())) {
        // An empty entry for a number counts as 0 rather than as a refusal.
        value = Value::number(*n);
    }
    // A value can parse well and still not fit its field; it is refused here, before it reaches
    // the record.
    if (value && !FieldAccess::fits(record, column.field, *value))
        value.reset();
    return value;
}

} // namespace

QCoro::Task<int> runInPlaceRequest(const BrowseDeclaration &declaration, ListEditInPlace &editor,
                                   int row, int request)
{
    files::DataFile &file = *declaration.file;
    files::RecordBase &record = file.record();
    rt::Context &context = rt::Context::current();
    // Cleared first, so a request that fails or is given up leaves no earlier move behind.
    context.solicitacaoVCR = 0;
    if (request == 3)
        co_return co_await recordwrites::removeConfirmed(file) ? 1 : 2;

    // The buffer as it stood on entry: the state to return to on cancel, the base for each
    // attempt, and the measure of whether a change altered anything.
    const QByteArray copy = record.image();
    QStringList texts;
    // Texts go in the order of editColumns, and the typed ones are read back by the same index.
    for (int column : declaration.editColumns)
        texts << shownText(record, declaration.columns[size_t(column)]);
    int answer = co_await editor.edit(row, declaration.editColumns, texts, request == 2);
    int result = 2;
    for (;;) {
        if (answer != 1) {
            record.setImage(copy);
            break;
        }
        // Every entry checked before anything is written.
        record.setImage(copy);
        // Starting again from the copy drops what an earlier attempt wrote, including the entries
        // accepted before a refused one.
        const QStringList typed = editor.texts();
        int refused = -1;
        for (size_t i = 0; i < declaration.editColumns.size() && refused < 0; ++i) {
            const BrowseColumn &column = declaration.columns[size_t(declaration.editColumns[i])];
            const auto value = typedValue(record, column, typed.value(int(i)));
            if (value)
                FieldAccess::write(record, column.field, *value);
            else
                refused = declaration.editColumns[i];
        }
        // The editor is told the column's number, not the entry's place: with editColumns {2, 5},
        // a bad second entry gives 5.
        if (refused >= 0) {
            editor.refuse(refused);
            answer = co_await editor.resume();
            continue;
        }
        const int move = editor.move();
        if (request == 1) {
            if (co_await recordwrites::add(file, declaration.keyDescriptions)) {
                result = 1;
                context.solicitacaoVCR = move;
                break;
            }
        } else if (record.image() == copy) {
            // Images are compared after conversion, so "07" typed over a numeric 7 counts as
            // unchanged.
            result = 1; // nothing changed: nothing written
            context.solicitacaoVCR = move;
            break;
        } else {
            const int written = co_await recordwrites::change(file, declaration.editWrite);
            if (written == 0) {
                result = 1;
                context.solicitacaoVCR = move;
                break;
            }
            // Result 3 keeps the editor open for another try; the other failures end the request
            // with 2.
            if (written != 3) {
                // Given up, or another station's version: the row shows what is stored.
                if (written == 1)
                    record.setImage(copy);
                break;
            }
        }
        answer = co_await editor.resume(); // the entries keep what was typed
    }
    editor.close();
    co_return result;
}

} // namespace win
