#include "PurchaseEntryFixture.h"
#include "Typist.h"

#include "purchases/PesquisaCompras.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"
#include "platform/win/browse/DependentList.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace {

const QString purchaseFormName = QStringLiteral("CadastraCompras");
const QString purchaseItemFormName = QStringLiteral("CadastraComprasItens");

} // namespace

// A purchase typed in from the browse, as a user does it, and the files afterwards.
class PurchaseEntryFlowTest : public PurchaseEntryFixture
{
protected:
    void SetUp() override
    {
        PurchaseEntryFixture::SetUp();
        addProduct(1, QStringLiteral("P1"), QStringLiteral("Parafuso"), "4", "20.00");
        addProduct(1, QStringLiteral("P2"), QStringLiteral("Porca"), "0", "5.00");
    }
    // A new purchase from the browse, its header (note `number`, series A, supplier 7)
    // typed and stored by F10, which goes to the items tab.
    void newStoredHeader(win::FormPanel *&form, quint32 number)
    {
        harness.start(purchases::PesquisaCompras);
        ASSERT_TRUE(harness.find<QTableView>(QStringLiteral("?Browse:1")));
        ASSERT_TRUE(harness.click(QStringLiteral("?Insert")));
        form = formPanel(purchaseFormName);
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->control(QStringLiteral("?COM:CODIGOFILIAL"))->isEnabled());
        EXPECT_FALSE(form->control(QStringLiteral("?COM:DATAMOVIMENTO"))->isEnabled());
        retype(form, QStringLiteral("?COM:NUMERONOTAF"), QString::number(number));
        retype(form, QStringLiteral("?COM:Serie"), QStringLiteral("A"));
        retype(form, QStringLiteral("?COM:FORNECE"), QStringLiteral("7"));
        EXPECT_EQ(shown(form, QStringLiteral("?FOR:NOMEFORNE")), QStringLiteral("Parafusos Ltda"));
        ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F10));
        ASSERT_TRUE(harness.waitFor(
            [&] { return purchaseField(1, 7, number, QStringLiteral("A"), "CADASTRO") == u"S"; }));
    }
    void addItem(win::FormPanel *purchase, const char *product, const char *quantity,
                 const char *cost)
    {
        ASSERT_NO_FATAL_FAILURE(pressKey(purchase, Qt::Key_F2));
        win::FormPanel *item = formPanel(purchaseItemFormName);
        ASSERT_TRUE(item);
        retype(item, QStringLiteral("?MOVE:CODIGOPRODUTO"), QString::fromLatin1(product));
        retype(item, QStringLiteral("?MOVE:QUANTIDADE"), QString::fromLatin1(quantity));
        retype(item, QStringLiteral("?MOVE:PRECOCUSTO"), QString::fromLatin1(cost));
        ASSERT_TRUE(harness.click(item->okButton()));
        ASSERT_TRUE(formClosed(purchaseItemFormName));
    }
};

