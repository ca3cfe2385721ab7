/*
 * Reads a primary table and its joined children in a chosen order through a filter, a batch at a
 * time and in either direction. open() splits the filter into SQL and terms tested in C++, or
 * takes that work over from an earlier view of the same shape. read() takes rows from m_buffer,
 * which fetch() refills with a query that starts after m_anchor, and accept() tests the rest and
 * loads the record buffers. m_anchor follows the last row fetched, m_resume the last row read, so
 * buffered rows can be dropped and fetched again. Order, filter and joins must be set before
 * open().
 */
#include "platform/files/view/View.h"

#include "platform/files/FileErrors.h"
#include "platform/files/ProcessRegistry.h"
#include "platform/files/StatementPool.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/Evaluator.h"
#include "platform/files/expr/FilterError.h"
#include "platform/files/expr/Parser.h"
#include "platform/files/expr/SqlFunctions.h"
#include "platform/files/expr/SqlTranslator.h"

#include <QStringList>
#include <set>
#include <sqlite3.h>

namespace files {

using expr::Value;

namespace {

constexpr int driverError = 100;
// An order no index gives is sorted anew at every fetch, over every row that passes: such
// a view reads four times more rows a fetch while it reads on (within one turn of the
// event loop), up to this many.
constexpr int sortedBatchLimit = 4096;
// An indexed order reading on within one turn doubles its batch up to this many: fewer
// queries for a long read, and a slice that stops early wastes less than it used.
constexpr int readOnBatchLimit = 256;

// Doubles the quotes inside a name, so that it cannot end the identifier early: A"B is written
// "A""B".
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Slot 0 is the primary file and slot n the n-th join. selectSql() and reset() write "AS t0" out
// in full, so the two spellings must stay the same.
QString alias(int slot)
{
    return QStringLiteral("t%1").arg(slot);
}

// A number is blank at 0, a string at its full width of blanks; a text field of width 0 gives an
// empty string.
Value blankOf(const ViewField &field)
{
    return field.kind == Value::Kind::String ? Value::string(QString(field.width, u' '))
                                             : Value::number(rt::Decimal(0));
}

// Names of the filter: fields of the view's files as columns, anything else through
// the context's bound names.
class ViewResolver : public expr::NameResolver
{
public:
    explicit ViewResolver(std::vector<ViewTable *> tables) : m_tables(std::move(tables)) {}

