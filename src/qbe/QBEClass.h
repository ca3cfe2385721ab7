#pragma once

#include "qbe/QbeTypes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace files {
class View;
}

namespace qbe {

// The filter a search reads through: the text as built (separators of criteria
// without a term included, what "ShowFilter" shows), the text the view gets (such
// criteria left out) and the order.
struct BuiltFilter
{
    QString shown;
    QString effective;
    QString order;
    QString error; // not empty: a criterion's value is not a number; nothing to search
};

// The query-by-example engine of one form: its searchable fields, their criteria,
// and the filter built from them. Free of widgets; the form side drives it.
class QBEClass
{
public:
    struct Defaults
    {
        int string = BeginsWith, number = Equals, picture = Equals, date = Equals, option = Equals,
            check = Equals, text = Contains;
    };

    static constexpr int maxValue = 99;
    static constexpr int maxDisplay = 250;

    virtual ~QBEClass() = default;

    void init(const QString &source) { init(source, Defaults()); }
    void init(const QString &source, Defaults defaults);
    void addField(const QString &file, const QString &prefix, const QString &name,
                  const QString &display, const QString &picture, const QString &prompt, int kind,
                  bool useMatch, int control = 0);
    // Positions the current field; false when there is none.
    bool findField(const QString &file, const QString &name);
    bool findControlField(int control);

    const QString &source() const { return m_source; }
    QString lastSortChar = QStringLiteral("~");
    QString helpIdCriteria; // not blank: the match-type window offers "Ajuda"
    int supportEdit = 2;    // layout of the action window: 0, 1 or 2
    std::vector<QbeField> &fields() { return m_fields; }
    const std::vector<QbeField> &fields() const { return m_fields; }
    std::vector<QbeControl> &controls() { return m_controls; }
    std::vector<QbeCriterion> saveCriterion; // a field's criteria while they are edited
    void keepCriteria() { saveCriterion = field().criteria; }
    void restoreCriteria()
    {
        field().criteria = saveCriterion;
        saveCriterion.clear();
    }
    int defaultMatch(int kind) const;

    // The current field and criterion.
    QbeField &field() { return m_fields.at(size_t(m_fieldIndex)); }
    int fieldIndex() const { return m_fieldIndex; }
    void setFieldIndex(int index) { m_fieldIndex = index; }
    int criterionIndex() const { return m_criterionIndex; }
    void setCriterionIndex(int index) { m_criterionIndex = index; }
    QbeCriterion &criterion() { return field().criteria.at(size_t(m_criterionIndex)); }

    // Rewrites the current criterion; an empty optional keeps what is stored.
    void putCriterion(std::optional<int> type, std::optional<QString> value,
                      std::optional<QString> limit);
    // Appends a criterion to the current field and makes it current.
    void addCriterion(int type, const QString &value, const QString &limit);
    void normalizeCriterion();
    void formatCriterion();
    void setLeadingScale();
    void setDefaultMatch();
    void deleteCriterion();
    void dropIgnored();
    void dropAllIgnored();
    void clearFieldCriteria();
    void clearAllCriteria();
    bool hasCriteria() const;

    BuiltFilter buildFilter() const;
    // Builds the filter, shows or copies it when the settings ask, gives it and its
    // order to the view and opens it. False: a value is not a number (message shown)
    // or the view did not open (warning 36); nothing is to be read then.
    QCoro::Task<bool> applyFilter(files::View &view);
    void closeView(files::View &view);
    virtual void orderChosen(const QString &) {}

private:
    QString criterionTerm(const QbeField &field, const QbeCriterion &c, QString &order,
                          QString &error) const;

    QString m_source;
    Defaults m_defaults;
    std::vector<QbeField> m_fields;
    std::vector<QbeControl> m_controls;
    int m_fieldIndex = 0;
    int m_criterionIndex = 0;
};

} // namespace qbe
