/*
 * Turns a record layout into the SQL for one SQLite table and moves values between record images
 * and prepared statements. The constructor derives the columns first and builds the select,
 * insert, delete and key statements from them; updates and shorter inserts are written on demand
 * and kept. Selects give _position and _changes, then the columns, then the memos, and the readers
 * count on that order. Writers number values the same way, memos after columns, so a list from
 * changedValues() or insertedValues() serves both the statement's text and bindValues().
 */
#include "TableSchema.h"

#include "Cp1252.h"
#include "NoCaseCollation.h"
#include "RecordBase.h"
#include "StoredRow.h"
#include "platform/rt/Decimal.h"
#include "platform/rt/DecimalText.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>

namespace files {

namespace {

bool isInteger(FieldType type)
{
    return type == FieldType::Byte || type == FieldType::Short || type == FieldType::UShort ||
           type == FieldType::Long || type == FieldType::ULong;
}

bool isText(FieldType type)
{
    return type == FieldType::String || type == FieldType::CString;
}

// Up to 18 digits, the units stay below 10^18 and fit SQLite's 64-bit integer; with 19 digits they
// might not. So 123.45 in a DECIMAL(7,2) is stored as the integer 12345, while wider ones are
// stored as text. Table creation, binding, reading and the DEFAULT test all ask here, and must
// agree.
bool decimalAsInteger(const TableSchema::Column &c)
{
    return c.digits <= 18;
}

QByteArray join(const std::vector<QByteArray> &parts, const char *separator)
{
    QByteArray out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

// Length of a STRING value without its trailing blanks.
int clippedLength(const char *p, int n)
{
    // Eight blanks at a time: most text fields of a new record are blank.
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    // The words are taken from the end. With "AB" in 20 bytes, n goes from 20 to 12 to 4, and the
    // loop below then takes it to 2. A word that is not all blanks stops this loop without
    // lowering n, and its blanks are left to the loop below.
    for (uint64_t word = 0; n >= 8; n -= 8) {
        std::memcpy(&word, p + n - 8, 8);
        if (word != blanks)
            break;
    }
    while (n > 0 && (p[n - 1] == ' '))
        --n;
    return n;
}

// Bytes below 0x80 mean the same in Windows-1252 and in UTF-8, so such text can pass between image
// and table without conversion.
bool isAscii(const char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// How long bound bytes stay as they are. A write is stepped as soon as it is bound,
// before anything changes its record: SQLite may read them where they are. A read may
// be stepped again after its record buffer took a row: SQLite keeps a copy.
enum class Bytes
{
    Copied,
    InPlace
};

sqlite3_destructor_type lifetime(Bytes bytes)
{
    return bytes == Bytes::InPlace ? SQLITE_STATIC : SQLITE_TRANSIENT;
}

void bindText(sqlite3_stmt *s, int param, const char *p, int n, Bytes bytes)
{
    // A blank value needs no copy: most columns of a new record are blank, and each copy
    // is an allocation and its release.
    if (n == 0) {
        sqlite3_bind_text(s, param, "", 0, SQLITE_STATIC);
        return;
    }
    if (isAscii(p, n)) {
        sqlite3_bind_text(s, param, p, n, lifetime(bytes));
        return;
    }
    // The table holds UTF-8, so other characters are converted first. The converted bytes die with
    // this function, which is why SQLite must copy them whatever lifetime the caller named.
    const QByteArray utf8 = cp1252::decode(p, n).toUtf8();
    sqlite3_bind_text(s, param, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Text of a column into `n` bytes of the image, padded with `pad`. A column is looked up
// once (sqlite3_column_value) and read from its value: each sqlite3_column_* call finds
// the column again, and a row has many.
void readText(sqlite3_stmt *s, int col, char *out, int n, char pad)
{
    sqlite3_value *value = sqlite3_column_value(s, col);
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    // Asked after the text: fetching the text may convert the value, and the length has to be that
    // of the converted form.
    const int length = sqlite3_value_bytes(value);
    if (text && isAscii(text, length)) {
        const int copied = std::min(n, length);
        std::memcpy(out, text, copied);
        std::memset(out + copied, pad, n - copied);
        return;
    }
    if (text && cp1252::encodeUtf8(text, length, out, n, pad))
        return;
    // Also the way for a NULL, which has no text and a length of 0: the field is then nothing but
    // padding.
    cp1252::encode(QString::fromUtf8(text, length), out, n, pad);
}

// Copied bytewise because a field's offset in the image need not be aligned for its type. The
// bytes are in the machine's own order, as loadInteger() reads them back.
template <class V> void storeInteger(char *p, long long v)
{
    const V stored = static_cast<V>(v);
    std::memcpy(p, &stored, sizeof(V));
}

template <class V> long long loadInteger(const char *p)
{
    V v;
    std::memcpy(&v, p, sizeof(V));
    return v;
}

// The units of a DECIMAL stored as the text this engine writes ("-123.45600000"), in
// `places`, without making a Decimal: wide DECIMALs are read on every row. Nullopt for any
// other text (the general reading decides about it).
std::optional<__int128> plainDecimalText(const char *text, int places)
{
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    constexpr int mostDigits = 36; // with the places still to scale, well inside __int128
    __int128 units = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits)
        units = units * 10 + (*p - '0');
    // At least one digit is needed before the point, and one after it if there is a point: ".5"
    // and "12." are left to the general reading.
    if (digits == 0)
        return std::nullopt;
    int fraction = 0;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++fraction)
            units = units * 10 + (*p - '0');
        if (fraction == 0)
            return std::nullopt;
    }
    // Anything after the number, or more decimals than the column has, also goes to the general
    // reading. Leading zeros count as digits here.
    if (*p != '\0' || fraction > places || digits + places > mostDigits)
        return std::nullopt;
    // Scales up to the column's places: "1.5" with 3 places has units 15 and one decimal, so it is
    // multiplied by 100 and gives 1500.
    units *= rt::Decimal::powerOfTen(places - fraction);
    return negative ? -units : units;
}

// The units of a stored DECIMAL, or nullopt when the column holds no value the field
// could have written.
std::optional<__int128> storedDecimal(sqlite3_stmt *s, int col, const TableSchema::Column &c)
{
    const __int128 limit = rt::Decimal::powerOfTen(c.digits);
    __int128 units = 0;
    sqlite3_value *stored = sqlite3_column_value(s, col);
    // The value must have the storage class that bindColumn() writes for this width. Any other
    // class, NULL included, counts as damaged and is not converted.
    if (decimalAsInteger(c)) {
        if (sqlite3_value_type(stored) != SQLITE_INTEGER)
            return std::nullopt;
        units = sqlite3_value_int64(stored);
    } else {
        if (sqlite3_value_type(stored) != SQLITE_TEXT)
            return std::nullopt;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(stored));
        if (!text || !*text)
            return 0; // a column added by a layout change
        if (const auto plain = plainDecimalText(text, c.places)) {
            units = *plain;
        } else {
            const auto value = rt::Decimal::parse(std::string_view(text));
            // A value with more decimals than the column is refused, not rounded, so the rounded()
            // below only adds places.
            if (!value || value->places() > c.places || !value->fitsIn(c.digits, c.places))
                return std::nullopt;
            units = value->rounded(c.places).units();
        }
    }
    // The limit is ten to the number of digits: a DECIMAL(5,2) has the limit 100000, so 99999
    // (999.99) passes and 100000 (1000.00) does not.
    if (units >= limit || units <= -limit)
        return std::nullopt;
    return units;
}

long long integerAt(const char *p, FieldType type)
{
    switch (type) {
    case FieldType::Byte:
        return loadInteger<uint8_t>(p);
    case FieldType::Short:
        return loadInteger<int16_t>(p);
    case FieldType::UShort:
        return loadInteger<uint16_t>(p);
    case FieldType::Long:
        return loadInteger<int32_t>(p);
    case FieldType::ULong:
        return loadInteger<uint32_t>(p);
    default:
        return 0;
    }
}

// Binds one column's value from the image. For a write, text keeps pointing into the image, so the
// statement must be stepped before the record changes. With `search` the value is an anchor for a
// key: text is copied, and the result is always true. Otherwise false means that a DECIMAL's
// packed bytes did not unpack, and the statement must not be run, although a value was bound.
bool bindColumn(sqlite3_stmt *s, int param, const TableSchema::Column &c, const char *image,
                bool search)
{
    const char *p = image + c.offset;
    if (c.raw) {
        sqlite3_bind_blob(s, param, p, c.size, SQLITE_TRANSIENT);
        return true;
    }
    switch (c.type) {
    case FieldType::String:
    case FieldType::CString: {
        // A CSTRING ends at its first zero byte; with none it runs to the full size and not
        // beyond.
        int n = c.type == FieldType::CString ? int(strnlen(p, c.size)) : c.size;
        if (search) {
            // A value of the highest characters lies above every stored text.
            int high = 0;
            while (high < n && static_cast<unsigned char>(p[high]) == 0xFF)
                ++high;
            if (n > 0 && high == n) {
                sqlite3_bind_text(s, param, "\xF4\x8F\xBF\xBF", 4, SQLITE_STATIC);
                return true;
            }
            // A search drops trailing zero bytes as well as blanks, so a key field that was merely
            // zeroed looks for the empty string, as a blank one does. A write drops only blanks.
            if (c.type == FieldType::String)
                while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
                    --n;
        } else if (c.type == FieldType::String) {
            n = clippedLength(p, n);
        }
        bindText(s, param, p, n, search ? Bytes::Copied : Bytes::InPlace);
        return true;
    }
    case FieldType::Decimal: {
        __int128 units = 0;
        const bool valid = rt::unitsFromPacked(p, c.size, units);
        if (decimalAsInteger(c)) {
            sqlite3_bind_int64(s, param, static_cast<sqlite3_int64>(units));
        } else {
            char text[rt::decimalTextSize];
            const int n = rt::writeDecimalText(rt::Decimal::fromUnits(units, c.places), text);
            // Copied, since the text buffer ends with this block, before the statement is stepped.
            sqlite3_bind_text(s, param, text, n, SQLITE_TRANSIENT);
        }
        return valid || search;
    }
    default:
        sqlite3_bind_int64(s, param, integerAt(p, c.type));
        return true;
    }
}

} // namespace

// Quotes an identifier for SQL by doubling the quotes inside it: a"b becomes "a""b". This lets
// names hold blanks, reserved words or punctuation.
QByteArray TableSchema::quote(const QString &identifier)
{
    QByteArray out = identifier.toUtf8();
    out.replace('"', "\"\"");
    return '"' + out + '"';
}

// Builds the schema on first use and shares it afterwards. Table names differing only in case
// share an entry, which keeps the spelling of the first call. The layout is known by its address,
// so equal layouts at two addresses get two schemas, and a layout must stay where it is while its
// schema is in use.
std::shared_ptr<const TableSchema> TableSchema::of(const Layout &layout, const QString &table)
{
    static auto &cache = *new QHash<QString, std::shared_ptr<const TableSchema>>; // never freed
    const QString key =
        QString::number(reinterpret_cast<quintptr>(&layout)) + u'|' + table.toUpper();
    auto &entry = cache[key];
    if (!entry)
        entry = std::make_shared<TableSchema>(layout, table);
    return entry;
}

TableSchema::TableSchema(const Layout &layout, const QString &table)
    : m_layout(layout), m_table(table), m_quotedTable(quote(table))
{
    // Must come first: the texts below and the keys are all made from the columns found here.
    addColumns();

    std::vector<QByteArray> names;
    for (const auto &c : m_columns)
        names.push_back(c.name);
    for (const auto &m : m_memoColumns)
        names.push_back(m);
    // The two leading columns are why readRow() and readColumns() start at result column 2. This
    // text is also the prefix that narrowed() looks for, so key statements have to contain it
    // unchanged.
    m_selectList = "SELECT _position,_changes" +
                   (names.empty() ? QByteArray() : "," + join(names, ",")) + " FROM " +
                   m_quotedTable;

    std::vector<QByteArray> params;
    for (size_t i = 0; i < names.size(); ++i)
        params.push_back('?' + QByteArray::number(qulonglong(i + 1)));
    // SQL has no insert with an empty column list, so a table without columns or memos needs
    // DEFAULT VALUES.
    m_insert = names.empty() ? "INSERT INTO " + m_quotedTable + " DEFAULT VALUES"
                             : "INSERT INTO " + m_quotedTable + "(" + join(names, ",") +
                                   ") VALUES(" + join(params, ",") + ")";
    m_delete = "DELETE FROM " + m_quotedTable + " WHERE _position=?1";
    // Deletes nothing when the row's change counter is no longer ?2, so the number of rows deleted
    // tells whether the row was still as it was read.
    m_deleteWatched = m_delete + " AND _changes=?2";
    m_byPosition = m_selectList + " WHERE _position=?1";
    m_recordNext = m_selectList + " WHERE _position>?1 ORDER BY _position LIMIT ?2";
    m_recordPrevious = m_selectList + " WHERE _position<?1 ORDER BY _position DESC LIMIT ?2";
    m_count = "SELECT count(*) FROM " + m_quotedTable;

    for (const auto &key : m_layout.keys)
        m_keys.push_back(makeKeySql(key, m_layout.expandedComponents(key),
                                    quote(m_table + QStringLiteral("__") + key.name)));
}

// The columns in the order of the select list, each with `qualifier` put before it as it stands:
// it must bring its own dot, as in "t.". A row selected this way can be read by readRow().
QByteArray TableSchema::columnList(const QByteArray &qualifier) const
{
    QByteArray out = qualifier + "_position," + qualifier + "_changes";
    for (const auto &c : m_columns)
        out += ',' + qualifier + c.name;
    for (const auto &m : m_memoColumns)
        out += ',' + qualifier + m;
    return out;
}

void TableSchema::addColumns()
{
    const auto &fields = m_layout.fields;
    for (int i = 0; i < int(fields.size()); ++i) {
        const auto &f = fields[i];
        if (f.over >= 0) { // laid over another field: its bytes are stored there
            // The members of a group laid over another field lie over the same bytes, so they are
            // skipped with it.
            if (f.type == FieldType::Group)
                i += f.totalMembers;
            continue;
        }
        if (f.type == FieldType::Group) {
            // A repeated group becomes one raw column with all its occurrences, and its members
            // get none. A single group gets no column: the loop goes on to its members, which get
            // their own.
            if (f.dim > 1) {
                m_columns.push_back({quote(f.name), f.type, f.offset, f.size * f.dim, 0, 0, true});
                i += f.totalMembers;
            }
            continue;
        }
        // An array gets a column for each element, numbered from 1: a field of 4 bytes at offset
        // 10 with 3 elements gives name_1 at 10, name_2 at 14 and name_3 at 18.
        for (int e = 0; e < f.dim; ++e) {
            const QString name = f.dim == 1 ? f.name : f.name + u'_' + QString::number(e + 1);
            m_columns.push_back(
                {quote(name), f.type, f.offset + e * f.size, f.size, f.digits, f.places, false});
        }
    }
    for (const auto &m : m_layout.memos)
        m_memoColumns.push_back(quote(m.name));
    using Kind = NewColumn::Kind;
    // One entry for each column, at the same index: bindSameInsert() reads both lists side by
    // side. CSTRINGs, DECIMALs kept as text and raw columns stay Other and take the general path.
    for (const auto &c : m_columns) {
        Kind kind = Kind::Other;
        if (!c.raw && c.type == FieldType::String)
            kind = Kind::Text;
        else if (!c.raw && c.type == FieldType::Decimal && decimalAsInteger(c))
            kind = Kind::Packed;
        else if (!c.raw && isInteger(c.type))
            kind = Kind::Integer;
        m_newColumns.push_back({c.offset, c.size, kind, static_cast<unsigned char>(c.type)});
    }
}

// Makes the statements for a key in an order other than its declared one. The index name ends in a
// hash of the components, so the same order always gives the same name and CREATE INDEX IF NOT
// EXISTS finds the index again. Field 3 ascending and field 5 descending hash "3+5-", or
// "rows:3+5-" when the index carries rows. Flags such as NoCase and Opt still come from the key.
TableSchema::KeySql TableSchema::indexOn(int key, const std::vector<KeyComponent> &components,
                                         bool carriesRows) const
{
    QByteArray signature = carriesRows ? "rows:" : "";
    for (const auto &c : components)
        signature += QByteArray::number(c.field) + (c.descending ? "-" : "+");
    const auto hash =
        QCryptographicHash::hash(signature, QCryptographicHash::Sha1).toHex().left(10);
    const auto &info = m_layout.keys[key];
    return makeKeySql(
        info, components,
        quote(m_table + QStringLiteral("__") + info.name + u'_' + QString::fromLatin1(hash)),
        carriesRows);
}

// Builds the statements that read a table in the order of one key, and the index for them. Rows
// with equal key values are ordered by _position, so each row has one definite place and reading
// can go on from any row. Throws if a component has no column of its own.
TableSchema::KeySql TableSchema::makeKeySql(const KeyInfo &info,
                                            const std::vector<KeyComponent> &components,
                                            const QByteArray &indexName, bool carriesRows) const
{
    KeySql k;
    k.indexName = indexName;
    const bool noCase = info.flags & NoCase;
    std::vector<QByteArray> exprs, plain, collations, indexCols, optTerms;
    for (const auto &comp : components) {
        const auto &f = m_layout.fields[comp.field];
        int column = -1;
        // Matched by offset and type, not by name: a field laid over another of the same type at
        // the same place finds that one's column. For an array it is the first element's. Raw
        // columns are passed over, as SQL cannot compare a member inside them.
        for (int c = 0; c < int(m_columns.size()); ++c)
            if (!m_columns[c].raw && m_columns[c].offset == f.offset &&
                m_columns[c].type == f.type) {
                column = c;
                break;
            }
        if (column < 0)
            throw std::logic_error("files: a key component has no column of its own");
        const auto &col = m_columns[column];
        k.columns.push_back(column);
        k.descending.push_back(comp.descending);
        QByteArray expr = col.name;
        const QByteArray collation = noCase && isText(col.type)
                                         ? QByteArray(" COLLATE ") + noCaseCollationName
                                         : QByteArray();
        expr += collation;
        exprs.push_back(expr);
        plain.push_back(col.name);
        collations.push_back(collation);
        indexCols.push_back(expr + (comp.descending ? " DESC" : ""));
        // Joined with OR below: for a text A and a number B the condition is (A<>'' OR B<>0). A
        // row with A empty and B zero is left out, one with A empty and B 5 is kept.
        optTerms.push_back(col.name + (isText(col.type) ? "<>''" : "<>0"));
    }
    // Without components only the index name is filled in and the statement texts stay empty, so
    // callers must look at `usable` first.
    k.usable = !components.empty();
    if (!k.usable)
        return k;

    const int n = int(exprs.size());
    const QByteArray opt = (info.flags & Opt) ? "(" + join(optTerms, " OR ") + ")" : QByteArray();
    k.optCondition = opt;
    const auto param = [](int i) { return '?' + QByteArray::number(i); };
    // The numbers are the same in all the key's statements: with two components, ?1 and ?2 are the
    // values, ?3 the position and ?4 the limit. The limit stays ?4 even where no position is used,
    // so it must be bound by that number.
    const QByteArray positionParam = param(n + 1);
    const QByteArray limitParam = param(n + 2);

    std::vector<QByteArray> ascending, descending;
    // Forward and backward order, not SQL's ASC and DESC: for A ascending and B descending,
    // forward is A, B DESC and backward is A DESC, B. Backward must reverse every component for
    // the two to mirror each other.
    for (int i = 0; i < n; ++i) {
        ascending.push_back(exprs[i] + (k.descending[i] ? " DESC" : ""));
        descending.push_back(exprs[i] + (k.descending[i] ? "" : " DESC"));
    }
    const QByteArray orderNext =
        " ORDER BY " + join(ascending, ",") + ",_position LIMIT " + limitParam;
    const QByteArray orderPrevious =
        " ORDER BY " + join(descending, ",") + ",_position DESC LIMIT " + limitParam;

    // Repeated in the queries because SQLite uses a partial index only where the query's own
    // condition implies the index's.
    const QByteArray optAnd = opt.isEmpty() ? QByteArray() : " AND " + opt;
    const QByteArray optWhere = opt.isEmpty() ? QByteArray() : " WHERE " + opt;
    const bool uniform =
        std::none_of(k.descending.begin(), k.descending.end(), [](bool d) { return d; });

    // The rows past the anchor (values ?1..?n, position ?n+1) in key order. An
    // ascending key compares the row value at once, plain columns against values that
    // carry the key's collation (a collated column would end SQLite's seek at the
    // first component); otherwise the rows are taken as a chain of index ranges: same
    // values and a later position, then a greater last component with the others
    // equal, and so on down to a greater first component.
    // With `leading` components, the rows whose first ones equal the anchor's alone.
    const auto past = [&](bool forward, int leading) -> QByteArray {
        const QByteArray &order = forward ? orderNext : orderPrevious;
        std::vector<QByteArray> same;
        for (int j = 0; j < leading; ++j)
            same.push_back(exprs[j] + "=" + param(j + 1) + " AND ");
        // For components A and B going forward with one leading, this gives A=?1 AND
        // (B,_position)>(?2,?3). With all components leading only the position is compared. A row
        // value compares all its parts in one direction, so it cannot serve a key that mixes them.
        if (uniform) {
            std::vector<QByteArray> columns, params;
            for (int i = leading; i < n; ++i) {
                columns.push_back(plain[size_t(i)] + ",");
                params.push_back(param(i + 1) + collations[size_t(i)] + ",");
            }
            return m_selectList + " WHERE " + join(same, "") + "(" + join(columns, "") +
                   "_position)" + (forward ? ">" : "<") + "(" + join(params, "") + positionParam +
                   ")" + optAnd + order;
        }
        std::vector<QByteArray> branches;
        // For A ascending and B descending going forward, the branches are A=?1 AND B=?2 AND
        // _position>?3, then A=?1 AND B<?2, then A>?1. With one leading component the last is not
        // made, which keeps the rows within A=?1.
        for (int i = n; i >= leading; --i) {
            std::vector<QByteArray> parts;
            for (int j = 0; j < i; ++j)
                parts.push_back(exprs[j] + "=" + param(j + 1));
            if (i == n) {
                parts.push_back(QByteArray("_position") + (forward ? ">" : "<") + positionParam);
            } else {
                // The later rows have greater values when going forward on an ascending component
                // or backward on a descending one, and smaller values in the other two cases.
                const bool greater = forward != k.descending[i];
                parts.push_back(exprs[i] + (greater ? ">" : "<") + param(i + 1));
            }
            // SQLite takes no ORDER BY or LIMIT on a single member of a UNION ALL, hence the inner
            // select. The nearest rows come from the first branch, so the order of the branches is
            // part of the result's order; the outer limit cuts the total to what was asked.
            branches.push_back("SELECT * FROM (" + m_selectList + " WHERE " + join(parts, " AND ") +
                               optAnd + order + ")");
        }
        return join(branches, " UNION ALL ") + " LIMIT " + limitParam;
    };
    k.nextFromStart = m_selectList + optWhere + orderNext;
    k.previousFromEnd = m_selectList + optWhere + orderPrevious;
    k.nextAfter = past(true, 0);
    k.previousBefore = past(false, 0);
    // The entry at index 0 holds one leading component fixed, so a caller with `leading`
    // components uses index leading - 1.
    for (int leading = 1; leading <= n; ++leading) {
        k.nextWithin.push_back(past(true, leading));
        k.previousWithin.push_back(past(false, leading));
    }
    std::vector<QByteArray> equal;
    for (int i = 0; i < n; ++i)
        equal.push_back(exprs[i] + "=" + param(i + 1));
    // All rows with the anchor's key values, by position; equalAfter goes on behind a known
    // position, so a long run of duplicates can be read in portions.
    k.equal = m_selectList + " WHERE " + join(equal, " AND ") + optAnd + orderNext;
    k.equalAfter = m_selectList + " WHERE " + join(equal, " AND ") + " AND _position>" +
                   positionParam + optAnd + orderNext;

    // The position next, as the order's last term, then the rest of the row but its memos:
    // the order and the keyset conditions stay those of the key.
    if (carriesRows) {
        indexCols.push_back("_position");
        indexCols.push_back("_changes");
        // Key columns are already in the index and are not added twice. With the others added, a
        // select that leaves out the memos can be answered from the index without visiting the
        // table.
        for (int c = 0; c < int(m_columns.size()); ++c)
            if (std::find(k.columns.begin(), k.columns.end(), c) == k.columns.end())
                indexCols.push_back(m_columns[size_t(c)].name);
    }
    // The Index flag overrides uniqueness. Where the Opt condition makes the index partial, the
    // rows it leaves out are not checked for duplicates either.
    const bool unique = info.unique() && !(info.flags & Index);
    k.createIndex = QByteArray("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                    indexName + " ON " + m_quotedTable + "(" + join(indexCols, ",") + ")" +
                    optWhere;
    return k;
}

// The types and defaults here must match what bindColumn() binds and what holdsDefault() takes for
// a default. _position is SQLite's rowid under another name; AUTOINCREMENT keeps the numbers of
// deleted rows from being given out again.
QByteArray TableSchema::createTable(Positions positions) const
{
    QByteArray sql = "CREATE TABLE " + m_quotedTable + "(_position INTEGER PRIMARY KEY" +
                     (positions == Positions::NeverReused ? " AUTOINCREMENT" : "") +
                     ",_changes INTEGER NOT NULL DEFAULT 0";
    for (const auto &c : m_columns) {
        sql += "," + c.name;
        if (c.raw)
            sql += " BLOB";
        else if (isText(c.type) || (c.type == FieldType::Decimal && !decimalAsInteger(c)))
            sql += " TEXT NOT NULL DEFAULT ''";
        else
            sql += " INTEGER NOT NULL DEFAULT 0";
    }
    // Memos may be NULL, which readRow() turns into an empty memo.
    for (size_t i = 0; i < m_memoColumns.size(); ++i)
        sql += "," + m_memoColumns[i] + (m_layout.memos[i].blob ? " BLOB" : " TEXT");
    return sql + ")";
}

// Puts one result column into its place in the image. Returns false only for a DECIMAL whose
// stored value does not fit the field; the field is then set to zero, so the image stays readable.
bool TableSchema::readColumn(sqlite3_stmt *s, int col, const Column &c, char *image) const
{
    char *p = image + c.offset;
    if (c.raw) {
        // A stored group shorter than the column is filled up with zero bytes and a longer one is
        // cut: 20 stored bytes in a column of 24 leave the last 4 zero. A NULL gives all zeros.
        const int n = std::min(c.size, sqlite3_column_bytes(s, col));
        if (n > 0)
            std::memcpy(p, sqlite3_column_blob(s, col), n);
        std::memset(p + n, 0, c.size - n);
        return true;
    }
    switch (c.type) {
    case FieldType::String:
        readText(s, col, p, c.size, ' ');
        break;
    case FieldType::CString:
        readText(s, col, p, c.size, '\0');
        // readText() may fill the field to its last byte with text, so the terminator is set
        // afterwards.
        if (c.size > 0)
            p[c.size - 1] = '\0';
        break;
    case FieldType::Decimal: {
        const auto units = storedDecimal(s, col, c);
        rt::Decimal::packUnits(units.value_or(0), p, c.size);
        return units.has_value();
    }
    case FieldType::Byte:
        storeInteger<uint8_t>(p, sqlite3_column_int64(s, col));
        break;
    case FieldType::Short:
        storeInteger<int16_t>(p, sqlite3_column_int64(s, col));
        break;
    case FieldType::UShort:
        storeInteger<uint16_t>(p, sqlite3_column_int64(s, col));
        break;
    case FieldType::Long:
        storeInteger<int32_t>(p, sqlite3_column_int64(s, col));
        break;
    case FieldType::ULong:
        storeInteger<uint32_t>(p, sqlite3_column_int64(s, col));
        break;
    case FieldType::Group:
        break;
    }
    return true;
}

bool TableSchema::readRow(sqlite3_stmt *s, char *image, std::vector<QByteArray> &memos) const
{
    bool sound = true;
    int col = 2;
    // The read stands before `&& sound` on purpose: the other way round, one damaged value would
    // skip all later columns and leave `col` behind.
    for (const auto &c : m_columns)
        sound = readColumn(s, col++, c, image) && sound;
    memos.resize(m_memoColumns.size());
    for (size_t m = 0; m < m_memoColumns.size(); ++m, ++col) {
        const int n = sqlite3_column_bytes(s, col);
        // Blob memos are taken byte for byte. Text memos are UTF-8 in the table and Windows-1252
        // in memory, so their sizes can differ between the two.
        if (m_layout.memos[m].blob) {
            memos[m] = n ? QByteArray(static_cast<const char *>(sqlite3_column_blob(s, col)), n)
                         : QByteArray();
        } else {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, col));
            memos[m] = n ? cp1252::encode(QString::fromUtf8(text, n)) : QByteArray();
        }
    }
    return sound;
}

