/*
 * Holds a form's searchable fields and edits their criteria through two shared positions, the
 * current field and the current criterion. Callers position first, then put, add or delete;
 * field() and criterion() throw on an index out of range. Rewrites go through putCriterion, which
 * normalizes the values and then derives the display text and the leading scale. Fields are
 * inserted in file and name order so that findField can use a binary search.
 */
#include "qbe/QBEClass.h"

#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"

#include <algorithm>

namespace qbe {

namespace {

QString clipped(const QString &text)
{
    return rt::clip(text);
}

bool isNumberKind(int kind)
{
    // CheckKind belongs neither here nor to isStringKind; formatting and filter building handle it
    // separately.
    return kind == NumberKind || kind == PictureKind || kind == DateKind || kind == Number2Kind;
}

bool isStringKind(int kind)
{
    return kind == StringKind || kind == TextKind || kind == OptionKind;
}

// The value shown through the field's picture, left-justified.
QString pictured(const QString &picture, const QString &value)
{
    const rt::Picture p = rt::Picture::parse(picture);
    if (!p.isValid())
        return value;
    return p.format(value).trimmed();
}

bool fieldBefore(const QbeField &a, const QbeField &b)
{
    // addField inserts and findField searches by this same order, so the two depend on it
    // together.
    const int byFile = QString::compare(a.file, b.file, Qt::CaseSensitive);
    return byFile != 0 ? byFile < 0 : QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
}

} // namespace

void QBEClass::init(const QString &source, Defaults defaults)
{
    // A restart drops fields, controls and kept criteria, while helpIdCriteria and supportEdit
    // keep their values.
    m_source = source.left(50);
    m_defaults = defaults;
    m_fields.clear();
    m_controls.clear();
    saveCriterion.clear();
    m_fieldIndex = 0;
    m_criterionIndex = 0;
    lastSortChar = QStringLiteral("~");
}

int QBEClass::defaultMatch(int kind) const
{
    switch (kind) {
    case StringKind:
        return m_defaults.string;
    case NumberKind:
    case Number2Kind:
        return m_defaults.number;
    case PictureKind:
        return m_defaults.picture;
    case DateKind:
        return m_defaults.date;
    case TextKind:
        return m_defaults.text;
    case CheckKind:
        return m_defaults.check;
    case OptionKind:
        return m_defaults.option;
    }
    return IgnoreField;
}

void QBEClass::addField(const QString &file, const QString &prefix, const QString &name,
                        const QString &display, const QString &picture, const QString &prompt,
                        int kind, bool useMatch, int control)
{
    QbeField f;
    f.file = clipped(file);
    f.prefix = clipped(prefix);
    f.name = clipped(name);
    f.display = display.left(80);
    f.type = kind;
    // A check field's picture holds values split by |, so a final B there is data and stays.
    // Elsewhere @n10.2b becomes @n10.2.
    f.picture = clipped(picture);
    // A closing B only blanks zeros on display; criteria must show them.
    if (kind != CheckKind && f.picture.size() > 2 &&
        (f.picture.endsWith(u'B') || f.picture.endsWith(u'b')))
        f.picture.chop(1);
    f.prompt = clipped(prompt);
    f.useMatch = useMatch;
    // A field with the same file and name goes after the earlier one. Inserting shifts the later
    // fields, so an index taken before may then point to another field.
    m_fields.insert(std::upper_bound(m_fields.begin(), m_fields.end(), f, fieldBefore),
                    std::move(f));
    if (control != 0) {
        // Stores names instead of an index, because later inserts move the fields.
        QbeControl c{control, clipped(file), clipped(name), 0};
        m_controls.insert(std::upper_bound(m_controls.begin(), m_controls.end(), c,
                                           [](const QbeControl &a, const QbeControl &b) {
                                               return a.number < b.number;
                                           }),
                          std::move(c));
    }
}

bool QBEClass::findField(const QString &file, const QString &name)
{
    QbeField probe;
    probe.file = clipped(file);
    probe.name = clipped(name);
    const auto at = std::lower_bound(m_fields.begin(), m_fields.end(), probe, fieldBefore);
    if (at != m_fields.end() && at->file == probe.file && at->name == probe.name) {
        m_fieldIndex = int(at - m_fields.begin());
        return true;
    }
    // fields() hands the vector out for writing, so it may no longer be sorted; this scan finds
    // what the binary search missed. On false the current field is unchanged.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].file == probe.file && m_fields[i].name == probe.name) {
            m_fieldIndex = int(i);
            return true;
        }
    }
    return false;
}

bool QBEClass::findControlField(int control)
{
    for (const QbeControl &c : m_controls)
        if (c.number == control)
            return findField(c.file, c.field);
    return false;
}

