/*
 * Works out each entry's value and its share of the total, sorts the entries, and then hands out
 * the classes in two passes that walk them in that order. The sort must come before the passes,
 * since each one fills its class from the front.
 */
#include "abc/AbcClassifier.h"

#include <algorithm>

namespace abc {

namespace {

// One pass over the still unclassified entries for a class up to `limit` per cent.
void classPass(std::vector<AbcEntry> &entries, const rt::Decimal &limit, QChar abcClass)
{
    rt::Decimal running; // S
    rt::Decimal reached; // P: the share at the last entry taken
    for (AbcEntry &e : entries) {
        if (!e.abcClass.isNull())
            continue;
        running += e.percent;
        // With limit 80 and 70 reached, a share of 15 makes 85 and joins, as 10 is more than 5;
        // with 78 reached, a share of 10 makes 88 and stays out, as 2 is less than 8. A refused
        // share stays in the running sum.
        if (running <= limit || limit - reached > running - limit || reached.isZero()) {
            e.abcClass = abcClass;
            reached = running;
        }
    }
}

} // namespace

rt::Decimal abcValue(const rt::Decimal &cost, const rt::Decimal &averageCost)
{
    return (cost * averageCost).rounded(2);
}

void classify(std::vector<AbcEntry> &entries)
{
    rt::Decimal total;
    for (AbcEntry &e : entries) {
        e.value = abcValue(e.cost, e.averageCost);
        // Cleared because the passes skip entries that already hold a class.
        e.abcClass = QChar();
        total += e.value;
    }
    for (AbcEntry &e : entries)
        e.percent = total.isZero() ? rt::Decimal(0).rounded(2)
                                   : (e.value * rt::Decimal(100) / total).rounded(2);
    std::stable_sort(entries.begin(), entries.end(), [](const AbcEntry &a, const AbcEntry &b) {
        if (a.value != b.value)
            return a.value > b.value;
        return a.product < b.product;
    });
    classPass(entries, rt::Decimal(80), u'A');
    classPass(entries, rt::Decimal(15), u'B');
    for (AbcEntry &e : entries)
        if (e.abcClass.isNull())
            e.abcClass = u'C';
}

} // namespace abc
