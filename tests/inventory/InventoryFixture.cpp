/*
 * Prepares data files for the inventory tests and types into their windows. Records are written on
 * a context other than the test's own, and a purchase and its items are tied together by room,
 * supplier, number and series. The typing helpers return false when a step fails, so a test can
 * check the whole sequence with one expectation.
 */
#include "InventoryFixture.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"

#include <QLabel>
#include <QTest>

void createCentralRoom(const QString &path)
{
    using data::FILIAIS;
    rt::Context setup;
    rt::ContextScope in(setup);
    FILIAIS.setName(path);
    ASSERT_TRUE(FILIAIS.create());
    ASSERT_TRUE(FILIAIS.open());
    FILIAIS.rec().clear();
    FILIAIS.rec().CODIGOFILIAL = 3;
    FILIAIS.rec().NOMEFILIAL = QStringLiteral("Almoxarifado Central");
    ASSERT_TRUE(FILIAIS.add());
    FILIAIS.close();
}

void storePurchase(quint16 room, quint32 number, int32_t issued, int32_t posted,
                   std::initializer_list<InventoryItem> items, const QString &cancelled)
{
    using data::COMPRAS;
    using data::MOVENTRA;
    // storeElsewhere clears the record before this fill runs, so fields not named here stay
    // cleared.
    storeElsewhere(COMPRAS, [&] {
        auto &com = COMPRAS.rec();
        com.CODIGOFILIAL = room;
        com.FORNECE = 7;
        com.NUMERONOTAF = number;
        com.SERIE = QStringLiteral("1");
        com.DATAEMISSAO = issued;
        com.DATAMOVIMENTO = posted;
        com.CANCELADA = cancelled;
    });
    for (const InventoryItem &item : items)
        storeElsewhere(MOVENTRA, [&] {
            auto &move = MOVENTRA.rec();
            move.CODIGOFILIAL = room;
            move.FORNECEDOR = 7;
            move.NUMERONOTAF = number;
            move.SERIE = QStringLiteral("1");
            move.CODIGOPRODUTO = QString::fromUtf16(item.product);
            move.QUANTIDADE = rt::Decimal::parse(QString::fromLatin1(item.quantity)).value();
            move.CANCELADA = QString::fromUtf16(item.cancelled);
        });
}

bool typeInto(WindowHarness &h, QLineEdit *entry, const QString &text)
{
    if (!entry)
        return false;
    entry->activateWindow();
    entry->setFocus();
    // Key events need the focus, which may arrive later than the request, so typing waits for it.
    if (!h.waitFor([&] { return entry->hasFocus(); }))
        return false;
    // Selecting the old text makes the typed text replace it instead of adding to it.
    entry->selectAll();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
    return true;
}

bool typeRoom(WindowHarness &h, QLineEdit *entry, const QString &code, const QString &nameLabel,
              const QString &name)
{
    // The label is looked up again at each poll, and the wait is skipped when the typing failed.
    return typeInto(h, entry, code) &&
           h.waitFor([&] { return h.find<QLabel>(nameLabel)->text().trimmed() == name; });
}
