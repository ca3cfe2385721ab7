/*
 * Turns a filter tree into an SQL condition as far as possible and leaves the rest for C++. The
 * root is split at its ANDs, and each resulting term is either translated whole or put in the
 * residual list, so one untranslatable term does not keep the others out of SQL. Within a term,
 * subtrees that read no column become bound parameters, whose form is chosen only when the
 * enclosing operation is known. Parameters are appended to the output filter as the SQL is
 * written, and those of a failed term are removed again. The filter keeps pointers into the tree,
 * so the tree must outlive it.
 */
#include "platform/files/expr/SqlTranslator.h"

#include <QStringList>
#include <map>

namespace files::expr {

namespace {

// A translated piece of the tree. Units is a number held as a count of 10^-places and Text is SQL
// text; both have `sql` filled in. Param has only `param` set, because whether it is bound as
// text, units, a condition or a number depends on where it is used.
struct Expr
{
    enum class Rep
    {
        Units,
        Text,
        Param
    };
    QString sql;
    Rep rep = Rep::Units;
    int places = 0;
    // Declared width of the column behind a text, kept so that trev_right can pad it; 0 adds no
    // padding.
    int width = 0;
    bool isCondition = false; // already 0/1
    bool numberText = false;  // Text holding a number's decimal digits
    const Node *param = nullptr;
};

// Decides between SQL and a parameter: a subtree without columns has one value for the whole read,
// so it can be bound as a single parameter whatever it contains.
bool readsColumns(const Node &node)
{
    if (node.type == Node::Type::Column)
        return true;
    for (const auto &child : node.children)
        if (readsColumns(*child))
            return true;
    return false;
}

// The default stands for GreaterEqual, so callers must pass comparison operators only.
const char *sqlOperator(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Equal:
        return "=";
    case BinaryOp::NotEqual:
        return "<>";
    case BinaryOp::Less:
        return "<";
    case BinaryOp::Greater:
        return ">";
    case BinaryOp::LessEqual:
        return "<=";
    default:
        return ">=";
    }
}

// Swaps the direction for a comparison whose column is on the right, since the rounding at bind
// time assumes it on the left. For "1.255 < price" at two places the parameter is marked Greater,
// so 125.5 is rounded down to 125 and "125 < price" first holds at 126.
BinaryOp mirrored(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Less:
        return BinaryOp::Greater;
    case BinaryOp::Greater:
        return BinaryOp::Less;
    case BinaryOp::LessEqual:
        return BinaryOp::GreaterEqual;
    case BinaryOp::GreaterEqual:
        return BinaryOp::LessEqual;
    default:
        return op;
    }
}

QString powerOfTenText(int n)
{
    return QStringLiteral("1") + QString(n, u'0');
}

// SQLite parses "a OR b OR c ..." into a tree as deep as the list is long, and
// refuses one deeper than 1000; a long list is therefore written as nested groups
// of at most `group` terms, which keeps both its depth and its nesting of
// parentheses small.
QString joined(const QStringList &terms, const QString &op)
{
    constexpr qsizetype group = 8;
    if (terms.size() == 1)
        return terms.front();
    if (terms.size() <= group)
        return u'(' + terms.join(u' ' + op + u' ') + u')';
    // Rounding up keeps the number of groups at eight or fewer, so the last call always ends in
    // the flat case. 20 terms give a size of 3 and seven groups, the last with two terms; 100
    // terms give a size of 13 and eight groups, each of which is split again.
    const qsizetype size = (terms.size() + group - 1) / group;
    QStringList groups;
    for (qsizetype i = 0; i < terms.size(); i += size)
        groups << joined(terms.mid(i, size), op);
    return joined(groups, op);
}

// Deeper terms are tested in C++: SQLite's parser has a small stack of its own.
constexpr int maxSqlNesting = 16;

// Translates one term, appending its parameters to the shared output filter. A new object is made
// for each term, so the nesting count starts at 0, while parameter numbers run on from the terms
// before it.
class Translation
{
public:
    Translation(const SqlColumns &columns, SqlFilter &out) : m_columns(columns), m_out(out) {}