    std::optional<expr::ResolvedName> resolve(const QString &name) const override
    {
        // A name with "::" skips the files' fields and goes straight to the bound names. For
        // others the first file with that prefix and field wins; a matching prefix without such a
        // field still falls through to the bound names.
        if (!name.contains(QLatin1String("::"))) {
            for (size_t slot = 0; slot < m_tables.size(); ++slot) {
                const QString prefix = m_tables[slot]->prefix().toUpper() + u':';
                if (!name.startsWith(prefix))
                    continue;
                const int field = m_tables[slot]->fieldIndex(name.mid(prefix.size()));
                if (field >= 0)
                    return expr::ResolvedName::ofColumn(int(slot), field,
                                                        m_tables[slot]->fields()[field].kind);
            }
        }
        if (auto binding = expr::BoundNames::current().find(name))
            return expr::ResolvedName::ofBinding(std::move(*binding));
        return std::nullopt;
    }

private:
    std::vector<ViewTable *> m_tables;
};

class SlotRow : public expr::RowSource
{
public:
    // Keeps a pointer and copies nothing, so the terms see the values pairs() has put in the slots
    // at the moment they are tested.
    explicit SlotRow(const std::vector<std::vector<Value>> *values) : m_slots(values) {}
    Value column(int slot, int column) const override
    {
        return (*m_slots)[size_t(slot)][size_t(column)];
    }

private:
    const std::vector<std::vector<Value>> *m_slots;
};

// Every field of the primary file blank.
class BlankRow : public expr::RowSource
{
public:
    // The slot is ignored, so only terms that read no joined file may be tested on this row. The
    // field list is held by reference and must outlive it.
    explicit BlankRow(const std::vector<ViewField> &fields) : m_fields(fields) {}
    Value column(int, int column) const override { return blankOf(m_fields[size_t(column)]); }

private:
    const std::vector<ViewField> &m_fields;
};

// Both results only grow: fields are added to the set and otherSlots is set but not cleared, so
// the caller must start it at false.
void collectColumns(const expr::Node &node, int slot, std::set<int> &fields, bool &otherSlots)
{
    if (node.type == expr::Node::Type::Column) {
        if (node.slot == slot)
            fields.insert(node.column);
        else
            otherSlots = true;
    }
    for (const auto &child : node.children)
        collectColumns(*child, slot, fields, otherSlots);
}

// The node or one below it is of this type.
bool holds(const expr::Node &node, expr::Node::Type type)
{
    if (node.type == type)
        return true;
    for (const auto &child : node.children)
        if (holds(*child, type))
            return true;
    return false;
}

// The field a term "field = value" fixes (value reading no column), or -1.
int fixedField(const expr::Node &term)
{
    if (!term.isComparison() || term.op != expr::BinaryOp::Equal)
        return -1;
    for (int side = 0; side < 2; ++side) {
        const expr::Node &column = *term.children[size_t(side)];
        const expr::Node &value = *term.children[size_t(1 - side)];
        // The kinds must agree: a text column compared with a number is read as a number, so "1"
        // and "01" would both equal 1 and the column would not be held to one value.
        if (column.type == expr::Node::Type::Column && column.slot == 0 &&
            !holds(value, expr::Node::Type::Column) && column.kind == value.kind)
            return column.column;
    }
    return -1;
}

// An empty list counts as true, which lets a view without leftover terms pass every row.
bool allTrue(const std::vector<const expr::Node *> &terms, const expr::RowSource &row)
{
    for (const expr::Node *term : terms)
        if (!expr::Evaluator::isTrue(*term, &row))
            return false;
    return true;
}

// Gathers pointers into the tree itself, so that takeShape() can give those nodes a new binding
// without walking the tree again.
void collectBound(expr::Node &node, std::vector<expr::Node *> &bound)
{
    if (node.type == expr::Node::Type::Bound)
        bound.push_back(&node);
    for (auto &child : node.children)
        collectBound(*child, bound);
}

} // namespace

// What open() works out from the filter, the files and the order, with the queries
// built for it: parsing and translating a filter costs more than reading a page. The
// rows of a page go along, so the next view of the shape reads into memory it has.
struct View::Shape : StatementPool::PooledShape
{
    // The tree owns the nodes that bound, primaryResidual and pairTerms point at, so they must
    // travel together.
    expr::NodePtr tree;
    std::vector<expr::Node *> bound; // looked up again at each opening
    expr::SqlFilter sql, pairSql, blankPairSql;
    QString pairCondition;
    std::vector<const expr::Node *> primaryResidual, pairTerms;
    std::vector<int> readFields;
    int fixedLeading = 0;
    std::map<int, Query> selectSql;
    QStringList partialConditions;
    std::vector<Row> rows;
};

namespace {
// Enough for a browse's page; a long read's batches are not kept idle.
constexpr size_t keptRows = 64;
} // namespace

// The primary and the joined tables are held by reference or pointer and must outlive the view.
View::View(ViewTable &primary) : m_primary(primary) {}

View::~View()
{
    close();
}

// The pairs are field numbers, the child's first and the primary's second. The order of the calls
// sets the slot numbers and the nesting in pairs().
void View::join(ViewTable &child, std::vector<std::pair<int, int>> on, bool inner)
{
    m_joins.push_back(Join{&child, std::move(on), inner});
}

// A text that does not parse leaves an empty order marked invalid; open() then refuses to start
// instead of reading in some other order.
bool View::setOrder(const QString &orderText)
{
    auto order = ViewOrder::parse(orderText, m_primary);
    m_orderValid = order.has_value();
    m_order = order.value_or(ViewOrder());
    return m_orderValid;
}

void View::setOrder(int key)
{
    const auto &keys = m_primary.keys();
    // A key without parts is refused as well. The table keeps such keys in its list only so that
    // the numbers match the declaration.
    m_orderValid = key >= 0 && key < int(keys.size()) && !keys[size_t(key)].parts.empty();
    m_order = m_orderValid ? ViewOrder::ofKey(keys[size_t(key)]) : ViewOrder();
}

void View::setOrder(const ViewOrder &order)
{
    m_order = order;
    m_orderValid = true;
}

// This and setStartFromBuffer() replace each other: the last call before open() decides.
void View::setStart(std::vector<Value> leadingValues)
{
    m_start = std::move(leadingValues);
    m_startFromBuffer = 0;
}

// Only the count is kept here; the values are taken from the record buffer in open(), so what the
// buffer holds then is what counts.
void View::setStartFromBuffer(int count)
{
    m_start.clear();
    m_startFromBuffer = count;
}

void View::setFilter(const QString &text)
{
    m_filterText = text;
}

// The function is called once at each open(). No list means no restriction, while an empty list
// admits no row.
void View::setPositions(std::function<std::optional<std::vector<qint64>>()> positions)
{
    m_positions = std::move(positions);
}

// The predicate runs last in accept(), when the record buffers are loaded, so it may read them.
void View::setPredicate(std::function<bool()> predicate)
{
    m_predicate = std::move(predicate);
}

// Returns false so that callers can write "return fail(...)"; the error is kept in the view and
// also passed to files::setError().
bool View::fail(int code, const QString &text)
{
    m_error = code;
    m_errorText = text;
    files::setError(code, text);
    return false;
}

QString View::fieldSql(int slot, int field) const
{
    const ViewTable &table = slot == 0 ? m_primary : *m_joins[size_t(slot - 1)].table;
    return alias(slot) + u'.' + quoted(table.fields()[size_t(field)].column);
}

bool View::open()
{
    // Must come before m_db is replaced: the old statements and shape go back to the pool under
    // the connection they came from. A view opened again unchanged can then take its own shape
    // back.
    close();
    m_error = 0;
    m_errorText.clear();
    if (!m_orderValid)
        return fail(expr::FilterError::code, QStringLiteral("Ordem inválida"));
    sqlite3 *db = m_primary.connection();
    if (!db)
        return fail(notOpen, QStringLiteral("Arquivo não aberto"));
    // Resolving the file's name costs file-system calls: once a view, not once a page.
    m_db = db;
    m_table = quoted(m_primary.tableName());
    m_tableWrites = m_primary.writeCounter();
    m_sortedBatch = 0;
    m_positionCondition.clear();
    if (m_positions) {
        if (const std::optional<std::vector<qint64>> list = m_positions()) {
            // Positions are record numbers of our own, written as integers.
            QStringList numbers;
            numbers.reserve(qsizetype(list->size()));
            for (qint64 position : *list)
                numbers << QString::number(position);
            // An empty list becomes the condition 0, which is false for every row.
            m_positionCondition = numbers.isEmpty()
                                      ? QStringLiteral("0")
                                      : alias(0) + u'.' + quoted(m_primary.positionColumn()) +
                                            QStringLiteral(" IN (") + numbers.join(u',') + u')';
        }
    }
    for (const Join &join : m_joins)
        if (!join.table->connection())
            return fail(notOpen, QStringLiteral("Arquivo não aberto"));

    // Needs m_db, since the key records whether each joined file shares the primary's connection.
    // A kept shape saves the parsing; otherwise the filter is translated now.
    const QString key = shapeKey();
    if (!takeShape(key) && !translateFilter())
        return false;
    m_shapeKey = key;
    // A bound name may change its value between two fetches, so a query that holds one cannot be
    // left stepped and carried on by the next fetch.
    m_valuesFixed = !m_tree || !holds(*m_tree, expr::Node::Type::Bound);

    // The registered functions live on the connection; add them once.
    if (!StatementPool::functionsRegistered(db)) {
        sqlite3_stmt *probe = nullptr;
        // The probe compiles only where the functions are already registered. A failed prepare
        // leaves it null, which sqlite3_finalize() accepts.
        if (sqlite3_prepare_v2(db, "SELECT trev_upper('')", -1, &probe, nullptr) != SQLITE_OK) {
            if (expr::SqlFunctions::registerAll(db) != SQLITE_OK)
                return fail(driverError, QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_finalize(probe);
        StatementPool::setFunctionsRegistered(db);
    }

    m_origin.reset();
    if (m_startFromBuffer > 0) {
        m_start.clear();
        // A count larger than the number of order fields is cut to that number by the loop.
        for (int i = 0; i < m_startFromBuffer && i < int(m_order.components.size()); ++i)
            m_start.push_back(m_primary.bufferValue(m_order.components[size_t(i)].field));
    }
    if (!m_start.empty()) {
        Anchor start;
        const size_t count = std::min(m_start.size(), m_order.components.size());
        for (size_t i = 0; i < count; ++i)
            start.order.push_back(SqlScalar::fromValue(
                m_start[i], m_primary.fields()[size_t(m_order.components[i].field)]));
        // A start is known by its order values alone, so every row equal to them is included:
        // starting at "B" in an order by name and date begins with the first row named "B" going
        // forward.
        start.withPosition = false;
        start.inclusive = true;
        if (!start.order.empty())
            m_origin = std::move(start);
    }
    // Gives every slot one value per field, since SlotRow indexes them without a check.
    m_slotValues.assign(1 + m_joins.size(), {});
    m_slotValues[0].resize(m_primary.fields().size());
    for (size_t j = 0; j < m_joins.size(); ++j)
        m_slotValues[j + 1].resize(m_joins[j].table->fields().size());
    // Comes before placeValueColumns(), which asks the table where each field stands in this very
    // list.
    m_recordColumns = m_primary.recordColumns(alias(0) + u'.');
    placeValueColumns();
    m_open = true;
    m_anchor = m_origin;
    m_resume = m_origin;
    m_direction = Direction::None;
    m_buffer.clear();
    m_bufferAtEnd = false;
    m_current.reset();
    m_currentAtResume = false;
    m_currentPosition = 0;

    findPartialUses();
    // Must precede selectQueryFor(), because the conditions stated are part of both the query's
    // text and its key. The anchor was set above for the same reason.
    m_partialStated = partialStated();
    // Prepare the first query now, so that an error shows at opening.
    if (!statement(selectQueryFor(true).sql)) {
        m_open = false;
        return false;
    }
    return true;
}

bool View::translateFilter()
{
    m_tree.reset();
    m_fixedLeading = 0;
    m_sql = expr::SqlFilter();
    m_pairSql = expr::SqlFilter();
    m_blankPairSql = expr::SqlFilter();
    m_pairCondition.clear();
    m_primaryResidual.clear();
    m_pairTerms.clear();
    std::set<int> readFields;
    if (!m_filterText.trimmed().isEmpty()) {
        std::vector<ViewTable *> tables{&m_primary};
        for (const Join &join : m_joins)
            tables.push_back(join.table);
        try {
            m_tree = expr::Parser::parse(m_filterText, ViewResolver(tables));
        } catch (const expr::FilterError &error) {
            m_tree.reset();
            return fail(expr::FilterError::code,
                        expr::FilterError::codeText() + QStringLiteral(": ") + error.message());
        }
        // Terms that read only the primary, or no column, go to SQL one by one. Terms that touch a
        // joined file are kept for the pairing, together with the primary's fields they need.
        std::vector<const expr::Node *> primaryTerms;
        for (const expr::Node *term : expr::SqlTranslator::terms(*m_tree)) {
            bool otherSlots = false;
            std::set<int> fields;
            collectColumns(*term, 0, fields, otherSlots);
            if (otherSlots) {
                m_pairTerms.push_back(term);
                readFields.insert(fields.begin(), fields.end());
            } else {
                primaryTerms.push_back(term);
            }
        }
        const auto &primaryFields = m_primary.fields();
        m_sql = expr::SqlTranslator::translate(
            primaryTerms, [&](int slot, int column) -> std::optional<expr::SqlColumn> {
                if (slot != 0)
                    return std::nullopt;
                const ViewField &f = primaryFields[size_t(column)];
                return expr::SqlColumn{fieldSql(0, column), f.kind, f.places, f.width,
                                       f.numberAsText};
            });
        // What SQL could not express is tested in accept(), so the columns these terms read must
        // be selected too; they are added to readFields below.
        m_primaryResidual = m_sql.residual;
        // Leading order fields that the filter holds to one value need no keyset
        // comparison, which lets SQLite seek on them and range on the next one.
        std::set<int> fixed;
        // Only terms that did reach the SQL count: a leftover term does not limit the rows the
        // query returns, so its field may still vary among them.
        for (const expr::Node *term : primaryTerms)
            if (std::find(m_primaryResidual.begin(), m_primaryResidual.end(), term) ==
                m_primaryResidual.end())
                fixed.insert(fixedField(*term));
        // Stops at the first order field not held to a value. With the order A, B, C and the
        // filter A = 1 AND C = 3, the count is 1, since B varies.
        while (m_fixedLeading < int(m_order.components.size()) &&
               fixed.count(m_order.components[size_t(m_fixedLeading)].field))
            ++m_fixedLeading;
        for (const expr::Node *term : m_primaryResidual) {
            bool otherSlots = false;
            collectColumns(*term, 0, readFields, otherSlots);
        }
    }
    // pairs() looks up the children by these values, so they are read even when no filter term
    // needs them.
    for (const Join &join : m_joins)
        for (const auto &[childField, primaryField] : join.on)
            readFields.insert(primaryField);
    // Parameters are numbered through the whole query, so both pair filters begin after those of
    // the primary's terms. translatePairTerms() replaces them when it succeeds.
    m_pairSql.firstParameter = m_sql.nextParameter();
    m_blankPairSql.firstParameter = m_sql.nextParameter();
    translatePairTerms();
    m_readFields.assign(readFields.begin(), readFields.end());
    // Queries built for the former filter would no longer match the new conditions and parameter
    // numbers.
    m_selectSql.clear();
    m_partialConditions.clear();
    return true;
}

// Everything the kept shape depends on besides the connection: the filter, each file's
// table and fields, the primary's record columns, the pairing, the order, and whether a
// list of positions is asked.
QString View::shapeKey() const
{
    // Control characters separate the parts, so that the end of one name and the start of the next
    // cannot be read as another combination.
    QString key = m_filterText;
    auto addTable = [&](ViewTable &table) {
        key += u'\x1f' + table.tableName() + u'\x1e' + table.signature();
    };
    addTable(m_primary);
    // The columns its rows are read from: a file's narrowed reads name fewer.
    key += u'\x1d' + m_primary.recordColumns(alias(0) + u'.');
    for (const Join &join : m_joins) {
        addTable(*join.table);
        key += join.inner ? u'i' : u'o';
        // Tells a child on the same connection from one elsewhere, because translatePairTerms()
        // writes a condition only for the first case.
        key += join.table->connection() == m_db ? u's' : u'd';
        for (const auto &[childField, primaryField] : join.on)
            key += QString::number(childField) + u'=' + QString::number(primaryField) + u',';
    }
    key += u'\x1f';
    for (const auto &c : m_order.components)
        key += QString::number(c.field) + (c.descending ? u'd' : u'a') + (c.upper ? u'u' : u'c');
    key += m_order.optKey ? u'o' : u'k';
    key += m_positions ? u'p' : u'-';
    return key;
}

// A kept shape serves when each bound name still stands for a value of its kind; the
// names are bound anew, since another procedure may hold them now.
bool View::takeShape(const QString &key)
{
    std::unique_ptr<StatementPool::PooledShape> pooled = StatementPool::lendShape(m_db, key);
    if (!pooled)
        return false;
    auto &shape = static_cast<Shape &>(*pooled);
    if (!shape.bound.empty()) {
        std::vector<ViewTable *> tables{&m_primary};
        for (const Join &join : m_joins)
            tables.push_back(join.table);
        const ViewResolver resolver(tables);
        // A name that is gone, has become a column or has changed its kind makes the SQL unfit.
        // The shape is then dropped on return and open() translates the filter afresh.
        for (expr::Node *node : shape.bound) {
            auto resolved = resolver.resolve(node->name);
            if (!resolved || resolved->isColumn || resolved->kind != node->kind ||
                !resolved->binding.read)
                return false;
            // The nodes are changed in place, so the term lists that point into the tree see the
            // new binding as well.
            node->binding = std::move(resolved->binding);
        }
    }
    m_tree = std::move(shape.tree);
    m_sql = std::move(shape.sql);
    m_pairSql = std::move(shape.pairSql);
    m_blankPairSql = std::move(shape.blankPairSql);
    m_pairCondition = std::move(shape.pairCondition);
    m_primaryResidual = std::move(shape.primaryResidual);
    m_pairTerms = std::move(shape.pairTerms);
    m_readFields = std::move(shape.readFields);
    m_fixedLeading = shape.fixedLeading;
    m_selectSql = std::move(shape.selectSql);
    m_partialConditions = std::move(shape.partialConditions);
    // The rows are taken for their memory alone; clear() makes the buffer empty before anything is
    // read from it.
    if (m_buffer.rows.empty()) {
        m_buffer.rows = std::move(shape.rows);
        m_buffer.clear();
    }
    if (m_positions)
        m_selectSql.clear(); // the list is part of the query
    return true;
}

void View::giveBackShape()
{
    // An empty key means there is nothing to give: the view was not opened, its opening failed
    // early, or the shape has gone back already. This lets close() be called twice.
    if (m_shapeKey.isEmpty() || !m_db)
        return;
    auto shape = std::make_unique<Shape>();
    shape->tree = std::move(m_tree);
    // Collected from the tree after its move; the nodes stay where they are, only the owner
    // changes.
    if (shape->tree)
        collectBound(*shape->tree, shape->bound);
    shape->sql = std::move(m_sql);
    shape->pairSql = std::move(m_pairSql);
    shape->blankPairSql = std::move(m_blankPairSql);
    shape->pairCondition = std::move(m_pairCondition);
    shape->primaryResidual = std::move(m_primaryResidual);
    shape->pairTerms = std::move(m_pairTerms);
    shape->readFields = std::move(m_readFields);
    shape->fixedLeading = m_fixedLeading;
    shape->selectSql = std::move(m_selectSql);
    shape->partialConditions = std::move(m_partialConditions);
    // Runs after the live query has stopped, so the buffered rows are no longer needed and can be
    // cut to 64.
    if (m_buffer.rows.size() > keptRows)
        m_buffer.rows.resize(keptRows);
    shape->rows = std::move(m_buffer.rows);
    m_buffer.rows.clear();
    m_buffer.clear();
    StatementPool::giveBackShape(m_db, m_shapeKey, std::move(shape));
    m_shapeKey.clear();
}

void View::close()
{
    // Statements go first and the shape second, as giveBackShape() empties the buffer and the
    // members a running query would still use.
    clearStatements();
    giveBackShape();
    m_open = false;
    m_buffer.clear();
    m_current.reset();
    m_currentAtResume = false;
    m_anchor.reset();
    m_resume.reset();
}

void View::clearStatements()
{
    // The live statement is one of those below, so the registry must let go of it before the pool
    // gets it.
    stopReadingOn();
    for (auto &[sql, stmt] : m_statements)
        StatementPool::giveBack(stmt, sql);
    m_statements.clear();
}

sqlite3_stmt *View::statement(const QString &sql, sqlite3 *db)
{
    if (!db)
        db = m_db;
    // The text alone is not enough: a joined file on another connection may produce the same SQL,
    // and a statement works only on the connection it was prepared for.
    for (auto &[text, stmt] : m_statements)
        if (text == sql && sqlite3_db_handle(stmt) == db)
            return stmt;
    sqlite3_stmt *stmt = StatementPool::lend(db, sql);
    if (!stmt &&
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        fail(driverError, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Keeps at most 8 statements plus one per join and gives back the one prepared longest ago,
    // however recently it was used. With no joins, the ninth pushes out the first. A live one is
    // stopped before it leaves.
    if (m_statements.size() >= 8 + m_joins.size()) {
        if (m_statements.front().second == m_live)
            stopReadingOn();
        StatementPool::giveBack(m_statements.front().second, m_statements.front().first);
        m_statements.erase(m_statements.begin());
    }
    m_statements.emplace_back(sql, stmt);
    return stmt;
}

// Writes the terms on a joined file as an EXISTS condition, so that SQLite drops unpaired rows
// before they reach the view. It works for a single join on the primary's connection. On any early
// return m_pairCondition stays empty and pairs() alone decides.
void View::translatePairTerms()
{
    if (m_joins.size() != 1 || m_pairTerms.empty())
        return;
    const Join &join = m_joins.front();
    ViewTable &child = *join.table;
    if (child.connection() != m_primary.connection())
        return;
    const auto &primaryFields = m_primary.fields();
    const auto &childFields = child.fields();
    QStringList on;
    for (const auto &[childField, primaryField] : join.on) {
        const ViewField &c = childFields[size_t(childField)];
        const ViewField &p = primaryFields[size_t(primaryField)];
        if (c.kind != p.kind || c.places != p.places || c.numberAsText != p.numberAsText)
            return; // stored differently: the pairing is left to C++
        on << QStringLiteral("c1.%1 = %2").arg(quoted(c.column), fieldSql(0, primaryField));
    }
    // Describes the child's columns in two ways: as they are, under the alias c1, or as the
    // constants '' and 0 that stand for a missing child.
    auto columns = [&](bool blank) {
        return [&, blank](int slot, int column) -> std::optional<expr::SqlColumn> {
            if (slot == 0) {
                const ViewField &f = primaryFields[size_t(column)];
                return expr::SqlColumn{fieldSql(0, column), f.kind, f.places, f.width,
                                       f.numberAsText};
            }
            const ViewField &f = childFields[size_t(column)];
            if (blank)
                return expr::SqlColumn{f.kind == Value::Kind::String ? QStringLiteral("''")
                                                                     : QStringLiteral("0"),
                                       f.kind, f.places, f.width, false};
            return expr::SqlColumn{QStringLiteral("c1.") + quoted(f.column), f.kind, f.places,
                                   f.width, f.numberAsText};
        };
    };
    auto paired =
        expr::SqlTranslator::translate(m_pairTerms, columns(false), m_sql.nextParameter());
    // All terms must be expressible, because one left out would make the condition say something
    // else than the filter, above all in the NOT EXISTS branch.
    if (!paired.residual.empty() || paired.where.isEmpty())
        return;
    // Numbered after the paired filter, since both stand in the same query and each binds its own
    // parameters.
    auto blank = expr::SqlTranslator::translate(m_pairTerms, columns(true), paired.nextParameter());
    if (!blank.residual.empty() || blank.where.isEmpty())
        return;
    const QString children = QStringLiteral("SELECT 1 FROM %1 AS c1 WHERE %2")
                                 .arg(quoted(child.tableName()), on.join(QStringLiteral(" AND ")));
    const QString exists = QStringLiteral("EXISTS (%1 AND %2)").arg(children, paired.where);
    // An inner join needs a child that passes the terms. Otherwise a row also passes when it has
    // no child and the terms hold for a blank one; children that all fail the terms do not count
    // as missing.
    m_pairCondition =
        join.inner
            ? exists
            : QStringLiteral("(%1 OR (NOT EXISTS (%2) AND %3))").arg(exists, children, blank.where);
    m_pairSql = std::move(paired);
    m_blankPairSql = std::move(blank);
}

// The sort and the keyset comparison must agree on the collation, or rows that differ only in case
// would be skipped or repeated between batches. Numbers get none.
QString View::orderExpression(const ViewOrder::Component &c) const
{
    QString sql = fieldSql(0, c.field);
    if (c.upper && m_primary.fields()[size_t(c.field)].kind == Value::Kind::String)
        sql += QStringLiteral(" COLLATE ") + m_primary.noCaseCollation();
    return sql;
}

// Rows after (or at) the anchor in the reading direction: a row-value comparison
// when every component runs the same way, else the expanded lexicographic form.
QString View::keysetCondition(bool forward, const Anchor &anchor, int firstParameter) const
{
    struct Element
    {
        QString sql;
        bool ascending;
        QString column;    // without a collation
        QString collation; // the order's, or empty
    };
    std::vector<Element> elements;
    std::vector<int> parameters;
    // Fixed fields may be skipped only for an anchor taken from a row, whose values are those the
    // filter demands. A start given by the caller may hold others, so it is compared in full.
    const size_t skipped = anchor.withPosition ? size_t(m_fixedLeading) : 0;
    for (size_t i = skipped; i < anchor.order.size(); ++i) {
        const auto &c = m_order.components[i];
        const QString sql = orderExpression(c);
        const QString column = fieldSql(0, c.field);
        elements.push_back(
            {sql, !c.descending, column, sql == column ? QString() : m_primary.noCaseCollation()});
        // Numbered by the place in the whole order, since fetch() binds the skipped values too:
        // with firstParameter 4 and one field skipped, the next one compares with ?5.
        parameters.push_back(firstParameter + int(i));
    }
    if (anchor.withPosition)
        parameters.push_back(firstParameter + int(anchor.order.size()));
    if (anchor.withPosition) {
        const QString position = alias(0) + u'.' + quoted(m_primary.positionColumn());
        // The position counts as ascending, to match the last ORDER BY term in selectSql().
        elements.push_back({position, true, position, QString()});
    }
    if (elements.empty())
        return QString();
    auto parameter = [&](size_t i) { return QStringLiteral("?%1").arg(parameters[i]); };
    // An ascending field goes on with ">" when read forward and "<" when read backward; a
    // descending one the other way round.
    auto after = [&](const Element &e) { return e.ascending == forward ? ">" : "<"; };
    bool sameWay = true;
    for (const Element &e : elements)
        sameWay = sameWay && e.ascending == elements.front().ascending;
    if (sameWay) {
        // Plain columns on the left and the collation on the values: SQLite seeks
        // the index over every component then (a collated column on the left would
        // end the seek at the first component and rescan the rest of its branch).
        QStringList left, right;
        for (size_t i = 0; i < elements.size(); ++i) {
            left << elements[i].column;
            right << (elements[i].collation.isEmpty()
                          ? parameter(i)
                          : parameter(i) + QStringLiteral(" COLLATE ") + elements[i].collation);
        }
        // For two ascending fields read forward after a row, this gives (A,B,position) >
        // (?1,?2,?3).
        const QString op = QLatin1String(after(elements.front())) + (anchor.inclusive ? "=" : "");
        if (elements.size() == 1)
            return QStringLiteral("%1 %2 %3").arg(left.front(), op, right.front());
        return QStringLiteral("(%1) %2 (%3)").arg(left.join(u','), op, right.join(u','));
    }
    // One alternative per element: equal in all the elements before it and past the anchor in this
    // one. With A ascending and B descending, read forward: A > ?1, or A = ?1 AND B < ?2, or A =
    // ?1 AND B = ?2 AND position > ?3.
    QStringList alternatives;
    for (size_t i = 0; i < elements.size(); ++i) {
        QStringList terms;
        for (size_t k = 0; k < i; ++k)
            terms << QStringLiteral("%1 = %2").arg(elements[k].sql, parameter(k));
        terms << QStringLiteral("%1 %2 %3")
                     .arg(elements[i].sql, QLatin1String(after(elements[i])), parameter(i));
        alternatives << u'(' + terms.join(QStringLiteral(" AND ")) + u')';
    }
    // Adds the anchor itself, equal in every element, which the strict alternatives leave out.
    if (anchor.inclusive) {
        QStringList terms;
        for (size_t k = 0; k < elements.size(); ++k)
            terms << QStringLiteral("%1 = %2").arg(elements[k].sql, parameter(k));
        alternatives << u'(' + terms.join(QStringLiteral(" AND ")) + u')';
    }
    // The leading bound on its own lets the planner seek in the index.
    return QStringLiteral("%1 %2= %3 AND (%4)")
        .arg(elements.front().sql, QLatin1String(after(elements.front())), parameter(0),
             alternatives.join(QStringLiteral(" OR ")));
}

// Works out the result column of each order value and each field read. A field the record columns
// hold is read from there; the others get columns after them, or after the position alone when
// there are no record columns. With 5 record columns, an order field held at 3 keeps 3 and the
// first one not held gets 5.
void View::placeValueColumns()
{
    m_valuesAt = m_recordColumns.isEmpty() ? 1 : m_primary.recordColumnCount();
    int next = m_valuesAt;
    const auto place = [&](int field) {
        const int column = m_recordColumns.isEmpty() ? -1 : m_primary.recordColumnOf(field);
        return column >= 0 ? column : next++;
    };
    m_orderAt.clear();
    for (const auto &c : m_order.components)
        m_orderAt.push_back(place(c.field));
    m_readAt.clear();
    for (int field : m_readFields)
        m_readAt.push_back(place(field));
}

QString View::selectSql(bool forward, const Anchor *anchor) const
{
    // Must add columns in the sequence placeValueColumns() numbered them: record columns, order
    // values, then the other fields.
    QStringList columns{m_recordColumns.isEmpty()
                            ? alias(0) + u'.' + quoted(m_primary.positionColumn())
                            : m_recordColumns};
    // Values the record columns hold already are not selected twice.
    for (size_t i = 0; i < m_order.components.size(); ++i)
        if (m_orderAt[i] >= m_valuesAt)
            columns << fieldSql(0, m_order.components[i].field);
    for (size_t i = 0; i < m_readFields.size(); ++i)
        if (m_readAt[i] >= m_valuesAt)
            columns << fieldSql(0, m_readFields[i]);

    QStringList conditions;
    if (!m_positionCondition.isEmpty())
        conditions << m_positionCondition;
    if (!m_sql.where.isEmpty())
        conditions << m_sql.where;
    if (!m_pairCondition.isEmpty())
        conditions << m_pairCondition;
    for (size_t i = 0; i < m_partialUses.size(); ++i)
        if (m_partialStated & (1u << i))
            conditions << m_partialUses[i].condition;
    // The order of an OPT key leaves out rows blank in all its fields: with the fields NAME and
    // AGE, a row passes on NAME <> '' OR AGE <> 0. Stored text has no trailing blanks, so ''
    // covers a blank string of any width.
    if (m_order.optKey) {
        QStringList notBlank;
        for (const auto &c : m_order.components)
            notBlank << fieldSql(0, c.field) +
                            (m_primary.fields()[size_t(c.field)].kind == Value::Kind::String
                                 ? QStringLiteral(" <> ''")
                                 : QStringLiteral(" <> 0"));
        if (!notBlank.isEmpty())
            conditions << u'(' + notBlank.join(QStringLiteral(" OR ")) + u')';
    }
    // The keyset first: where the filter bounds the same column (a period's first day),
    // SQLite seeks on the first bound it meets, and the filter's would rescan every
    // row before the anchor at each batch.
    if (anchor) {
        const QString keyset = keysetCondition(forward, *anchor, filterParameters() + 1);
        if (!keyset.isEmpty())
            conditions.prepend(keyset);
    }

    QStringList orderBy;
    // DESC is written when a descending field is read forward or an ascending one backward.
    for (const auto &c : m_order.components)
        orderBy << orderExpression(c) + ((c.descending == forward) ? " DESC" : "");
    // The position makes the order total. Without it, rows with equal order values could be lost
    // or read twice where one batch ends and the next begins.
    orderBy << alias(0) + u'.' + quoted(m_primary.positionColumn()) + (forward ? "" : " DESC");

    QString sql =
        QStringLiteral("SELECT %1 FROM %2 AS t0").arg(columns.join(QStringLiteral(", ")), m_table);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    const int anchorParameters =
        anchor ? int(anchor->order.size()) + (anchor->withPosition ? 1 : 0) : 0;
    // The limit is the last parameter: after 3 for the filter, 2 order values and a position it is
    // ?7. fetch() binds in the same sequence.
    sql += QStringLiteral(" LIMIT ?%1").arg(filterParameters() + anchorParameters + 1);
    return sql;
}

// Pairs each partial index with the filter terms that read only its fields. partialStated() uses
// them to prove that rows missing from the index cannot pass the filter.
void View::findPartialUses()
{
    m_partialUses.clear();
    QStringList conditions;
    if (m_tree) {
        std::vector<const expr::Node *> primaryTerms;
        for (const expr::Node *term : expr::SqlTranslator::terms(*m_tree)) {
            bool otherSlots = false;
            std::set<int> fields;
            collectColumns(*term, 0, fields, otherSlots);
            // Terms that read a joined file cannot be tested on a blank primary row, and terms
            // without a column say nothing about the row.
            if (!otherSlots && !fields.empty())
                primaryTerms.push_back(term);
        }
        constexpr size_t mostUses = 8; // bits of the query's key in m_selectSql
        for (const PartialIndex &index : m_primary.partialIndexes()) {
            const std::set<int> indexFields(index.fields.begin(), index.fields.end());
            PartialUse use{index.condition, {}};
            for (const expr::Node *term : primaryTerms) {
                bool otherSlots = false;
                std::set<int> fields;
                collectColumns(*term, 0, fields, otherSlots);
                // The term must read no field outside the index, because a row absent from the
                // index is known to be blank in the index's fields alone.
                if (std::includes(indexFields.begin(), indexFields.end(), fields.begin(),
                                  fields.end()))
                    use.terms.push_back(term);
            }
            // Indexes on the same fields share one condition: stated once.
            if (!use.terms.empty() && m_partialUses.size() < mostUses &&
                !conditions.contains(use.condition)) {
                conditions << use.condition;
                m_partialUses.push_back(std::move(use));
            }
        }
    }
    // The bits in a query's key stand for places in m_partialUses, so a different list would give
    // the kept queries a wrong meaning.
    if (conditions != m_partialConditions) {
        m_selectSql.clear();
        m_partialConditions = conditions;
    }
}

// Sets bit i when some term of use i is false on a blank row. NAME = 'ANA' is false there, so
// stating the index's condition loses no row. NAME = '' is true there, and stating it would hide
// rows the filter wants.
unsigned View::partialStated() const
{
    unsigned stated = 0;
    const BlankRow blank(m_primary.fields());
    for (size_t i = 0; i < m_partialUses.size(); ++i)
        for (const expr::Node *term : m_partialUses[i].terms) {
            if (!expr::Evaluator::isTrue(*term, &blank)) {
                stated |= 1u << i;
                break;
            }
        }
    return stated;
}

// Gives the filter's part in SQL alone, without the keyset, the position list, the OPT condition
// or those of partial indexes.
QString View::sqlCondition() const
{
    if (m_pairCondition.isEmpty())
        return m_sql.where;
    return m_sql.where.isEmpty() ? m_pairCondition
                                 : m_sql.where + QStringLiteral(" AND ") + m_pairCondition;
}

int View::selectKeyFor(bool forward) const
{
    // The query depends on the anchor's shape only: built once for each.
    const Anchor *anchor = m_anchor ? &*m_anchor : nullptr;
    // Packs what changes the query's text into one number. An exclusive anchor with a position and
    // 2 order values gives 1 + 2 + 16 = 19, read forward 39. The partial conditions stated sit
    // from bit 20 up, clear of the rest.
    const int shape = !anchor ? 0
                              : 1 + int(anchor->withPosition) * 2 + int(anchor->inclusive) * 4 +
                                    int(anchor->order.size()) * 8;
    return (shape * 2 + int(forward)) | int(m_partialStated << 20);
}

View::Query &View::selectQueryFor(bool forward)
{
    Query &query = m_selectSql[selectKeyFor(forward)];
    // An entry just made by the lookup has no text yet; it is written once and reused for every
    // anchor of the same shape.
    if (query.sql.isEmpty())
        query.sql = selectSql(forward, m_anchor ? &*m_anchor : nullptr);
    return query;
}

// Ends the stepping without giving the statement away: m_statements still holds it for later use.
void View::stopReadingOn()
{
    if (m_live)
        registry::stopStepping(m_live);
    m_live = nullptr;
}

bool View::fetch(bool forward)
{
    m_partialStated = partialStated(); // the filter's bound names may have changed
    // A page asks for about as many rows as it needs first, then full batches. Sorted
    // batches grow within one turn of the event loop only: rows read ahead are dropped
    // when it turns, and a run's slice reads a few hundred.
    if (m_bufferTurns != registry::eventLoopTurns())
        m_sortedBatch = 0;
    const int batch = std::max(m_batchSize, m_sortedBatch);
    // With batches of 64, a page of 20 rows asks for 22 first. The hint serves one fetch; if rows
    // were refused and more are needed, the next fetch takes a full batch.
    const int limit = m_pageHint > 0 ? std::min(m_pageHint, batch) : batch;
    const bool page = m_pageHint > 0;
    m_pageHint = 0;
    const int key = selectKeyFor(forward);
    Query &query = selectQueryFor(forward);
    // The live query may go on only if it is the one wanted now, the registry still steps it and
    // the table's read generation has not moved. Otherwise it is stopped and a new one starts from
    // m_anchor.
    const bool continuing = m_live && m_liveKey == key && registry::stillStepping(m_live) &&
                            m_liveGeneration == registry::readGeneration(m_tableWrites);
    if (!continuing)
        stopReadingOn();
    // Left stepped, the query serves every fetch that follows: no limit of its own then.
    // Only on tables whose every write goes through this process's engine, which resets it.
    const bool readOn =
        continuing || (!page && m_valuesFixed && m_tableWrites && query.sorts == Query::Sorts::No);
    sqlite3_stmt *stmt = continuing ? m_live : statement(query.sql);
    if (!stmt)
        return false;
    int rc = SQLITE_OK;
    // A continuing statement keeps its values; SQLite refuses to bind to one that is being
    // stepped.
    if (!continuing) {
        rc = m_sql.bind(stmt);
        if (rc == SQLITE_OK && !m_pairCondition.isEmpty())
            rc = m_pairSql.bind(stmt);
        if (rc == SQLITE_OK && !m_pairCondition.isEmpty())
            rc = m_blankPairSql.bind(stmt);
        int index = filterParameters() + 1;
        if (m_anchor) {
            for (const SqlScalar &value : m_anchor->order)
                if (rc == SQLITE_OK)
                    rc = value.bind(stmt, index++);
            if (m_anchor->withPosition && rc == SQLITE_OK)
                rc = sqlite3_bind_int64(stmt, index++, m_anchor->position);
        }
        // A negative limit means none in SQLite: the loop below stops at the batch and the
        // statement stays where it is.
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int(stmt, index, readOn ? -1 : limit);
    }
    const auto &fields = m_primary.fields();
    const int orderCount = int(m_order.components.size());
    const bool records = !m_recordColumns.isEmpty();
    m_bufferGeneration = registry::readGeneration(m_tableWrites);
    m_bufferTurns = registry::eventLoopTurns();
    int fetched = 0;
    if (m_buffer.empty())
        m_buffer.clear(); // from the start of its rows again
    while (rc == SQLITE_OK && fetched < limit) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            break;
        Row &row = m_buffer.append();
        if (records) {
            m_primary.readRecord(stmt, row.record);
            row.position = row.record.position;
        } else {
            row.position = sqlite3_column_int64(stmt, 0);
            // A position of 0 marks a row without a record image, which accept() then loads from
            // the table.
            row.record.position = 0;
        }
        row.order.resize(size_t(orderCount));
        for (int i = 0; i < orderCount; ++i)
            row.order[size_t(i)].read(stmt, m_orderAt[size_t(i)]);
        row.values.clear();
        if (!m_readFields.empty()) {
            // One place for each field of the table, so that values are found by field number;
            // those not selected keep the default value.
            row.values.resize(fields.size());
            for (size_t i = 0; i < m_readFields.size(); ++i) {
                const int field = m_readFields[i];
                row.values[size_t(field)] =
                    SqlScalar::fromColumn(stmt, m_readAt[i]).toValue(fields[size_t(field)]);
            }
        }
        // The loop goes on only while rc is SQLITE_OK, so the code for a row must be put back to
        // it.
        rc = SQLITE_OK;
        ++fetched;
    }
    // SQLITE_OK: stopped at the limit, more rows may follow.
    const bool ok = rc == SQLITE_OK || rc == SQLITE_DONE;
    // Taken before the statement is reset, as later calls on the connection may replace the
    // message.
    const QString message = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    // Reading the counter also sets it to zero, so each fetch sees its own sorts only.
    const bool sorted = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_SORT, 1) > 0;
    if (!continuing && fetched > 0) // a sorting query has sorted before its first row
        query.sorts = sorted ? Query::Sorts::Yes : Query::Sorts::No;
    // Only a full batch grows the next one. A sorted batch of 64 goes to 256, 1024 and then 4096;
    // an indexed one of 64 to 128 and then 256. A page's shorter first limit does not double an
    // indexed batch.
    if (sorted && fetched == limit)
        m_sortedBatch = std::min(batch * 4, sortedBatchLimit);
    else if (fetched == limit && limit == batch)
        m_sortedBatch = std::min(batch * 2, readOnBatchLimit);
    // Stopped at the limit, the statement stays open for the next fetch. A query that has run out,
    // failed or carried a limit is reset, which ends its read.
    if (readOn && rc == SQLITE_OK) {
        if (!continuing) {
            m_live = stmt;
            m_liveKey = key;
            registry::keepStepping(stmt);
        }
        m_liveGeneration = m_bufferGeneration;
    } else {
        if (continuing)
            stopReadingOn();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (!ok)
        return fail(driverError, message);
    // Fewer rows than asked for means that the query ran out, so read() reports the end once the
    // buffer is empty.
    if (fetched < limit)
        m_bufferAtEnd = true;
    // The next fetch continues after the last row fetched, which may lie well ahead of the row
    // read() has reached. With no row the anchor stays where it was.
    if (fetched > 0) {
        const Row &last = m_buffer.back();
        Anchor next;
        next.order = last.order;
        next.position = last.position;
        m_anchor = std::move(next);
    }
    return true;
}

// Looks for children join by join, depth first, and stops at the first combination that passes the
// pair terms. The positions found go into chosen, 0 standing for a blank child; m_slotValues holds
// the values under test.
bool View::pairs(const Row &row, size_t joinIndex, std::vector<qint64> &chosen)
{
    if (joinIndex == m_joins.size()) {
        SlotRow source(&m_slotValues);
        return allTrue(m_pairTerms, source);
    }
    const Join &join = m_joins[joinIndex];
    ViewTable &child = *join.table;
    const auto &childFields = child.fields();
    auto &values = m_slotValues[joinIndex + 1];

    QStringList where;
    for (size_t i = 0; i < join.on.size(); ++i)
        where << QStringLiteral("%1 = ?%2")
                     .arg(quoted(childFields[size_t(join.on[i].first)].column))
                     .arg(i + 1);
    QStringList columns{quoted(child.positionColumn())};
    for (const ViewField &f : childFields)
        columns << quoted(f.column);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
            .arg(columns.join(QStringLiteral(", ")), quoted(child.tableName()),
                 where.join(QStringLiteral(" AND ")), quoted(child.positionColumn()));
    sqlite3_stmt *stmt = statement(sql, child.connection());
    if (!stmt)
        return false;
    // Converted to the child's way of storing, since the two columns may differ: 12.5 kept as 125
    // with 1 place is bound as 1250 for a child with 2 places.
    for (size_t i = 0; i < join.on.size(); ++i)
        SqlScalar::fromValue(row.values[size_t(join.on[i].second)],
                             childFields[size_t(join.on[i].first)])
            .bind(stmt, int(i) + 1);
    // Children are few per record: read them, then let go of the statement before
    // testing (a test may read bound names that touch other files).
    std::vector<std::pair<qint64, std::vector<Value>>> children;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<Value> childValues(childFields.size());
        for (size_t f = 0; f < childFields.size(); ++f)
            childValues[f] = SqlScalar::fromColumn(stmt, int(f) + 1).toValue(childFields[f]);
        children.emplace_back(sqlite3_column_int64(stmt, 0), std::move(childValues));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);

    // A blank child stands in only when none pairs at all. If there are children and the terms
    // refuse each of them, the row is dropped, as in the SQL condition.
    if (children.empty()) {
        if (join.inner)
            return false;
        for (size_t f = 0; f < childFields.size(); ++f)
            values[f] = blankOf(childFields[f]);
        chosen[joinIndex] = 0;
        return pairs(row, joinIndex + 1, chosen);
    }
    // Children are tried by ascending position. Each try overwrites the slot, so the values left
    // at the end are those of the combination accepted.
    for (auto &[position, childValues] : children) {
        values = std::move(childValues);
        chosen[joinIndex] = position;
        if (pairs(row, joinIndex + 1, chosen))
            return true;
    }
    return false;
}

// Decides on a fetched row with the cheaper tests first: leftover terms on the selected values,
// then the children, and only then the loading of records and the predicate.
bool View::accept(Row &row)
{
    if (!row.values.empty())
        m_slotValues[0] = row.values;
    SlotRow source(&m_slotValues);
    if (!allTrue(m_primaryResidual, source))
        return false;
    std::vector<qint64> chosen(m_joins.size(), 0);
    if (!m_joins.empty()) {
        // A query that failed for one child may be followed by a match through another; a changed
        // error code tells that the result is not to be used.
        const int errorBefore = m_error;
        if (!pairs(row, 0, chosen))
            return false;
        if (m_error != errorBefore)
            return false;
    }
    // The record image fetched with the row serves only while the table's read generation stands
    // still. After a write, the record is loaded again by its position.
    const bool unchanged =
        row.record.position != 0 && m_bufferGeneration == registry::readGeneration(m_tableWrites);
    if (!(unchanged ? m_primary.loadRecord(row.record) : m_primary.load(row.position, false)))
        return false; // deleted since it was fetched
    for (size_t j = 0; j < m_joins.size(); ++j) {
        // A child that was not found, or that can no longer be loaded, leaves a cleared record, so
        // that the buffer does not show the child of an earlier row.
        if (chosen[j] == 0 || !m_joins[j].table->load(chosen[j], false))
            m_joins[j].table->clearRecord();
    }
    // The buffers are filled by now, so a row the predicate refuses leaves its record in them
    // until another is loaded.
    return !m_predicate || m_predicate();
}

bool View::read(bool forward)
{
    if (!m_open)
        return fail(m_error ? m_error : notOpen,
                    m_errorText.isEmpty() ? QStringLiteral("View não aberta") : m_errorText);
    const Direction wanted = forward ? Direction::Forward : Direction::Backward;
    // Rows buffered for the other direction are useless. Reading turns at the record delivered
    // last and excludes it: after records 1, 2 and 3 going forward, previous() gives 2. With none
    // delivered yet it begins at the origin.
    if (m_direction != wanted) {
        stopReadingOn();
        m_buffer.clear();
        m_bufferAtEnd = false;
        keepCurrent();
        if (m_current) {
            m_anchor = m_current;
            m_anchor->inclusive = false;
        } else {
            m_anchor = m_origin;
        }
        m_resume = m_anchor;
        m_direction = wanted;
    }
    for (;;) {
        // Rows read ahead are dropped when the event loop has turned, and reading goes back to the
        // last row taken. The end is forgotten too, so rows added since can still be found.
        if ((!m_buffer.empty() || m_bufferAtEnd) && m_bufferTurns != registry::eventLoopTurns()) {
            stopReadingOn();
            m_buffer.clear();
            m_bufferAtEnd = false;
            m_anchor = m_resume;
        }
        if (m_buffer.empty()) {
            if (m_bufferAtEnd)
                return fail(endOfFile, QStringLiteral("Registro não disponível"));
            if (!fetch(forward))
                return false;
            continue;
        }
        Row &row = m_buffer.front(); // stays until the next fetch
        m_buffer.popFront();
        if (m_error && m_error != endOfFile)
            return false;
        // Where reading resumes moves on with every row; the record delivered last stays
        // there too until a row is passed over.
        keepCurrent();
        if (!m_resume)
            m_resume.emplace();
        std::swap(m_resume->order, row.order); // the row's slot reuses the old values
        m_resume->position = row.position;
        m_resume->withPosition = true;
        m_resume->inclusive = false;
        // The delivered record is where m_resume already stands, so a flag is set instead of
        // copying its values.
        if (accept(row)) {
            m_currentAtResume = true;
            m_currentPosition = row.position;
            m_error = 0;
            m_errorText.clear();
            return true;
        }
        // A row refused without an error leads on to the next one; a real error ends the read.
        if (m_error && m_error != endOfFile)
            return false;
    }
}

// Moves the delivered record's place to m_current just before m_resume advances. The swap leaves
// stale values in m_resume, so the caller must overwrite it right after.
void View::keepCurrent()
{
    if (m_currentAtResume)
        std::swap(m_current, m_resume); // what m_resume keeps now is overwritten next
    m_currentAtResume = false;
}

bool View::next()
{
    return read(true);
}

bool View::previous()
{
    return read(false);
}

// Returns how many records were delivered; fewer than asked for means the end or an error, which
// the view's error code tells apart.
int View::readPage(int rows, bool forward, const std::function<void(qint64)> &onRow)
{
    // One read transaction for the whole page, so that the database is locked and
    // checked once instead of at every statement; never inside a caller's transaction.
    sqlite3 *db = m_open ? m_db : nullptr;
    // Autocommit is on only when no transaction is open, so a transaction begun here is ours to
    // commit below.
    const bool ownRead = db && sqlite3_get_autocommit(db) &&
                         sqlite3_exec(db, "BEGIN DEFERRED", nullptr, nullptr, nullptr) == SQLITE_OK;
    int delivered = 0;
    // Two rows more than the page, so that where the batch allows it up to two refused rows need
    // no second query.
    m_pageHint = rows + 2;
    while (delivered < rows && read(forward)) {
        ++delivered;
        // Called while the record buffers still hold this row and before the transaction ends.
        if (onRow)
            onRow(m_currentPosition);
    }
    // Cleared in case buffered rows were enough and no fetch used it up.
    m_pageHint = 0;
    if (ownRead)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return delivered;
}

// Moves reading to the record at a position. The anchor includes that record, so the next read in
// either direction begins with it; if the filter refuses it, reading passes on to the following
// one.
bool View::reset(qint64 position)
{
    if (!m_open)
        return fail(m_error ? m_error : notOpen, m_errorText);
    QStringList columns;
    for (const auto &c : m_order.components)
        columns << fieldSql(0, c.field);
    columns << alias(0) + u'.' + quoted(m_primary.positionColumn());
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 AS t0 WHERE t0.%3 = ?1")
            .arg(columns.join(QStringLiteral(", ")), m_table, quoted(m_primary.positionColumn()));
    sqlite3_stmt *stmt = statement(sql);
    if (!stmt)
        return false;
    sqlite3_bind_int64(stmt, 1, position);
    const int rc = sqlite3_step(stmt);
    Anchor anchor;
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < int(m_order.components.size()); ++i)
            anchor.order.push_back(SqlScalar::fromColumn(stmt, i));
        anchor.position = position;
        anchor.inclusive = true;
    }
    // Reset whatever the outcome, so that the statement does not keep a read open while the view
    // is idle.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_ROW)
        return fail(35, QStringLiteral("Registro não encontrado"));
    stopReadingOn();
    // The origin is replaced as well, so a view that turns before delivering a record starts from
    // here and no longer from the start values.
    m_origin = anchor;
    m_resume = anchor;
    m_anchor = std::move(anchor);
    m_buffer.clear();
    m_bufferAtEnd = false;
    m_direction = Direction::None;
    m_current.reset();
    m_currentAtResume = false;
    m_error = 0;
    m_errorText.clear();
    return true;
}

// Loads the primary's record again without moving the reading place: next() goes on where it was.
// The filter is not tested and the joined files are not loaded.
bool View::reget(qint64 position, bool watch)
{
    if (!m_primary.load(position, watch))
        return fail(35, QStringLiteral("Registro não encontrado"));
    m_currentPosition = position;
    return true;
}

} // namespace files