// The columns that share at least one byte with any of the fields, each once and in table order.
// Going by bytes lets overlays, groups and arrays work alike: a field of 4 bytes at 10 with 3
// elements covers 10 up to but not including 22, so a column at 18 is taken and one at 22 is not.
std::vector<int> TableSchema::columnsOf(const std::vector<int> &fields) const
{
    std::vector<int> columns;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const auto &column = m_columns[size_t(c)];
        const bool holdsOne = std::any_of(fields.begin(), fields.end(), [&](int field) {
            const auto &f = m_layout.fields[size_t(field)];
            const int end = f.offset + f.size * f.dim;
            return column.offset < end && f.offset < column.offset + column.size;
        });
        if (holdsOne)
            columns.push_back(c);
    }
    return columns;
}

QByteArray TableSchema::narrowed(const QByteArray &sql, const std::vector<int> &columns) const
{
    QByteArray select = "SELECT _position,_changes";
    for (int c : columns)
        select += ',' + m_columns[size_t(c)].name;
    select += " FROM " + m_quotedTable;
    QByteArray narrow = sql;
    // Replaces each occurrence, since a key statement made of branches has the select list in all
    // of them. A text without the list comes back unchanged. The rows must then be read by
    // readColumns() with the same `columns`, as their order is now that of the result.
    narrow.replace(m_selectList, select);
    return narrow;
}