TEST_F(PurchaseEntryFlowTest, NewPurchaseWithTwoItemsThenOneItemCancelled)
{
    // F10: the items tab stores the header; its key is then frozen.
    win::FormPanel *form = nullptr;
    ASSERT_NO_FATAL_FAILURE(newStoredHeader(form, 555));
    EXPECT_EQ(purchaseField(1, 7, 555, QStringLiteral("A"), "DATAMOVIMENTO"),
              QString::number(rt::today()));
    for (const char *key : {"?COM:NUMERONOTAF", "?COM:Serie", "?COM:FORNECE"})
        EXPECT_FALSE(form->control(QString::fromLatin1(key))->isEnabled()) << key;

    ASSERT_NO_FATAL_FAILURE(addItem(form, "P1", "3", "20"));
    ASSERT_NO_FATAL_FAILURE(addItem(form, "P2", "2", "5"));
    EXPECT_TRUE(harness.waitFor([&] {
        return shown(form, QStringLiteral("?TOTALCOMPRAS")) == u"70,00";
    })) << qPrintable(shown(form, QStringLiteral("?TOTALCOMPRAS")));
    ASSERT_TRUE(harness.click(form->okButton()));
    ASSERT_TRUE(formClosed(purchaseFormName));

    EXPECT_EQ(purchaseField(1, 7, 555, QStringLiteral("A"), "VALORNOTAFISCAL"),
              QStringLiteral("70"));
    EXPECT_EQ(purchaseField(1, 7, 555, QStringLiteral("A"), "VALORTOTALNF"), QStringLiteral("70"));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("P1 3 60"), QStringLiteral("P2 2 10")}));
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("7"));
    EXPECT_EQ(productField(1, QStringLiteral("P2"), "ESTOQUEATUAL"), QStringLiteral("2"));
    const QString today = QString::number(rt::today());
    // P1 held 4 at 20.00 before any position: (4 x 20 + 60) / 7 = 20, not 60 / 7; the 4
    // open its days, dated before every movement.
    EXPECT_EQ(positions(),
              (QStringList{QStringLiteral("1 P1 4 4 20"), QStringLiteral("1 P1 %1 7 20").arg(today),
                           QStringLiteral("1 P2 %1 2 5").arg(today)}));
    EXPECT_EQ(postingDays(), QList<int32_t>{rt::today()});

    // Change, the items tab, the first item, F12 and OK cancel it.
    auto *purchases = harness.find<QTableView>(QStringLiteral("?Browse:1"));
    ASSERT_TRUE(purchases);
    ASSERT_TRUE(harness.waitFor([&] { return purchases->model()->rowCount() == 1; }))
        << purchases->model()->rowCount();
    auto *change = harness.find<QPushButton>(QStringLiteral("?Change"));
    ASSERT_TRUE(change);
    ASSERT_TRUE(harness.waitFor([&] { return change->isEnabled(); }));
    ASSERT_TRUE(harness.click(change));
    form = formPanel(purchaseFormName);
    ASSERT_TRUE(form);
    form->sheet()->setCurrentIndex(1); // the tab clicked
    ASSERT_TRUE(harness.waitFor([&] { return form->sheet()->currentIndex() == 1; }));
    harness.settle(50);
    ASSERT_TRUE(harness.click(harness.findIn<QPushButton>(form, QStringLiteral("?Change:2"))));
    win::FormPanel *item = formPanel(purchaseItemFormName);
    ASSERT_TRUE(item);
    EXPECT_EQ(shown(item, QStringLiteral("?MOVE:CODIGOPRODUTO")), QStringLiteral("P1"));
    harness.settle(100);
    ASSERT_NO_FATAL_FAILURE(pressKey(item, Qt::Key_F12));
    QLineEdit *date = nullptr;
    ASSERT_TRUE(harness.waitFor([&] {
        date = harness.find<QLineEdit>(QStringLiteral("?DataMov"), 0);
        return date && date->text() == rt::Picture::parse(u"@d06").format(rt::today());
    }));
    ASSERT_TRUE(harness.click(
        date->parentWidget()->parentWidget()->findChild<QPushButton *>(QStringLiteral("?OK"))));
    // The date reaches the item form once its window has ended, not as it hides.
    ASSERT_TRUE(harness.waitFor([&] { return WindowHarness::gone(QStringLiteral("?DataMov")); }));
    item = formPanel(purchaseItemFormName);
    ASSERT_TRUE(item);
    ASSERT_TRUE(harness.click(item->okButton()));
    ASSERT_TRUE(formClosed(purchaseItemFormName));
    // The cancellation is written as the item form ends, which on a busy machine can
    // come after its window has gone.
    const QStringList cancelled{QStringLiteral("P1 3 60 C"), QStringLiteral("P2 2 10")};
    EXPECT_TRUE(harness.waitFor([&] { return items() == cancelled; }))
        << qPrintable(items().join(u'|'));
    EXPECT_EQ(purchaseField(1, 7, 555, QStringLiteral("A"), "VALORNOTAFISCAL"),
              QStringLiteral("10"));
    EXPECT_EQ(purchaseField(1, 7, 555, QStringLiteral("A"), "VALORTOTALNF"), QStringLiteral("10"));
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("4"));
    EXPECT_TRUE(harness.waitFor([&] {
        return shown(form, QStringLiteral("?TOTALCOMPRAS")) == u"10,00";
    })) << qPrintable(shown(form, QStringLiteral("?TOTALCOMPRAS")));
}

// Two items typed at once, with no pause, as a scanner and the clerk's OK by its letter
// send them: the first item is stored as typed up to its letter, the keys after it wait
// until its form has gone, then F2 opens the next item and the rest is typed there.
TEST_F(PurchaseEntryFlowTest, KeysAfterAnItemsOkByItsLetterGoToTheNextItem)
{
    win::FormPanel *form = nullptr;
    ASSERT_NO_FATAL_FAILURE(newStoredHeader(form, 556));
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F2));
    win::FormPanel *item = formPanel(purchaseItemFormName);
    ASSERT_TRUE(item);
    QWidget *code = item->control(QStringLiteral("?MOVE:CODIGOPRODUTO"));
    ASSERT_TRUE(harness.waitFor([&] { return item->host().focusWidget() == code; }));
    item->host().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(item->window()));
    const typist::Stroke ok{Qt::Key_O, Qt::AltModifier, QStringLiteral("o")};
    typist::burst(item->window()->windowHandle(),
                  typist::strokes(QStringLiteral("P1\t3\t20\t")) +
                      QList<typist::Stroke>{ok, {Qt::Key_F2}} +
                      typist::strokes(QStringLiteral("P2\t2\t5\t")) + QList<typist::Stroke>{ok});
    EXPECT_TRUE(harness.waitFor([&] { return items().size() == 2; }))
        << items().join(u' ').toStdString();
    EXPECT_EQ(items(), (QStringList{QStringLiteral("P1 3 60"), QStringLiteral("P2 2 10")}));
    EXPECT_TRUE(harness.waitFor([&] {
        return shown(form, QStringLiteral("?TOTALCOMPRAS")) == u"70,00";
    })) << qPrintable(shown(form, QStringLiteral("?TOTALCOMPRAS")));
}