    // On failure this returns nothing but may leave parameters already added to the output; the
    // caller has to remove them.
    std::optional<QString> condition(const Node &node)
    {
        auto e = translate(node);
        if (!e)
            return std::nullopt;
        return asCondition(*e);
    }

private:
    QString parameter(const Node &source, SqlParameter::Form form, int places = 0,
                      BinaryOp op = BinaryOp::Equal)
    {
        m_out.parameters.push_back(SqlParameter{&source, form, places, op});
        // The count already includes the new entry, hence the -1: with firstParameter 3 and one
        // earlier parameter, this returns ?4. Because the numbers are explicit, the order in which
        // fragments are later put together does not matter.
        return QStringLiteral("?%1").arg(m_out.firstParameter + int(m_out.parameters.size()) - 1);
    }

    QString asCondition(const Expr &e)
    {
        switch (e.rep) {
        case Expr::Rep::Param:
            return parameter(*e.param, SqlParameter::Form::Truth);
        case Expr::Rep::Text:
            // Digits held as text are compared with zero as a number, since text such as "0" is
            // not empty and would otherwise count as true.
            if (e.numberText)
                return QStringLiteral("(trev_ncmp(%1, -1, 0, 0) <> 0)").arg(e.sql);
            return QStringLiteral("(%1 <> '')").arg(e.sql);
        case Expr::Rep::Units:
            break;
        }
        // A NULL from an overflowing comparison is left as it is here, because AND, OR and WHERE
        // do not take it as true; NOT has to deal with it itself.
        return e.isCondition ? e.sql : QStringLiteral("(%1 <> 0)").arg(e.sql);
    }

    // A comparison with an overflowing value is NULL in SQL (false as a condition);
    // as a number it is 0, as in C++.
    static QString valueOf(const Expr &e)
    {
        return e.isCondition ? QStringLiteral("IFNULL(%1, 0)").arg(e.sql) : e.sql;
    }

    QString asText(const Expr &e)
    {
        switch (e.rep) {
        case Expr::Rep::Param:
            return parameter(*e.param, SqlParameter::Form::Text);
        case Expr::Rep::Text:
            // Stored digits are parsed and written out again, so they get the same form as the
            // evaluator's number-to-text conversion.
            return e.numberText ? QStringLiteral("trev_numtext(%1, -1)").arg(e.sql) : e.sql;
        case Expr::Rep::Units:
            break;
        }
        return QStringLiteral("trev_numtext(%1, %2)").arg(valueOf(e)).arg(e.places);
    }

    // A number argument of a registered function: SQL and its places (-1: text).
    std::pair<QString, int> asNumber(const Expr &e)
    {
        switch (e.rep) {
        case Expr::Rep::Param:
            return {parameter(*e.param, SqlParameter::Form::Number), -1};
        case Expr::Rep::Text:
            return {e.sql, -1};
        case Expr::Rep::Units:
            break;
        }
        return {valueOf(e), e.places};
    }

    std::optional<Expr> translate(const Node &node)
    {
        // The check comes before the increment, so a refusal leaves the count balanced. A long AND
        // or OR costs one level however many terms it has, and a subtree without columns costs one
        // level however deep it is, because it is not entered.
        if (m_nesting >= maxSqlNesting)
            return std::nullopt;
        ++m_nesting;
        auto e = translateNode(node);
        --m_nesting;
        return e;
    }

    std::optional<Expr> translateNode(const Node &node)
    {
        // No parameter is added yet: the parent picks the form, and for Units it also supplies the
        // places and the operator.
        if (!readsColumns(node)) {
            Expr e;
            e.rep = Expr::Rep::Param;
            e.param = &node;
            return e;
        }
        switch (node.type) {
        case Node::Type::Column: {
            const auto column = m_columns(node.slot, node.column);
            if (!column)
                return std::nullopt;
            Expr e;
            e.sql = column->sql;
            // A number stored as text is Text too, with numberText set so that later steps parse
            // it instead of comparing its characters.
            e.rep = column->kind == Value::Kind::String || column->numberAsText ? Expr::Rep::Text
                                                                                : Expr::Rep::Units;
            e.numberText = column->kind == Value::Kind::Number && column->numberAsText;
            e.places = column->places;
            e.width = column->width;
            return e;
        }
        case Node::Type::Not: {
            auto inner = condition(*node.children[0]);
            if (!inner)
                return std::nullopt;
            Expr e;
            // Without IFNULL, NOT over an overflowing comparison would be NULL and drop the row,
            // whereas a false comparison has to become true when negated.
            e.sql = QStringLiteral("(NOT IFNULL(%1, 0))").arg(*inner);
            e.isCondition = true;
            return e;
        }
        case Node::Type::Negate: {
            auto inner = translate(*node.children[0]);
            // Only Units can be negated in place, keeping its places: 1250 at two places becomes
            // -1250. Text forms send the term to C++.
            if (!inner || inner->rep != Expr::Rep::Units)
                return std::nullopt;
            inner->sql = QStringLiteral("(-%1)").arg(valueOf(*inner));
            // The negated value is an ordinary number, so it must no longer be treated as a 0/1
            // condition.
            inner->isCondition = false;
            return inner;
        }
        case Node::Type::Call:
            return call(node);
        case Node::Type::Binary:
            return binary(node);
        default:
            return std::nullopt;
        }
    }

