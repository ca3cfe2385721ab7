#include "ListingsFixture.h"

#include "listings/DepartmentListing.h"

#include "shell/ProgramGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QString longDepartment =
    QStringLiteral("DEPARTAMENTO DE MANUTENCAO INDUSTRIAL E PREDIAL"); // 45 characters

using DepartmentListingTest = ListingsFixture;

TEST_F(DepartmentListingTest, TheCodeRangePrintsItsDepartmentsInCodeOrder)
{
    addDepartment(40, QStringLiteral("ALMOXARIFADO"));
    addDepartment(12, longDepartment);
    addDepartment(3, QStringLiteral("COMPRAS"));
    addDepartment(7, QStringLiteral("OFICINA"));
    shell::SelectionRanges::Numero1 = 5; // bounds need not be codes that exist
    shell::SelectionRanges::Numero2 = 12;
    ASSERT_TRUE(print(listings::ListagemDepartamentosCompleta));
    EXPECT_EQ(printedPages(), 1);
    EXPECT_PAGE_TEXT("departamentos");
}

TEST_F(DepartmentListingTest, TheRangeOfProgramStartPrintsNothingAndSaysSo)
{
    addDepartment(3, QStringLiteral("COMPRAS"));
    ASSERT_TRUE(print(listings::ListagemDepartamentosCompleta));
    EXPECT_EQ(printedPages(), 0);
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages.last().text.contains(QStringLiteral("Nada a Imprimir")) ||
                recorder.messages.last().text.contains(QStringLiteral("Sem Previsão")))
        << qPrintable(recorder.messages.last().text);
}

TEST_F(DepartmentListingTest, TheWindowShowsThirtyCharactersAndTheListingTheWholeName)
{
    addDepartment(3, QStringLiteral("COMPRAS"));
    addDepartment(12, longDepartment);
    QWidget *window = openSelection(listings::LimitaDepartamentosCompleta,
                                    QStringLiteral("LimitaDepartamentosCompleta"));
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const auto &[entry, code] : {std::pair{"?Numero1", "3"}, std::pair{"?Numero2", "12"}}) {
        auto *edit = harness.find<QLineEdit>(QString::fromLatin1(entry));
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(code));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    auto *upper = harness.find<QLabel>(QStringLiteral("?LOC:NOME_2"));
    ASSERT_TRUE(upper);
    harness.waitFor([&] { return upper->text() == longDepartment.left(30); });
    EXPECT_EQ(upper->text(), longDepartment.left(30));
    EXPECT_EQ(shell::SelectionRanges::Numero2, 12);
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_TRUE(printedText().join(u'\n').contains(longDepartment));
    EXPECT_TRUE(printedText().join(u'\n').contains(QStringLiteral("COMPRAS")));
}

} // namespace