void QBEClass::putCriterion(std::optional<int> type, std::optional<QString> value,
                            std::optional<QString> limit)
{
    QbeCriterion &c = criterion();
    if (type)
        c.type = *type;
    if (value)
        c.value = clipped(*value).left(maxValue);
    if (limit)
        c.limit = clipped(*limit).left(maxValue);
    // Normalizing comes first, so that a 0 it fills in also reaches the display text.
    normalizeCriterion();
    formatCriterion();
}

void QBEClass::addCriterion(int type, const QString &value, const QString &limit)
{
    field().criteria.push_back(QbeCriterion{type, {}, {}, {}});
    // putCriterion works on the current criterion, so the index must move to the new one first.
    m_criterionIndex = field().criteriaCount() - 1;
    putCriterion(type, value, limit);
}

void QBEClass::normalizeCriterion()
{
    QbeCriterion &c = criterion();
    const int kind = field().type;
    // An empty number would be refused when the filter is built, so it becomes 0. The limit is
    // filled only for Number2Kind, and only when the value was empty too.
    if (isNumberKind(kind) && c.type != IgnoreField && c.value.isEmpty()) {
        c.value = QStringLiteral("0");
        if (kind == Number2Kind && c.limit.isEmpty())
            c.limit = QStringLiteral("0");
    }
}

void QBEClass::formatCriterion()
{
    QbeCriterion &c = criterion();
    const QbeField &f = field();
    const auto orNothing = [](const QString &text) {
        const QString t = clipped(text);
        return t.isEmpty() ? QStringLiteral("[nada]") : t;
    };
    const QString range = QStringLiteral(" ... ");
    if (c.type == IgnoreField) {
        c.display.clear();
    } else if (c.type == InsideRange || c.type == OutsideRange) {
        // A text range with value A and no limit shows as "A ... [nada]".
        c.display = isStringKind(f.type)
                        ? orNothing(c.value) + range + orNothing(c.limit)
                        : pictured(f.picture, c.value) + range + pictured(f.picture, c.limit);
    } else if (isStringKind(f.type)) {
        c.display = orNothing(c.value);
    } else if (f.type == CheckKind) {
        // With a picture such as S|N the first part, S, means true; without a picture 1 does.
        const bool truth = f.picture.isEmpty() ? c.value.trimmed() == u"1"
                                               : c.value == f.picture.section(u'|', 0, 0);
        c.display = truth ? QStringLiteral("True") : QStringLiteral("False");
    } else {
        c.display = pictured(f.picture, c.value);
    }
    c.display = c.display.left(maxDisplay);
    setLeadingScale();
}

void QBEClass::setLeadingScale()
{
    QbeCriterion &c = criterion();
    if (c.type != BeginsWith || field().type != PictureKind)
        return;
    bool ok = false;
    qlonglong whole = c.value.trimmed().toLongLong(&ok);
    qlonglong scale = 1;
    // For 1200 the loop leaves 12 and a scale of 100, which the filter uses to match leading
    // digits. The zero test keeps 0 from looping forever; 0 and text that is not a whole number
    // get scale 1.
    while (ok && whole != 0 && whole % 10 == 0) {
        whole /= 10;
        scale *= 10;
    }
    c.limit = QString::number(scale);
}

void QBEClass::setDefaultMatch()
{
    putCriterion(defaultMatch(field().type), std::nullopt, std::nullopt);
}

void QBEClass::deleteCriterion()
{
    // An index out of range deletes nothing. The index itself is not moved, so afterwards it names
    // the next criterion or lies past the end.
    auto &list = field().criteria;
    if (m_criterionIndex >= 0 && size_t(m_criterionIndex) < list.size())
        list.erase(list.begin() + m_criterionIndex);
}

void QBEClass::dropIgnored()
{
    auto &list = field().criteria;
    // Runs backwards so that an erase does not shift criteria still to be checked. The criterion
    // index is not adjusted.
    for (auto i = list.size(); i-- > 0;)
        if (list[i].type == IgnoreField)
            list.erase(list.begin() + qsizetype(i));
}

void QBEClass::dropAllIgnored()
{
    // dropIgnored works on the current field, so the position is borrowed for the loop and put
    // back.
    const int keep = m_fieldIndex;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fieldIndex = int(i);
        dropIgnored();
    }
    m_fieldIndex = keep;
}

void QBEClass::clearFieldCriteria()
{
    field().criteria.clear();
}

void QBEClass::clearAllCriteria()
{
    for (QbeField &f : m_fields)
        f.criteria.clear();
}

bool QBEClass::hasCriteria() const
{
    // A field holding only IgnoreField placeholders counts as having no criteria.
    for (const QbeField &f : m_fields)
        for (const QbeCriterion &c : f.criteria)
            if (c.type != IgnoreField)
                return true;
    return false;
}

} // namespace qbe