// Reads a row of a narrowed() statement. Image bytes outside the given columns are left as they
// were, so the caller prepares them.
bool TableSchema::readColumns(sqlite3_stmt *s, const std::vector<int> &columns, char *image) const
{
    bool sound = true;
    int col = 2;
    for (int c : columns)
        sound = readColumn(s, col++, m_columns[size_t(c)], image) && sound;
    return sound;
}

// Fills `row` from the statement's current row. The image starts from `blank`, or from zeros if
// that is empty, so bytes that no read column covers have a definite value; a `blank` that is
// given must be at least as long as the record. Returns whether all values were sound and leaves
// row.damaged to the caller.
bool TableSchema::readStoredRow(sqlite3_stmt *s, StoredRow &row, const std::vector<int> *columns,
                                const QByteArray &blank) const
{
    const int size = m_layout.recordSize;
    // The buffer is used again only if no one else shares it, which spares an allocation for each
    // row read in a loop.
    if (row.image.size() == size && row.image.isDetached()) {
        if (blank.isEmpty())
            std::memset(row.image.data(), 0, size_t(size));
        else
            std::memcpy(row.image.data(), blank.constData(), size_t(size));
    } else {
        row.image = blank.isEmpty() ? QByteArray(size, '\0') : QByteArray(blank.constData(), size);
    }
    row.position = sqlite3_column_int64(s, 0);
    row.changes = sqlite3_column_int64(s, 1);
    row.partial = columns != nullptr;
    if (!columns)
        return readRow(s, row.image.data(), row.memos);
    // A row object used again could still hold the memos of the row before.
    row.memos.clear();
    return readColumns(s, *columns, row.image.data());
}