    // Joins the terms of an AND or OR. A single term that cannot be translated fails the whole
    // chain, because leaving it out would change which rows match. IN lists come first, which is
    // harmless as the order of terms does not affect the result.
    std::optional<Expr> chain(const Node &node)
    {
        QStringList terms;
        std::vector<bool> listed(node.children.size(), false);
        if (node.op == BinaryOp::Or)
            terms = inLists(node, listed);
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (listed[i])
                continue;
            auto term = condition(*node.children[i]);
            if (!term)
                return std::nullopt;
            terms << *term;
        }
        Expr e;
        e.sql =
            joined(terms, node.op == BinaryOp::And ? QStringLiteral("AND") : QStringLiteral("OR"));
        e.isCondition = true;
        return e;
    }

    // "f = a OR f = b OR ..." as "f IN (a, b, ...)": SQLite tests a list against a
    // sorted copy, where a long chain of ORs costs a comparison per term and row.
    // Marks the terms it wrote in `listed`.
    QStringList inLists(const Node &node, std::vector<bool> &listed)
    {
        // Keyed by slot and column, so equal tests on one column are collected even when other
        // terms stand between them.
        std::map<std::pair<int, int>, std::vector<size_t>> byColumn;
        for (size_t i = 0; i < node.children.size(); ++i)
            if (const Node *column = listedColumn(*node.children[i]))
                byColumn[{column->slot, column->column}].push_back(i);
        QStringList terms;
        for (const auto &[key, members] : byColumn) {
            const auto column = m_columns(key.first, key.second);
            // A single test gains nothing from a list. Numbers stored as text are left out because
            // they need the numeric comparison of trev_ncmp. Terms skipped here stay unmarked and
            // are translated one by one.
            if (members.size() < 2 || !column || column->numberAsText)
                continue;
            const bool text = column->kind == Value::Kind::String;
            QStringList values;
            for (size_t i : members) {
                const Node &term = *node.children[i];
                // The comparison yields 1 when the column is the first child and 0 otherwise,
                // which is the index of the value on the other side.
                const Node &value = *term.children[term.children[0]->type == Node::Type::Column];
                values << (text ? parameter(value, SqlParameter::Form::Text)
                                : parameter(value, SqlParameter::Form::Units, column->places));
                listed[i] = true;
            }
            terms << QStringLiteral("(%1 IN (%2))").arg(column->sql, values.join(u','));
        }
        return terms;
    }

    // The column of a term "column = value" (either way round) whose value reads no
    // column and is of the column's kind; else null.
    static const Node *listedColumn(const Node &term)
    {
        if (!term.isComparison() || term.op != BinaryOp::Equal)
            return nullptr;
        for (int side = 0; side < 2; ++side) {
            const Node &column = *term.children[size_t(side)];
            const Node &value = *term.children[size_t(1 - side)];
            // The kinds must agree because a text column compared with a number needs a numeric
            // comparison, which a plain list would not give.
            if (column.type == Node::Type::Column && !readsColumns(value) &&
                column.kind == value.kind)
                return &column;
        }
        return nullptr;
    }

    std::optional<Expr> binary(const Node &node)
    {
        if (node.isChain())
            return chain(node);
        const Node &leftNode = *node.children[0];
        const Node &rightNode = *node.children[1];
        if (!node.isComparison())
            return std::nullopt; // arithmetic over columns is tested in C++
        auto left = translate(leftNode);
        // The right side is translated only if the left succeeded, so one check covers both.
        auto right = left ? translate(rightNode) : std::nullopt;
        if (!right)
            return std::nullopt;
        Expr e;
        e.isCondition = true;
        const QString op = sqlOperator(node.op);
        if (leftNode.kind == Value::Kind::String && rightNode.kind == Value::Kind::String) {
            // Taken on its own line so that the left parameter is numbered first; C++ does not fix
            // the order in which function arguments are evaluated.
            const QString l = asText(*left);
            e.sql = QStringLiteral("(%1 %2 %3)").arg(l, op, asText(*right));
            return e;
        }
        using Rep = Expr::Rep;
        // The column stays bare and the parameter is scaled to its units, so "price >= 12.345" at
        // two places becomes "price >= ?1" with 1235 bound.
        if (left->rep == Rep::Units && right->rep == Rep::Param) {
            e.sql = QStringLiteral("(%1 %2 %3)")
                        .arg(valueOf(*left), op,
                             parameter(*right->param, SqlParameter::Form::Units, left->places,
                                       node.op));
            return e;
        }
        // The SQL keeps the written operator because the sides keep their places; only the
        // rounding hint in the parameter is mirrored.
        if (left->rep == Rep::Param && right->rep == Rep::Units) {
            e.sql = QStringLiteral("(%1 %2 %3)")
                        .arg(parameter(*left->param, SqlParameter::Form::Units, right->places,
                                       mirrored(node.op)),
                             op, valueOf(*right));
            return e;
        }
        if (left->rep == Rep::Units && right->rep == Rep::Units) {
            // The side with fewer places is scaled up, since dividing the other would lose digits.
            // With 2 and 4 places, the left is multiplied by 100 and both sides count
            // ten-thousandths.
            const int places = std::max(left->places, right->places);
            auto scaled = [&](const Expr &x) {
                return x.places == places ? valueOf(x)
                                          : QStringLiteral("(%1 * %2)")
                                                .arg(valueOf(x), powerOfTenText(places - x.places));
            };
            e.sql = QStringLiteral("(%1 %2 %3)").arg(scaled(*left), op, scaled(*right));
            return e;
        }
        // Text read as a number: compared exactly by the registered function.
        const auto [l, lp] = asNumber(*left);
        const auto [r, rp] = asNumber(*right);
        e.sql = QStringLiteral("(trev_ncmp(%1, %2, %3, %4) %5 0)")
                    .arg(l)
                    .arg(lp)
                    .arg(r)
                    .arg(rp)
                    .arg(op);
        return e;
    }

    // Passes a setting such as a count, step or mode as a parameter. If it reads a column, nothing
    // is returned and the whole term is tested in C++.
    std::optional<QString> constantArgument(const Node &node, SqlParameter::Form form)
    {
        if (readsColumns(node))
            return std::nullopt;
        return parameter(node, form);
    }

    std::optional<Expr> call(const Node &node)
    {
        std::vector<Expr> args;
        // Arguments are translated one at a time below, as each function needs them.
        auto arg = [&](size_t i) { return translate(*node.children[i]); };
        Expr e;
        switch (node.function) {
        case Function::Upper:
        case Function::Unaccent: {
            auto x = arg(0);
            if (!x)
                return std::nullopt;
            const QString function = node.function == Function::Upper
                                         ? QStringLiteral("trev_upper")
                                         : QStringLiteral("trev_unaccent");
            e.sql = QStringLiteral("%1(%2)").arg(function, asText(*x));
            e.rep = Expr::Rep::Text;
            // Carried on so that RIGHT over this text still pads to the column's width.
            e.width = x->width;
            return e;
        }
        case Function::Clip: {
            auto x = arg(0);
            if (!x)
                return std::nullopt;
            // The width is left at 0 here, so RIGHT over clipped text does not get its blanks
            // back.
            e.sql = asText(*x);
            e.rep = Expr::Rep::Text;
            return e;
        }
        case Function::Right: {
            auto x = arg(0);
            if (!x)
                return std::nullopt;
            const QString text = asText(*x);
            // An omitted count is written as NULL, which trev_right tells apart from any number.
            QString k = QStringLiteral("NULL");
            if (node.children.size() > 1) {
                auto count = constantArgument(*node.children[1], SqlParameter::Form::Integer);
                if (!count)
                    return std::nullopt;
                k = *count;
            }
            e.sql = QStringLiteral("trev_right(%1, %2, %3)").arg(text, k).arg(x->width);
            e.rep = Expr::Rep::Text;
            return e;
        }
        case Function::Instring: {
            auto sub = arg(0);
            auto text = sub ? arg(1) : std::nullopt;
            if (!text)
                return std::nullopt;
            const QString subSql = asText(*sub);
            const QString textSql = asText(*text);
            QString step = QStringLiteral("1"), start = QStringLiteral("1");
            if (node.children.size() > 2) {
                auto s = constantArgument(*node.children[2], SqlParameter::Form::Integer);
                if (!s)
                    return std::nullopt;
                step = *s;
            }
            if (node.children.size() > 3) {
                auto s = constantArgument(*node.children[3], SqlParameter::Form::Integer);
                if (!s)
                    return std::nullopt;
                start = *s;
            }
            // The defaults of Expr already describe the result: Units with 0 places, a whole
            // number. Comparing it with 2.5 therefore uses the same rounding as a column does.
            e.sql =
                QStringLiteral("trev_instring(%1, %2, %3, %4)").arg(subSql, textSql, step, start);
            return e;
        }
        case Function::Match: {
            auto text = arg(0);
            auto pattern = text ? arg(1) : std::nullopt;
            if (!pattern)
                return std::nullopt;
            const QString textSql = asText(*text);
            const QString patternSql = asText(*pattern);
            QString mode = QStringLiteral("1");
            if (node.children.size() > 2) {
                auto m = constantArgument(*node.children[2], SqlParameter::Form::Integer);
                if (!m)
                    return std::nullopt;
                mode = *m;
            }
            e.sql = QStringLiteral("trev_match(%1, %2, %3)").arg(textSql, patternSql, mode);
            // Marks the result as 0 or 1, so it can stand as a condition without a further "<> 0".
            e.isCondition = true;
            return e;
        }
        case Function::Int:
        case Function::Month:
        case Function::Day:
        case Function::Year: {
            auto x = arg(0);
            if (!x)
                return std::nullopt;
            // Both parts go into the call, because the function needs the places to rebuild the
            // number: 1250 with 2, or text with -1.
            const auto [sql, places] = asNumber(*x);
            const char *name = node.function == Function::Int     ? "trev_int"
                               : node.function == Function::Month ? "trev_month"
                               : node.function == Function::Day   ? "trev_day"
                                                                  : "trev_year";
            e.sql = QStringLiteral("%1(%2, %3)").arg(QLatin1String(name), sql).arg(places);
            return e;
        }
        default:
            return std::nullopt; // SUB, LEN, ABS over columns: tested in C++
        }
    }

    const SqlColumns &m_columns;
    SqlFilter &m_out;
    int m_nesting = 0;
};

