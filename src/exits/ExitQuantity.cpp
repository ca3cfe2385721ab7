/*
 * Splits a decimal exit quantity into whole packages and single units and words it for the user in
 * Portuguese. The constructor does the split once, and the quantity text is built from the two
 * numbers it leaves. The fitsPackage test in the header decides whether the units are acceptable;
 * unitsRefusal merely words the refusal, so the test has to come first.
 */
#include "exits/ExitQuantity.h"

namespace exits {

ExitQuantity::ExitQuantity(const rt::Decimal &quantity)
{
    const rt::Decimal whole = quantity.truncated();
    packages = whole.toInt64();
    // Digits past the second decimal are dropped, not rounded: 2.069 gives 2 packages, and 0.069
    // times 100 is 6.9, cut to 6 units.
    units = ((quantity - whole) * rt::Decimal(100)).truncated().toInt64();
}

QString ExitQuantity::inWords(const QString &package) const
{
    const QString name = package.trimmed(); // only trailing blanks count in the field
    const bool plural = name.toUpper().endsWith(u'S');
    QString text = QStringLiteral("Saída de: %1 ").arg(packages, 3);
    if (units > 0) {
        text += name.toUpper() + (plural ? QString() : QStringLiteral("S"));
        text += QStringLiteral(" e %1 Unidade(s)").arg(units, 2);
    } else {
        text += plural ? name.toUpper() : name + QStringLiteral("S");
    }
    // The cut comes last, so with a long package name it is the end of the text, the units
    // included, that is lost.
    return text.left(40);
}

QString ExitQuantity::unitsRefusal(long long packageSize) const
{
    return QStringLiteral("Não é possível dar saída em unidades com total maior do que a "
                          "quantidade da embalagem.||Neste caso a saída é de %1 unidades e o "
                          "total da embalagem é de %2 unidades.")
        .arg(units, 2)
        .arg(packageSize, 2);
}

QString packageNotationNote()
{
    return QStringLiteral(
        "Note que o estoque, bem como o ponto crítico, são apresentados em formato decimal, ou "
        "seja, com casas decimais. Isso se deve ao fato de que a saída de um produto pode ser "
        "feita não pela embalagem inteira, mas sim por unidades específicas. Melhor explicando: "
        "se uma caixa de papel A4 tem 12 unidades e o consumidor quer apenas 6 dessas unidades, "
        "a saída não pode ser feita informando-se 6, por que isso significaria 6 caixas, visto "
        "que o produto foi cadastrado com 12 no campo \"quantidade na embalagem\". Portanto, o "
        "correto é informar 0.06. Nesse caso o sistema irá \"entender\" que não são 6 caixas "
        "que devemsair do estoque, e sim 6 unidades de uma caixa. Se o produto tinha como "
        "posição de estoque 30 caixas, após essa saída passará a ter 29,06 caixas. Vinte e nove "
        "caixas inteiras com 12 unidades de papel A4, e uma caixa com apenas 6 unidades.");
}

} // namespace exits