// The memo is bound without a copy unless its text needs converting, so the record must keep it
// unchanged until the statement has been stepped. An empty blob memo is bound as a blob of length
// 0, not as NULL.
void TableSchema::bindMemo(sqlite3_stmt *s, int param, const RecordBase &record, int memo) const
{
    const auto &bytes = record.memo(memo);
    if (m_layout.memos[size_t(memo)].blob) {
        if (bytes.isEmpty())
            sqlite3_bind_blob(s, param, "", 0, SQLITE_STATIC);
        else
            sqlite3_bind_blob(s, param, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    } else {
        bindText(s, param, bytes.constData() ? bytes.constData() : "", int(bytes.size()),
                 Bytes::InPlace);
    }
}

// Lists what an update has to write, as value numbers: with 5 columns, 0 to 4 are the columns and
// 5 is the first memo. `storedImage` must be a full image of the same layout. Columns are compared
// as bytes, so a CSTRING that differs only behind its terminator counts as changed.
std::vector<int> TableSchema::changedValues(const RecordBase &record, const QByteArray &storedImage,
                                            const std::vector<QByteArray> &storedMemos) const
{
    std::vector<int> changed;
    const char *now = record.data();
    const char *stored = storedImage.constData();
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const auto &c = m_columns[size_t(i)];
        if (std::memcmp(now + c.offset, stored + c.offset, size_t(c.size)) != 0)
            changed.push_back(i);
    }
    // A memo that `storedMemos` does not reach counts as changed, so it is written and not passed
    // over.
    for (int m = 0; m < int(m_memoColumns.size()); ++m)
        if (size_t(m) >= storedMemos.size() || record.memo(m) != storedMemos[size_t(m)])
            changed.push_back(int(m_columns.size()) + m);
    return changed;
}

