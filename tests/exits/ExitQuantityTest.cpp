/*
 * Checks the package notation of quantities, in which the digits before the point count packages
 * and the two after it count loose units: 2.06 is 2 packages and 6 units. The cases cover the
 * wording, the limit set by the package size, and the note that explains the notation.
 */
#include "exits/ExitQuantity.h"

#include <QString>
#include <gtest/gtest.h>

using exits::ExitQuantity;

namespace {

// The text must be a valid decimal, since the parse result is dereferenced directly.
rt::Decimal quantityOf(const char *text)
{
    return *rt::Decimal::parse(QString::fromLatin1(text));
}

} // namespace

TEST(ExitQuantityTest, TheQuantityInWordsFollowsTheUnitsAndThePackagesLastLetter)
{
    struct WordsCase
    {
        const char *quantity, *package, *words;
    };
    const WordsCase cases[] = {
        {"0.06", "CX", "Saída de:   0 CXS e  6 Unidade(s)"},
        {"2.06", "cx", "Saída de:   2 CXS e  6 Unidade(s)"},  // upper-cased with units
        {"2.06", "PCS", "Saída de:   2 PCS e  6 Unidade(s)"}, // no second S
        {"3", "cx", "Saída de:   3 cxS"},                     // as stored without units
        {"3", "pcs", "Saída de:   3 PCS"},
        {"12.11", "CX   ", "Saída de:  12 CXS e 11 Unidade(s)"}, // trailing blanks dropped
    };
    for (const WordsCase &c : cases)
        EXPECT_EQ(ExitQuantity(quantityOf(c.quantity)).inWords(QString::fromLatin1(c.package)),
                  QString::fromUtf8(c.words))
            << c.quantity << " " << c.package;
}

TEST(ExitQuantityTest, UnitsAboveThePackageSizeAreRefused)
{
    struct UnitsCase
    {
        const char *quantity;
        long long size;
        bool fits;
    };
    // The units may equal the package size but not exceed it: 12 of 12 fits, 13 does not. With a
    // size of 0 or 1 the fraction is not held against the size, so 2.5 passes.
    const UnitsCase cases[] = {
        {"0.12", 12, true}, {"0.13", 12, false}, {"5", 12, true},
        {"0.01", 0, true}, // a package of one (or none) takes plain decimals
        {"2.5", 1, true},   {"7", 0, true},      {"1.99", 100, true},
    };
    for (const UnitsCase &c : cases)
        EXPECT_EQ(ExitQuantity(quantityOf(c.quantity)).fitsPackage(c.size), c.fits)
            << c.quantity << " of " << c.size;
    EXPECT_EQ(ExitQuantity(quantityOf("0.13")).unitsRefusal(12),
              QStringLiteral("Não é possível dar saída em unidades com total maior do que a "
                             "quantidade da embalagem.||Neste caso a saída é de 13 unidades e o "
                             "total da embalagem é de 12 unidades."));
}

TEST(ExitQuantityTest, TheImportantNoteExplainsThePackageNotation)
{
    const QString note = exits::packageNotationNote();
    // The exact length catches a character added to or lost from the note.
    EXPECT_EQ(note.size(), 844);
    EXPECT_TRUE(note.contains(QStringLiteral("\"quantidade na embalagem\"")));
}
