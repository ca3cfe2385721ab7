/*
 * Turns the criteria into a filter expression and opens a view with it. buildFilter walks the
 * fields in stored order and asks criterionTerm for each criterion's text, joining one field's
 * terms with OR and the fields with AND. Along the way it collects the sort order and the first
 * error. applyFilter stops on an error before touching the view; otherwise it sets filter, batch
 * size and order, then opens the view.
 */
#include "qbe/QBEClass.h"

#include "platform/files/view/View.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/win/Message.h"
#include "platform/win/browse/BrowseServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cmath>

namespace qbe {

namespace {

constexpr int searchBatch = 4096;

// The runtime's QUOTE: a quote, '<' and '{' doubled inside a literal.
QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    // D'Avila becomes D''Avila, so the value cannot end the literal early.
    for (const QChar c : text) {
        out += c;
        if (c == u'\'' || c == u'<' || c == u'{')
            out += c;
    }
    return out;
}

// A value enters the filter only as a number we parsed, never as raw text.
bool isPlainNumber(const QString &text)
{
    // Accepts 5, -5. and .5, but not an empty text, 1,5, +5 or 1e3. Blanks are refused too, so
    // callers trim first.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

QString wholeNumber(long double value)
{
    // The bound keeps the cast within qint64. Other values lose their trailing zeros: 12.5 is
    // first written 12.500000, then cut to 12.5.
    if (value == std::floor(value) && std::fabs(value) < 9e18L)
        return QString::number(qint64(value));
    return QString::number(double(value), 'f', 6).remove(QRegularExpression(QStringLiteral("0+$")));
}

bool takesOrder(int type)
{
    // Asked for text-like fields only; the negated and the containing types leave the order to
    // another field.
    switch (type) {
    case Equals:
    case MoreThan:
    case LessThan:
    case MoreOrEqual:
    case LessOrEqual:
    case InsideRange:
    case BeginsWith:
    case EndsWith:
        return true;
    }
    return false;
}

QString stringTerm(const QString &n, const QbeCriterion &c, bool useMatch,
                   const QString &lastSortChar)
{
    const QString v = quoted(c.value);
    const QString l = quoted(c.limit);
    const QString un = QStringLiteral("UPPER(%1)").arg(n);
    const auto upper = [](const QString &q) { return QStringLiteral("UPPER('%1')").arg(q); };
    // Without useMatch both sides go through UPPER, so case does not count. Name and value enter
    // in a single arg call, because chained calls would replace a %1 typed inside the value.
    // IgnoreField falls through to an empty term.
    switch (c.type) {
    case Equals:
        return useMatch ? QStringLiteral("MATCH(%1,'%2',16)").arg(n, v) : un + u'=' + upper(v);
    case NotEquals:
        return useMatch ? QStringLiteral("~MATCH(%1,'%2',16)").arg(n, v)
                        : un + QStringLiteral("<>") + upper(v);
    case MoreThan:
        return un + u'>' + upper(v);
    case LessThan:
        return un + u'<' + upper(v);
    case MoreOrEqual:
        return un + QStringLiteral(">=") + upper(v);
    case LessOrEqual:
        return un + QStringLiteral("<=") + upper(v);
    case InsideRange:
        return u'(' + un + QStringLiteral(">=") + upper(v) + QStringLiteral(" AND ") + un +
               QStringLiteral("<=") + upper(l) + u')';
    case OutsideRange:
        return QStringLiteral("~(") + un + QStringLiteral(">=") + upper(v) +
               QStringLiteral(" AND ") + un + QStringLiteral("<=") + upper(l) + u')';
    case BeginsWith:
        // Without MATCH the prefix becomes a range: SIL with the default sort character gives >=
        // 'SIL' and <= 'SIL~', both in UPPER. The character is appended before quoting, so it is
        // doubled too if needed.
        return useMatch
                   ? QStringLiteral("MATCH(%1,'%2*',17)").arg(n, v)
                   : u'(' + un + QStringLiteral(">=") + upper(v) + QStringLiteral(" AND ") + un +
                         QStringLiteral("<=") + upper(quoted(c.value + lastSortChar)) + u')';
    case EndsWith:
        // The length comes from the raw value, since a doubled quote stands for one character: D'A
        // counts 3, not 4.
        return useMatch ? QStringLiteral("MATCH(%1,'*%2',17)").arg(n, v)
                        : QStringLiteral("RIGHT(%1,%2)=%3")
                              .arg(un, QString::number(c.value.size()), upper(v));
    case Contains:
        return useMatch ? QStringLiteral("MATCH(%1,'*%2*',17)").arg(n, v)
                        : QStringLiteral("INSTRING(%1,%2,1)").arg(upper(v), un);
    case NotContains:
        return useMatch ? QStringLiteral("~MATCH(%1,'*%2*',17)").arg(n, v)
                        : QStringLiteral("~INSTRING(%1,%2,1)").arg(upper(v), un);
    }
    return {};
}

} // namespace

QString QBEClass::criterionTerm(const QbeField &f, const QbeCriterion &c, QString &order,
                                QString &error) const
{
    const QString n = f.prefix + u':' + f.name;
    if (f.type == StringKind || f.type == TextKind || f.type == OptionKind) {
        const QString term = stringTerm(n, c, f.useMatch, lastSortChar);
        // The first text field in stored order with a suitable criterion sets the order; later
        // ones leave it alone.
        if (takesOrder(c.type) && order.isEmpty())
            order = n;
        return term;
    }
    // Keeps only the first error and returns an empty term, so the other criteria are still built
    // and the caller decides by error.
    const auto invalid = [&]() {
        if (error.isEmpty())
            error = QStringLiteral("Valor inválido no critério do campo ") + f.display +
                    QStringLiteral(".");
        return QString();
    };
    if (f.type == CheckKind) {
        if (c.type != Equals && c.type != NotEquals)
            return {};
        const QString op = c.type == Equals ? QStringLiteral("=") : QStringLiteral("<>");
        // With a picture the stored value is text and is compared as a literal; without one it
        // must be a number and goes in bare.
        if (!f.picture.isEmpty())
            return n + op + u'\'' + quoted(c.value) + u'\'';
        if (!isPlainNumber(c.value.trimmed()))
            return invalid();
        return n + op + c.value.trimmed();
    }
    // These types yield no term and no error, so they are sorted out before the value is checked.
    if (c.type == IgnoreField || c.type == Contains || c.type == NotContains)
        return {};
    const QString v = c.value.trimmed();
    if (!isPlainNumber(v))
        return invalid();
    const bool ranged = c.type == InsideRange || c.type == OutsideRange;
    const QString l = c.limit.trimmed();
    if (ranged && !isPlainNumber(l))
        return invalid();
    // Needed only for the leading digits and the date parts; the comparisons use the text as
    // entered, so they are not rounded.
    const long double value = v.toDouble();
    const auto day = [&]() { return int32_t(value); };
    switch (c.type) {
    case Equals:
        return n + u'=' + v;
    case NotEquals:
        return n + QStringLiteral("<>") + v;
    case MoreThan:
        return n + u'>' + v;
    case LessThan:
        return n + u'<' + v;
    case MoreOrEqual:
        return n + QStringLiteral(">=") + v;
    case LessOrEqual:
        return n + QStringLiteral("<=") + v;
    case InsideRange:
        return QStringLiteral("(%1>=%2 AND %1<=%3)").arg(n, v, l);
    case OutsideRange:
        return QStringLiteral("~(%1>=%2 AND %1<=%3)").arg(n, v, l);
    case BeginsWith: {
        // The scale is ours (SetLeadingScale); a missing one counts as 1.
        long double scale = isPlainNumber(l) ? l.toDouble() : 1;
        if (scale == 0)
            scale = 1;
        // For 1200 with scale 100 the lead is 12, and INT(n/100)=12 then matches 1200 to 1299.
        // With MATCH the pattern is 12*.
        const QString lead = wholeNumber(value / scale);
        if (f.useMatch)
            return QStringLiteral("MATCH(%1,'%2*',1)").arg(n, lead);
        return QStringLiteral("INT(%1/%2)=%3").arg(n, wholeNumber(scale), lead);
    }
    case EndsWith:
        if (f.useMatch)
            return QStringLiteral("MATCH(%1,'*%2',1)").arg(n, v);
        // The value 45 gives RIGHT(n,2)=45, so the number of characters typed decides how many are
        // compared.
        return QStringLiteral("RIGHT(%1,%2)=%3").arg(n, QString::number(v.size()), v);
    case SameMonth:
        return QStringLiteral("MONTH(%1)=MONTH(%2)").arg(n, v);
    case SameDay:
        return QStringLiteral("DAY(%1)=DAY(%2)").arg(n, v);
    case SameYear:
        // Year and the combined date parts are worked out here and enter as plain numbers, while
        // SameMonth and SameDay leave both sides to the view's functions.
        return QStringLiteral("YEAR(%1)=%2").arg(n).arg(rt::yearOf(day()));
    case SameMonthDay:
        return QStringLiteral("(MONTH(%1)=%2 AND DAY(%1)=%3)")
            .arg(n)
            .arg(rt::monthOf(day()))
            .arg(rt::dayOf(day()));
    case SameYearMonth:
        return QStringLiteral("(YEAR(%1)=%2 AND MONTH(%1)=%3)")
            .arg(n)
            .arg(rt::yearOf(day()))
            .arg(rt::monthOf(day()));
    }
    return {};
}

BuiltFilter QBEClass::buildFilter() const
{
    BuiltFilter out;
    for (const QbeField &f : m_fields) {
        if (f.criteria.empty())
            continue;
        // The parentheses keep the field's OR terms together, since AND binds tighter.
        const bool several = f.criteria.size() >= 2;
        if (!out.shown.isEmpty())
            out.shown += QStringLiteral(" AND ");
        if (several)
            out.shown += u'(';
        QStringList terms;
        for (size_t i = 0; i < f.criteria.size(); ++i) {
            if (i > 0)
                out.shown += QStringLiteral(" OR ");
            // Shown text takes the term even when empty. An equals 5 followed by an ignored
            // criterion shows as (P:A=5 OR ), while the view gets P:A=5.
            const QString term = criterionTerm(f, f.criteria[i], out.order, out.error);
            out.shown += term;
            if (!term.isEmpty())
                terms << term;
        }
        if (several)
            out.shown += u')';
        // Criteria without a term count as absent for the view.
        if (terms.isEmpty())
            continue;
        if (!out.effective.isEmpty())
            out.effective += QStringLiteral(" AND ");
        out.effective +=
            terms.size() >= 2 ? u'(' + terms.join(QStringLiteral(" OR ")) + u')' : terms.front();
    }
    // With no text criterion to sort by, the first stored field gives the order, even when it has
    // no criteria.
    if (out.order.isEmpty() && !m_fields.empty())
        out.order = m_fields.front().prefix + u':' + m_fields.front().name;
    return out;
}

QCoro::Task<bool> QBEClass::applyFilter(files::View &view)
{
    const BuiltFilter built = buildFilter();
    if (!built.error.isEmpty()) {
        const QString text = built.error;
        co_await win::message(text, QString(), win::Icon::Information);
        co_return false;
    }
    const QString ini = QStringLiteral("GALVERO.INI");
    const QString section = QStringLiteral("QBE");
    // A missing entry reads as an empty text, which toInt turns into 0, so the message stays off
    // by default.
    if (rt::getIni(section, QStringLiteral("ShowFilter"), QString(), ini).toInt() > 0) {
        const QString text = built.shown;
        co_await win::message(text, QStringLiteral("Filter"), win::Icon::Information);
    }
    if (rt::getIni(section, QStringLiteral("CopyFilter"), QString(), ini).toInt() > 0) {
        if (auto *clipboard = QGuiApplication::clipboard())
            clipboard->setText(built.shown);
    }
    // The view is referenced across the waits, so it must live until the coroutine ends.
    view.setFilter(built.effective);
    // A search reads its records through from the start: large pages keep the
    // number of (filtered, sorted) queries small.
    view.setBatchSize(searchBatch);
    if (!built.order.isEmpty()) {
        // Subclasses learn the order here, before the view is opened; the base version does
        // nothing.
        orderChosen(built.order);
        view.setOrder(built.order);
    }
    if (!view.open()) {
        // Code and text are read before close(), while they still describe the failed open. The
        // view is closed here, so a caller that gets false has nothing to close.
        const QString code = QString::number(view.errorCode());
        const QString text = view.errorText();
        co_await win::BrowseServices::instance().warning(36, code, text);
        view.close();
        co_return false;
    }
    co_return true;
}

void QBEClass::closeView(files::View &view)
{
    // The counterpart of an applyFilter that returned true, which leaves the view open for
    // reading.
    view.close();
}

} // namespace qbe