namespace {

// What the column's DEFAULT stores (0, ''), as bindColumn() would bind the value: a
// DECIMAL kept as text, an array kept whole never, for the field's own text would differ.
bool holdsDefault(const TableSchema::Column &c, const char *image)
{
    const char *p = image + c.offset;
    if (c.raw)
        return false;
    switch (c.type) {
    case FieldType::String:
        return clippedLength(p, c.size) == 0;
    case FieldType::CString:
        return strnlen(p, size_t(c.size)) == 0;
    case FieldType::Decimal: {
        __int128 units = 0;
        // Packed bytes that do not unpack are no default: the column stays among the values, and
        // binding it then reports the failure.
        return decimalAsInteger(c) && rt::unitsFromPacked(p, c.size, units) && units == 0;
    }
    default:
        return integerAt(p, c.type) == 0;
    }
}

// What became of a new row's value: nothing bound because the DEFAULT stores the same, bound to
// the parameter, or a DECIMAL whose packed bytes do not unpack.
enum class NewValue
{
    Default,
    Bound,
    Invalid
};

// A new row's value of the column: left to its DEFAULT where holdsDefault() says so, else
// bound as bindColumn() binds it; the common kinds read from the image once, the others
// through the full column.
NewValue bindNewValue(sqlite3_stmt *s, int param, const TableSchema::NewColumn &n,
                      const TableSchema::Column &c, const char *image)
{
    using Kind = TableSchema::NewColumn::Kind;
    const char *p = image + n.offset;
    switch (n.kind) {
    case Kind::Text: {
        const int length = clippedLength(p, n.size);
        if (length == 0)
            return NewValue::Default;
        bindText(s, param, p, length, Bytes::InPlace);
        return NewValue::Bound;
    }
    case Kind::Packed: {
        if (rt::packedIsZero(p, n.size)) // cleared, as most of a new record's are
            return NewValue::Default;
        __int128 units = 0;
        if (!rt::unitsFromPacked(p, n.size, units))
            return NewValue::Invalid;
        // Tested on the unpacked value too, so that this path leaves out the same columns as
        // holdsDefault(); otherwise the two would disagree about which insert fits the record.
        if (units == 0)
            return NewValue::Default;
        sqlite3_bind_int64(s, param, static_cast<sqlite3_int64>(units));
        return NewValue::Bound;
    }
    case Kind::Integer: {
        const long long value = integerAt(p, FieldType(n.type));
        if (value == 0)
            return NewValue::Default;
        sqlite3_bind_int64(s, param, value);
        return NewValue::Bound;
    }
    case Kind::Other:
        break;
    }
    if (holdsDefault(c, image))
        return NewValue::Default;
    return bindColumn(s, param, c, image, false) ? NewValue::Bound : NewValue::Invalid;
}

} // namespace

