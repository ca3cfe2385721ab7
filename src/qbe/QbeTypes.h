#pragma once

#include <QString>
#include <vector>

namespace qbe {

// Match types of a criterion.
enum MatchType : int
{
    IgnoreField = 0,
    Equals = 1,
    NotEquals = 2,
    MoreThan = 3,
    LessThan = 4,
    MoreOrEqual = 5,
    LessOrEqual = 6,
    InsideRange = 7,
    OutsideRange = 8,
    BeginsWith = 9,
    EndsWith = 10,
    Contains = 11,
    NotContains = 12,
    SameMonth = 13,
    SameDay = 14,
    SameYear = 15,
    SameMonthDay = 16,
    SameYearMonth = 17,
    SeveralCriteria = 100, // the MV icon
};

// Field kinds.
enum FieldKind : int
{
    StringKind = 1,
    NumberKind = 2,
    PictureKind = 3,
    DateKind = 4,
    TextKind = 5,
    CheckKind = 6,
    OptionKind = 7,
    Number2Kind = 8,
};

struct QbeCriterion
{
    int type = IgnoreField;
    QString display; // FormatCriterion's text
    QString value;   // stored value as text; lower bound
    QString limit;   // upper bound, or the scale of a begins-with on a picture field
};

struct QbeField
{
    QString display; // "HISTORIC.Admissao"
    QString file;
    QString prefix;
    QString name;
    int type = StringKind;
    QString picture;
    QString prompt;
    bool useMatch = true;
    std::vector<QbeCriterion> criteria;
    int criteriaCount() const { return int(criteria.size()); }
};

struct QbeControl
{
    int number = 0;
    QString file;
    QString field;
    int flag = 0; // the icon button's number once BeginQuery made it
};

} // namespace qbe