// Flattens nested ANDs in their written order, so "a AND (b AND c)" gives a, b and c. An OR or NOT
// stays one term, since its parts cannot be tested separately.
void splitConjuncts(const Node &node, std::vector<const Node *> &out)
{
    if (node.isChain() && node.op == BinaryOp::And) {
        for (const auto &term : node.children)
            splitConjuncts(*term, out);
    } else {
        out.push_back(&node);
    }
}

} // namespace

SqlFilter SqlTranslator::translate(const Node &root, const SqlColumns &columns)
{
    return translate(terms(root), columns);
}

// The returned pointers refer to nodes owned by the tree under root, which must stay alive while
// they are used.
std::vector<const Node *> SqlTranslator::terms(const Node &root)
{
    std::vector<const Node *> conjuncts;
    splitConjuncts(root, conjuncts);
    return conjuncts;
}

SqlFilter SqlTranslator::translate(const std::vector<const Node *> &conjuncts,
                                   const SqlColumns &columns, int firstParameter)
{
    SqlFilter out;
    // A start above 1 lets several filters share one statement: after a filter with two parameters
    // starting at 1, the next one starts at 3.
    out.firstParameter = firstParameter;
    QStringList terms;
    for (const Node *conjunct : conjuncts) {
        // Remembers how many parameters existed before this term. If the third one was added by a
        // term that then fails, cutting back to two lets the next term use ?3 again; otherwise
        // bind() would fill parameters that the SQL does not contain.
        const size_t mark = out.parameters.size();
        Translation translation(columns, out);
        if (auto sql = translation.condition(*conjunct)) {
            terms << *sql;
        } else {
            out.parameters.resize(mark);
            out.residual.push_back(conjunct);
        }
    }
    // A row matches when this condition holds and the residual conditions hold as well. The empty
    // case is handled here because joined() needs at least one term.
    out.where = terms.isEmpty() ? QString() : joined(terms, QStringLiteral("AND"));
    return out;
}

} // namespace files::expr
