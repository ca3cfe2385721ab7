#include "InventoryFixture.h"

#include "data/files/FILIAIS.h"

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

bool typeRoom(WindowHarness &h, QLineEdit *entry, const QString &code, const QString &nameLabel,
              const QString &name)
{
    entry->activateWindow();
    entry->setFocus();
    if (!h.waitFor([&] { return entry->hasFocus(); }))
        return false;
    entry->selectAll();
    QTest::keyClicks(entry, code);
    QTest::keyClick(entry, Qt::Key_Return);
    return h.waitFor([&] { return h.find<QLabel>(nameLabel)->text().trimmed() == name; });
}