// Lists the values an insert must name, ascending, with the columns left out whose DEFAULT stores
// the same. Memos are always listed, even when empty, since their columns have no DEFAULT;
// bindSameInsert() relies on both.
std::vector<int> TableSchema::insertedValues(const RecordBase &record) const
{
    std::vector<int> values;
    values.reserve(m_columns.size() + m_memoColumns.size());
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (!holdsDefault(m_columns[size_t(i)], record.data()))
            values.push_back(i);
    for (int m = 0; m < int(m_memoColumns.size()); ++m)
        values.push_back(int(m_columns.size()) + m);
    return values;
}

// Tries to bind a record to an insert already prepared for `values`, deciding and binding in one
// pass. OtherValues means the record needs another column list; some parameters may have been
// bound by then, so the statement must be bound anew before it is run. `values` must be ascending,
// as from insertedValues().
TableSchema::SameInsert TableSchema::bindSameInsert(sqlite3_stmt *s, const RecordBase &record,
                                                    const std::vector<int> &values) const
{
    const char *image = record.data();
    size_t next = 0;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const bool inserted = next < values.size() && values[next] == i;
        const NewValue value =
            bindNewValue(s, int(next + 1), m_newColumns[size_t(i)], m_columns[size_t(i)], image);
        // A listed column must have a value and an unlisted one must be at its default. With
        // {0,2}, a non-default value in column 1 ends here, as does a default in column 2. This
        // comes before the test for Invalid, so a bad DECIMAL in an unlisted column gives
        // OtherValues.
        if ((value == NewValue::Default) == inserted)
            return SameInsert::OtherValues;
        if (value == NewValue::Invalid)
            return SameInsert::Invalid;
        if (inserted)
            ++next;
    }
    // After the columns, exactly the memos must be left in the list, because the loop below binds
    // them all.
    if (values.size() - next != m_memoColumns.size())
        return SameInsert::OtherValues;
    for (int m = 0; m < int(m_memoColumns.size()); ++m)
        bindMemo(s, int(++next), record, m);
    return SameInsert::Bound;
}

// Gives the insert that names just these values, with parameters numbered from 1 in list order.
// The reference points into the kept texts and may end with a later call that empties them, so it
// should not be held across calls.
const QByteArray &TableSchema::insertSql(const std::vector<int> &values) const
{
    if (values.size() == m_columns.size() + m_memoColumns.size())
        return m_insert;
    constexpr size_t keptInserts = 64; // a bound, as for the updates
    auto known = m_inserts.find(values);
    if (known != m_inserts.end())
        return known->second;
    if (m_inserts.size() >= keptInserts)
        m_inserts.clear();
    QByteArray sql = "INSERT INTO " + m_quotedTable;
    if (values.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        std::vector<QByteArray> names, params;
        for (int v : values) {
            names.push_back(v < int(m_columns.size())
                                ? m_columns[size_t(v)].name
                                : m_memoColumns[size_t(v) - m_columns.size()]);
            params.push_back('?' + QByteArray::number(qulonglong(params.size() + 1)));
        }
        sql += "(" + join(names, ",") + ") VALUES(" + join(params, ",") + ")";
    }
    return m_inserts.emplace(values, std::move(sql)).first->second;
}

// Gives the update for these values: for two watched ones, ?1 and ?2 are the values, ?3 the
// position and ?4 the change counter expected. If the counter has moved on, no row matches. The
// reference may end with a later call, as with insertSql().
const QByteArray &TableSchema::updateSql(const std::vector<int> &values, bool watched) const
{
    constexpr size_t keptUpdates = 64; // a bound for files written every which way
    auto known = m_updates.find({values, watched});
    if (known != m_updates.end())
        return known->second;
    if (m_updates.size() >= keptUpdates)
        m_updates.clear();
    QByteArray sql = "UPDATE " + m_quotedTable + " SET ";
    int param = 1;
    for (int v : values) {
        sql += v < int(m_columns.size()) ? m_columns[size_t(v)].name
                                         : m_memoColumns[size_t(v) - m_columns.size()];
        sql += "=?" + QByteArray::number(param++) + ',';
    }
    // The counter goes up with each update, which is what the watched statements compare. It also
    // closes the list, so the comma after the last value is never left hanging and an empty
    // `values` still gives a valid statement.
    sql += "_changes=_changes+1 WHERE _position=?" + QByteArray::number(param++);
    if (watched)
        sql += " AND _changes=?" + QByteArray::number(param);
    return m_updates.emplace(std::make_pair(values, watched), std::move(sql)).first->second;
}

// Binds the values in list order from parameter `first` and returns the next free number, which
// for an updateSql() statement bound from 1 is that of the position. Returns -1 at a DECIMAL that
// does not unpack; the rest is then unbound and the statement must not be run.
int TableSchema::bindValues(sqlite3_stmt *s, int first, const RecordBase &record,
                            const std::vector<int> &values) const
{
    int param = first;
    for (int v : values) {
        if (v < int(m_columns.size())) {
            if (!bindColumn(s, param++, m_columns[size_t(v)], record.data(), false))
                return -1;
        } else {
            bindMemo(s, param++, record, v - int(m_columns.size()));
        }
    }
    return param;
}

// Binds the key's values from a record image as search anchors. Bound from 1, the number returned
// is that of the position, and the limit is the one after it. The result of bindColumn() can be
// ignored, as a search never fails there.
int TableSchema::bindKey(sqlite3_stmt *s, int first, const KeySql &key, const char *image) const
{
    int param = first;
    for (int column : key.columns)
        bindColumn(s, param++, m_columns[column], image, true);
    return param;
}

} // namespace files
