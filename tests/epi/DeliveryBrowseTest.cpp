/*
 * Drives the delivery browse through its real window and checks what its three linked lists show:
 * departments on top, the consumers of the highlighted department below them, and that consumer's
 * deliveries in the panel. The fixture stores the rows, and each test adds its own before open(),
 * then presses buttons, keys, tabs or the wheel and reads the models back. Checks that follow an
 * input mostly poll through harness.waitFor, because a lower list may refresh later than the input
 * that changed the upper one. The second fixture adds an audit trail and a logged-in user to the
 * same setup, for the audit shortcuts.
 */
#include "EpiFixture.h"

#include "epi/DeliveryBrowse.h"

#include "shell/ProcedureWindow.h"
#include "shell/run/ReportDeclaration.h"

#include "data/audit/AuditSearchKey.h"
#include "data/files/Audit.h"
#include "data/files/CLIENTES.h"
#include "platform/files/Files.h"
#include "platform/report/PageRecorder.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <map>
#include <optional>

using epi::DeliveryBrowse;

// Consumer 1 of MANUTENCAO has three deliveries, two of them on one day with one CA and
// one cancelled; consumer 2 of PORTARIA has one.
class DeliveryBrowseTest : public EpiFixture
{
protected:
    void SetUp() override
    {
        EpiFixture::SetUp();
        addPeople();
        addProduct(QStringLiteral("P1"), QStringLiteral("LUVA DE VAQUETA"), 1234, 1, "10");
        // The first two rows agree in department, consumer, day and CA 1234 and differ only in the
        // fifth value (3 and 1), so tagging one tags both. The third has its own day and CA 777,
        // so it must stay untagged then. Several tests rely on these three rows in this order.
        const StoredDelivery deliveries[] = {
            {10, 1, dayOf(5, 3, 2026), 1234, 3, 12, 0, 0, {}},
            {10, 1, dayOf(5, 3, 2026), 1234, 1, 12, 0, 0, {}},
            {10, 1, dayOf(6, 3, 2026), 777, 1, 24, 0, dayOf(7, 3, 2026), QStringLiteral("C")},
            {20, 2, dayOf(9, 3, 2026), 1234, 1, 12, 0, 0, {}},
        };
        for (const StoredDelivery &s : deliveries)
            addDelivery(s);
        capturePrints();
    }
    // Open once its deliveries are listed, or (`firstHasDeliveries` false: the first
    // department has no consumers, so nothing is ever listed) once its departments are.
    DeliveryBrowse *open(bool firstHasDeliveries = true)
    {
        // The browses already open are noted before the start, so the one returned is the new
        // window even when another browse is still up, as the test with two windows needs.
        const std::vector<DeliveryBrowse *> before = browses();
        harness.start(epi::PesquisaMovimentoEPI);
        DeliveryBrowse *found = nullptr;
        // The lookup runs again on each poll, since the window may exist before its panel does.
        // The result of the wait is not passed on: null means no new browse appeared, while a test
        // that needs particular rows still has to check for them.
        harness.waitFor([&] {
            for (DeliveryBrowse *b : browses())
                if (std::find(before.begin(), before.end(), b) == before.end())
                    found = b;
            if (!found || !found->panel())
                return false;
            if (firstHasDeliveries)
                return found->panel()->model().rowCount() > 0;
            // With no delivery to wait for, rows in the top list are the sign that the window has
            // loaded. The list itself may not exist yet, hence the null check first.
            return found->grandparentList() && found->grandparentList()->model().rowCount() > 0;
        });
        return found;
    }
    static std::vector<DeliveryBrowse *> browses()
    {
        // Goes through the top-level windows and keeps those whose procedure is a DeliveryBrowse,
        // so delivery forms, record windows and other procedures are passed over.
        std::vector<DeliveryBrowse *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<shell::ProcedureWindow *>(w))
                if (auto *b = dynamic_cast<DeliveryBrowse *>(&window->procedure()))
                    out.push_back(b);
        return out;
    }
    // The deliveries listed: the mark and the date of each row.
    static QStringList rows(DeliveryBrowse *browse)
    {
        // Each row becomes mark, date and the text of column 4, joined by bars. A tagged cancelled
        // delivery reads "*|06/03/2026|C", an untagged ordinary one "|05/03/2026|" with its last
        // part empty.
        QStringList out;
        auto &model = browse->panel()->model();
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.textAt(r, 0).trimmed() + u'|' + model.textAt(r, 3).trimmed() + u'|' +
                       model.textAt(r, 4).trimmed();
        return out;
    }
    // The screen as it stands under a window manager, else the window drawn afresh.
    static void screenShot(QWidget *window, const QString &name)
    {
        // Without the variable nothing is written, so ordinary runs leave no pictures behind.
        const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        if (QGuiApplication::platformName() == u"xcb")
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(name));
        else
            window->grab().save(QDir(shots).filePath(name));
    }
    bool pressIn(DeliveryBrowse *browse, const char *name)
    {
        return harness.click(browse->window()->findChild<QPushButton *>(QString::fromLatin1(name)));
    }
    // The department and consumer codes F2 presets in the delivery form, the form then left
    // by its Cancela (`shot`: its screenshot's name).
    std::optional<std::pair<int, int>> insertPreset(DeliveryBrowse *browse,
                                                    const QString &shot = {})
    {
        // An empty result means a step failed: the button could not be pressed, the form's two
        // fields did not appear, or the form did not close. It is distinct from the pair 0 and 0,
        // which means that the form opened with nothing preset.
        if (!pressIn(browse, "?Insert"))
            return std::nullopt;
        QLineEdit *department = nullptr, *consumer = nullptr;
        if (!harness.waitFor([&] {
                // A wait of 0 makes each find a single look, leaving the repeating to waitFor.
                // Otherwise the first missing field would hold up the look for the second.
                department = harness.find<QLineEdit>(QStringLiteral("?EPI:CODIGOEMPRESA"), 0);
                consumer = harness.find<QLineEdit>(QStringLiteral("?EPI:MATRICULA"), 0);
                return department && consumer;
            }))
            return std::nullopt;
        if (!shot.isEmpty())
            screenshot(department->window(), shot); // the form as drawn, whatever covers it
        // The codes are copied out before Cancel, because the fields go away with the form. A
        // blank entry and a zero both come out as 0, as toInt gives 0 for text that holds no
        // number.
        const std::pair<int, int> codes{department->text().trimmed().toInt(),
                                        consumer->text().trimmed().toInt()};
        harness.click(department->window()->findChild<QPushButton *>(QStringLiteral("?Cancel")));
        // Waiting for the form to go keeps a later call from finding this form's fields and
        // reading the old codes.
        if (!harness.waitFor(
                [&] { return !harness.find<QLineEdit>(QStringLiteral("?EPI:MATRICULA"), 0); }))
            return std::nullopt;
        return codes;
    }
};

// Runs the tag buttons as one sequence on a single browse: each case starts from the tags and the
// show mode that the case before it left, so the order of the table is part of the test.
TEST_F(DeliveryBrowseTest, TaggingActsOnTheHighlightedConsumersDeliveries)
{
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    // MANUTENCAO comes first by name: its consumer 1 and his deliveries.
    EXPECT_EQ(rows(browse),
              (QStringList{u"|05/03/2026|"_qs, u"|05/03/2026|"_qs, u"|06/03/2026|C"_qs}));
    struct TagStepCase
    {
        const char *button;
        QStringList rows;
        // Whether the browse holds a tag at all, listed or not. In the untagged-only step no row
        // shows a "*", yet this is true: the tag on the cancelled delivery remains while its row
        // is hidden.
        bool anyTag;
    };
    // Traced through: tagging the first row marks rows 1 and 2, and inverting leaves only row 3
    // marked. Three presses of the show button then list row 3 alone, rows 1 and 2 alone, and all
    // three again, before everything is tagged and finally untagged.
    const TagStepCase cases[] = {
        // The first row's tag is the second's too (same day and CA).
        {"?DASTAG", {"*|05/03/2026|", "*|05/03/2026|", "|06/03/2026|C"}, true},
        {"?DASREVTAG", {"|05/03/2026|", "|05/03/2026|", "*|06/03/2026|C"}, true},
        {"?DASSHOWTAG", {"*|06/03/2026|C"}, true},                                 // tagged only
        {"?DASSHOWTAG", {"|05/03/2026|", "|05/03/2026|"}, true},                   // untagged only
        {"?DASSHOWTAG", {"|05/03/2026|", "|05/03/2026|", "*|06/03/2026|C"}, true}, // all
        {"?DASTAGAll", {"*|05/03/2026|", "*|05/03/2026|", "*|06/03/2026|C"}, true},
        {"?DASUNTAGALL", {"|05/03/2026|", "|05/03/2026|", "|06/03/2026|C"}, false},
    };
    // The show button's caption, tip and status text name its mode, from the opening on.
    auto *show = browse->window()->findChild<QPushButton *>(u"?DASSHOWTAG"_qs);
    ASSERT_TRUE(show);
    const auto named = [show] {
        return show->text() + u'|' + show->toolTip() + u'|' + show->statusTip();
    };
    EXPECT_EQ(named(), u"Mostra Todos|Mostra Todos|Mostra Todos");
    for (const TagStepCase &c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(pressIn(browse, c.button));
        ASSERT_TRUE(harness.waitFor([&] { return rows(browse) == c.rows; }))
            << rows(browse).join(u' ').toStdString();
        EXPECT_EQ(!browse->tags().isEmpty(), c.anyTag);
        // Checks only that caption, tip and status text agree with each other after each step. The
        // wording itself is compared before the loop and after it.
        EXPECT_EQ(named(), QStringList(3, show->text()).join(u'|'));
    }
    // The three presses have brought the show button round to its first mode, so its opening text
    // is back.
    EXPECT_EQ(named(), u"Mostra Todos|Mostra Todos|Mostra Todos");
    screenshot(browse->window(), QStringLiteral("PesquisaMovimentoEPI.png"));
}

// A tagged delivery shows its box ticked beside the "*"; the validity reads in months.
TEST_F(DeliveryBrowseTest, TheTagBoxFollowsTheTagAndTheValidityReadsInMonths)
{
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    auto &model = browse->panel()->model();
    // Gives one number for each row's box: the cache key of its icon, or 0 where the cell has no
    // icon. Different keys mean different pictures, so a change of box can be seen without
    // comparing pixels.
    const auto boxes = [&] {
        QList<qint64> keys;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QVariant icon = model.data(model.index(r, 0), Qt::DecorationRole);
            keys << (icon.canConvert<QIcon>() ? icon.value<QIcon>().cacheKey() : 0);
        }
        return keys;
    };
    const QList<qint64> untagged = boxes();
    ASSERT_EQ(untagged.size(), 3);
    // An untagged row must already carry a box, an empty one. Without this check, a list that drew
    // a box only for tagged rows would also pass the comparison below.
    EXPECT_NE(untagged[0], 0);
    ASSERT_TRUE(pressIn(browse, "?DASTAG"));
    ASSERT_TRUE(harness.waitFor([&] { return rows(browse).value(0).startsWith(u'*'); }));
    const QList<qint64> tagged = boxes();
    EXPECT_NE(tagged[0], untagged[0]);
    // The third delivery has another day and CA, so the tag does not spread to it and its icon
    // must be the very same as before.
    EXPECT_EQ(tagged[2], untagged[2]);

    auto *validity = browse->window()->findChild<QWidget *>(QStringLiteral("?EPI:VALIDADE"));
    auto *months = browse->window()->findChild<QLabel *>(QStringLiteral("?Meses"));
    ASSERT_TRUE(validity && months);
    EXPECT_EQ(months->text(), QStringLiteral("Meses"));
    // Both positions are mapped to the window first, since x() alone is relative to each widget's
    // own parent and the two may not share one.
    EXPECT_GT(months->mapTo(browse->window(), QPoint()).x(),
              validity->mapTo(browse->window(), QPoint()).x());
}

// A CA stored with six digits (the entries take five) shows whole in the deliveries'
// list, never as "#####": a cut one names another certificate.
TEST_F(DeliveryBrowseTest, ASixDigitCaAndTheHighestConsumerCodeShowWhole)
{
    addConsumer(10, 65535, QStringLiteral("ZACARIAS DO ALMOXARIFADO"));
    addProduct(QStringLiteral("P9"), QStringLiteral("OCULOS AMPLA VISAO"), 101007, 1, "10");
    addDelivery({10, 1, dayOf(10, 3, 2026), 101007, 1, 12, 0, 0, {}});
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    auto &model = browse->panel()->model();
    // open() returns as soon as one row is listed, so the full count is awaited before the rows
    // are read.
    ASSERT_TRUE(harness.waitFor([&] { return model.rowCount() == 4; }));
    QStringList cas;
    for (int r = 0; r < model.rowCount(); ++r)
        cas << model.textAt(r, 1).trimmed();
    // Shorter numbers are padded to five digits, 777 giving "00777", while 101007 keeps all six.
    EXPECT_EQ(cas, (QStringList{u"01234"_qs, u"01234"_qs, u"00777"_qs, u"101007"_qs}));
    auto *list = browse->panel()->findChild<QTableView *>();
    ASSERT_TRUE(list);
    // Qt's item delegate leaves this margin on both sides of a cell's text, hence the doubling
    // below. The width has to be measured because the model returns the full text even when the
    // column is too narrow to draw it.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    EXPECT_LE(list->fontMetrics().horizontalAdvance(u"101007"_qs) + 2 * margin,
              list->columnWidth(1));
    // The consumer code under "@N03": every digit of the highest code, in a column that
    // holds it.
    win::DependentList *consumers = browse->parentList();
    ASSERT_TRUE(consumers);
    // Department 10 now has two consumers. The added one sorts second by name, so its code is read
    // from row 1.
    ASSERT_TRUE(harness.waitFor([&] { return consumers->model().rowCount() == 2; }));
    EXPECT_EQ(consumers->model().textAt(1, 0).trimmed(), u"65535"_qs);
    EXPECT_LE(consumers->list()->fontMetrics().horizontalAdvance(u"65535"_qs) + 2 * margin,
              consumers->list()->columnWidth(0));
    screenshot(browse->window(), QStringLiteral("PesquisaMovimentoEPI-CA.png"));
}

// Insert opens the delivery form on the highlighted consumer: department and consumer
// preset, whichever department is chosen in the browse.
TEST_F(DeliveryBrowseTest, InsertPresetsTheHighlightedConsumer)
{
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    struct PresetCase
    {
        int departmentRow;
        const char *department;
        const char *consumer;
    };
    for (const PresetCase c : {PresetCase{0, "10", "1"}, PresetCase{1, "20", "2"}}) {
        SCOPED_TRACE(c.department);
        win::DependentList *departments = browse->grandparentList();
        ASSERT_TRUE(departments);
        departments->list()->setCurrentIndex(departments->model().index(c.departmentRow, 0));
        // Both departments have exactly one consumer, so the row count alone would already hold
        // for the old list. Comparing the code as well proves that the list has followed the new
        // department before Insert is pressed.
        ASSERT_TRUE(harness.waitFor([&] {
            win::DependentList *consumers = browse->parentList();
            return consumers && consumers->model().rowCount() == 1 &&
                   consumers->model().textAt(0, 0).trimmed().toInt() ==
                       QString::fromLatin1(c.consumer).toInt();
        }));
        const auto preset = insertPreset(browse);
        ASSERT_TRUE(preset);
        EXPECT_EQ(preset->first, QString::fromLatin1(c.department).toInt());
        EXPECT_EQ(preset->second, QString::fromLatin1(c.consumer).toInt());
    }
}

// A click from a consumer onto a department without consumers: F2 presets no consumer, never
// the one highlighted before (a delivery typed on would go to another department).
TEST_F(DeliveryBrowseTest, InsertOnADepartmentWithoutConsumersPresetsNoConsumer)
{
    const QString almoxarifado = u"ALMOXARIFADO CENTRAL DE EQUIPAMENTOS DE PROTECAO W"_qs;
    ASSERT_EQ(almoxarifado.size(), 50);
    addDepartment(8, almoxarifado);
    addConsumer(8, 65535, u"WALDEMAR DE ALBUQUERQUE CAVALCANTI NETOS"_qs);
    addDepartment(30, u"ZELADORIA"_qs);
    // This first department does have a consumer, but one without deliveries. The delivery list
    // would stay empty here too, so the opening waits for the departments instead.
    DeliveryBrowse *browse = open(false);
    ASSERT_TRUE(browse);
    win::DependentList *departments = browse->grandparentList();
    win::DependentList *consumers = browse->parentList();
    ASSERT_TRUE(departments && consumers);
    // Sends a real mouse click to the middle of the name cell rather than setting the current
    // index, so the list's own mouse handling is tested. It searches only the rows the model holds
    // at that moment and returns false when the name is not among them.
    const auto clickDepartment = [&](const QString &name) {
        for (int row = 0; row < departments->model().rowCount(); ++row)
            if (departments->model().textAt(row, 1).trimmed() == name) {
                QTableView *list = departments->list();
                const QRect cell = list->visualRect(departments->model().index(row, 1));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
                return true;
            }
        return false;
    };
    // Two consumers to leave from: one with the highest code under a name of 50 characters, and
    // one with an ordinary code. Neither may survive in the preset.
    const struct
    {
        const char *department;
        int consumer;
    } froms[] = {{"ALMOXARIFADO CENTRAL DE EQUIPAMENTOS DE PROTECAO W", 65535}, {"MANUTENCAO", 1}};
    for (const auto &from : froms) {
        SCOPED_TRACE(from.department);
        ASSERT_TRUE(clickDepartment(QString::fromLatin1(from.department)));
        // The old consumer has to be listed before the click away from it; otherwise there would
        // be nothing that could be wrongly carried over.
        ASSERT_TRUE(harness.waitFor([&] {
            return consumers->model().rowCount() == 1 &&
                   consumers->model().textAt(0, 0).trimmed().toInt() == from.consumer;
        }));
        ASSERT_TRUE(clickDepartment(u"ZELADORIA"_qs));
        ASSERT_TRUE(harness.waitFor([&] { return consumers->model().rowCount() == 0; }));
        const auto preset =
            insertPreset(browse, QStringLiteral("PesquisaMovimentoEPI-F2-sem-consumidor.png"));
        ASSERT_TRUE(preset);
        // The department is expected to be 0 as well, not ZELADORIA's 30: without a consumer
        // neither half of the pair is preset.
        EXPECT_EQ(preset->first, 0);
        EXPECT_EQ(preset->second, 0);
    }
}

// Presses the print button twice, first with nothing tagged, which must give one notice and no
// report, then with a tag, which must give one page.
TEST_F(DeliveryBrowseTest, PrintingNeedsATagAndPrintsTheHighlightedConsumer)
{
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    ASSERT_TRUE(pressIn(browse, "?ImpressaoEPI"));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.messages[0].caption, u"Aviso");
    EXPECT_EQ(recorder.messages[0].text,
              u"Não há nenhum item selecionado para impressão !||Use a barra de espaço ou o "
              u"mouse para marcar um ou vários itens.");
    // The count is taken again after delivered(), so a second message arriving behind the notice
    // would be noticed.
    ASSERT_TRUE(harness.delivered());
    EXPECT_EQ(recorder.messages.size(), 1) << "no report";

    // Consumer 1 tagged: his form prints.
    recorder.messages.clear();
    // The messages are cleared and the answer is stored before the button is pressed, so the
    // second run starts from an empty record and finds its reply ready.
    recorder.answers[QStringLiteral("Previsão")] = 2; // straight to the printer
    ASSERT_TRUE(pressIn(browse, "?DASTAG"));
    ASSERT_TRUE(pressIn(browse, "?ImpressaoEPI"));
    // The tag covers two deliveries, as the first two rows share day and CA, yet a single page is
    // expected for the consumer.
    ASSERT_TRUE(harness.waitFor([&] { return printedPages.size() == 1; }));
}

// Tags belong to one browse window: a second one opens with none, and its opening does not clear
// those of the first.
TEST_F(DeliveryBrowseTest, TwoWindowsKeepTheirOwnTags)
{
    DeliveryBrowse *first = open();
    ASSERT_TRUE(first);
    ASSERT_TRUE(pressIn(first, "?DASTAGAll"));
    // The first window must really hold tags before the second opens, or the two checks at the end
    // would say nothing about sharing.
    ASSERT_TRUE(harness.waitFor([&] { return !first->tags().isEmpty(); }));
    DeliveryBrowse *second = open();
    ASSERT_TRUE(second);
    ASSERT_NE(first, second);
    EXPECT_TRUE(second->tags().isEmpty());
    EXPECT_FALSE(first->tags().isEmpty()) << "opening another browse leaves these tags";
}

// A department without consumers: the consumers and the deliveries are empty, never
// those of the consumer highlighted before.
TEST_F(DeliveryBrowseTest, ADepartmentWithoutConsumersEmptiesTheListsBelowIt)
{
    addDepartment(30, QStringLiteral("ZELADORIA"));
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::DependentList *departments = browse->grandparentList();
    win::DependentList *consumers = browse->parentList();
    ASSERT_TRUE(departments && consumers);
    // By name the order is MANUTENCAO, PORTARIA, ZELADORIA, so row 2 is the department without
    // consumers.
    departments->list()->setCurrentIndex(departments->model().index(2, 0));
    ASSERT_TRUE(harness.waitFor([&] { return consumers->model().rowCount() == 0; }));
    EXPECT_TRUE(harness.waitFor([&] { return browse->panel()->model().rowCount() == 0; }))
        << rows(browse).join(u' ').toStdString();
    // With no delivery listed there is nothing to change, so the button has to be disabled.
    EXPECT_FALSE(browse->window()->findChild<QPushButton *>(u"?Change"_qs)->isEnabled());
}

// A department without consumers lists the deliveries of department 0 and consumer 0,
// whichever way it is reached: at opening, by a click, by Home and by End.
TEST_F(DeliveryBrowseTest, ADepartmentWithoutConsumersListsTheDeliveriesOfNoConsumer)
{
    addDepartment(31, QStringLiteral("AAA SEM CONSUMIDORES"));
    addDepartment(30, QStringLiteral("ZELADORIA"));
    addDelivery({0, 0, dayOf(2, 3, 2026), 4321, 1, 12, 0, 0, {}});
    // The default wait works here although the first department has no consumers: the delivery
    // stored under department 0 and consumer 0 gives the panel its one row.
    DeliveryBrowse *browse = open(); // the first department has no consumers
    ASSERT_TRUE(browse);
    win::DependentList *departments = browse->grandparentList();
    ASSERT_TRUE(departments);
    const QStringList none = {u"|02/03/2026|"_qs};
    const QStringList joao = {u"|05/03/2026|"_qs, u"|05/03/2026|"_qs, u"|06/03/2026|C"_qs};
    const auto lists = [&](const QStringList &expected) {
        return harness.waitFor([&] { return rows(browse) == expected; }, 20000);
    };
    EXPECT_TRUE(lists(none)) << "at opening: " << rows(browse).join(u' ').toStdString();
    const auto click = [&](int row) {
        departments->list()->setCurrentIndex(departments->model().index(row, 0));
    };
    const auto key = [&](Qt::Key k) {
        departments->list()->setFocus();
        QTest::keyClick(departments->list(), k);
    };
    // The rows by name are 0 AAA SEM CONSUMIDORES, 1 MANUTENCAO, 2 PORTARIA and 3 ZELADORIA, so
    // Home lands on row 0 and End on row 3. MANUTENCAO comes between the other ways so that each
    // must replace three rows by the single one; a list left unchanged would fail.
    const struct
    {
        const char *how;
        std::function<void()> reach;
        QStringList expected;
    } ways[] = {{"a click on MANUTENCAO", [&] { click(1); }, joao},
                {"Home", [&] { key(Qt::Key_Home); }, none},
                {"a click on MANUTENCAO", [&] { click(1); }, joao},
                {"End", [&] { key(Qt::Key_End); }, none},
                {"a click on MANUTENCAO", [&] { click(1); }, joao},
                {"a click on ZELADORIA", [&] { click(3); }, none}};
    for (const auto &way : ways) {
        way.reach();
        EXPECT_TRUE(lists(way.expected))
            << way.how << ": " << rows(browse).join(u' ').toStdString();
        ASSERT_TRUE(harness.delivered());
    }
}

// Fifty departments, four of them named with W (codes 8, 28, 37 and 46): from the letter
// tab "W", Down, End and the wheel reach every one of them, each shown in the list.
TEST_F(DeliveryBrowseTest, FromTheLetterTabEveryDepartmentIsReachedAndShown)
{
    const std::map<quint32, QString> named = {{8, u"WAGNER OFICINA"_qs},
                                              {28, u"WALTER OBRAS"_qs},
                                              {37, u"WANDERLEY ALMOXARIFADO"_qs},
                                              {46, u"WILSON PINTURA"_qs}};
    // Codes 10 and 20 are skipped because the fixture has stored them already; the 48 added here
    // make fifty with them. The two-digit padding makes the order by name follow the code, which
    // puts department 1 first.
    for (quint32 code = 1; code <= 50; ++code)
        if (code != 10 && code != 20)
            addDepartment(
                code,
                named.count(code)
                    ? named.at(code)
                    : QStringLiteral("DEPARTAMENTO %1").arg(int(code), 2, 10, QLatin1Char('0')));
    DeliveryBrowse *browse = open(false); // department 1 comes first, without consumers
    ASSERT_TRUE(browse);
    win::DependentList *departments = browse->grandparentList();
    ASSERT_TRUE(departments && departments->letters());
    QTableView *list = departments->list();
    const auto highlighted = [&] {
        const int row = departments->model().highlighted();
        return row < 0 ? QString() : departments->model().textAt(row, 0).trimmed();
    };
    // The highlighted row lies inside the list as drawn.
    const auto shown = [&] {
        const int row = departments->model().highlighted();
        const QRect cell = list->visualRect(departments->model().index(row, 0));
        // The whole cell has to fit, so a row cut off by the lower edge of the list does not count
        // as shown.
        return row >= 0 && list->viewport()->rect().contains(cell);
    };
    // Sends one wheel event straight to the list's viewport. A turn of 120 is one notch of an
    // ordinary wheel, and a negative one scrolls down.
    const auto wheel = [&](int turn) {
        const QPoint at = list->viewport()->rect().center();
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, turn),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    };
    const QStringList order = {u"000008"_qs, u"000028"_qs, u"000037"_qs, u"000046"_qs};
    const struct
    {
        const char *how;
        std::function<void()> step;
    } ways[] = {{"Down", [&] { QTest::keyClick(list, Qt::Key_Down); }},
                {"wheel", [&] { wheel(-120); }}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        // The first tab is chosen before "W" so that the second choice is a real change on both
        // passes. A Qt tab bar announces only changes, so choosing a tab that is already current
        // would not move the list back to the first W. "W" is index 22.
        departments->letters()->setCurrentIndex(0);
        departments->letters()->setCurrentIndex(u'W' - u'A');
        ASSERT_TRUE(harness.waitFor([&] { return highlighted() == order.front(); }))
            << qPrintable(highlighted());
        EXPECT_TRUE(shown());
        // Starts at 1 because the tab has already landed on the first code. Each step must move
        // the highlight by exactly one department: a step that skipped one would never match the
        // expected code.
        for (qsizetype i = 1; i < order.size(); ++i) {
            way.step();
            ASSERT_TRUE(harness.waitFor([&] { return highlighted() == order[i]; }))
                << i << ": " << qPrintable(highlighted());
            EXPECT_TRUE(shown()) << qPrintable(order[i]);
        }
    }
    // Both passes end on the last department, so Home first moves the highlight away; otherwise
    // End would pass without doing anything.
    QTest::keyClick(list, Qt::Key_Home);
    ASSERT_TRUE(harness.waitFor([&] { return highlighted() != order.back(); }));
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_TRUE(harness.waitFor([&] { return highlighted() == order.back(); }))
        << qPrintable(highlighted());
    EXPECT_TRUE(shown());
}

// The departments' page holds only rows the list draws, at the row height it has on the
// screen: after tab "W", End, the wheel, tab "M", the window maximised and the browse
// opened again, the highlighted department (and so the consumers below) is one the clerk
// sees.
TEST_F(DeliveryBrowseTest, TheDepartmentsPageHoldsOnlyRowsTheListDraws)
{
    // The codes with remainder 8 are 8, 20, 32 and 44, and 20 is skipped as already stored, which
    // leaves three departments under W: 08, 32 and 44.
    for (quint32 code = 1; code <= 48; ++code)
        if (code != 10 && code != 20)
            addDepartment(
                code,
                code % 12 == 8
                    ? QStringLiteral("WAGNER %1").arg(int(code), 2, 10, QLatin1Char('0'))
                    : QStringLiteral("DEPARTAMENTO %1").arg(int(code), 2, 10, QLatin1Char('0')));
    DeliveryBrowse *browse = open(false);
    ASSERT_TRUE(browse);
    // Fetched anew at each use through the captured browse variable, so these helpers follow the
    // browse that is opened again near the end of the test.
    const auto departments = [&] { return browse->grandparentList(); };
    const auto highlighted = [&] {
        const int row = departments()->model().highlighted();
        return row < 0 ? QString() : departments()->model().textAt(row, 1).trimmed();
    };
    // Every row of the page, the highlighted one with them, lies inside the list as drawn.
    const auto drawn = [&] {
        QTableView *list = departments()->list();
        const int rows = departments()->model().rowCount();
        const int row = departments()->model().highlighted();
        // A page with more rows than fit has its last row below the viewport's edge, which is what
        // the first rectangle catches. The second makes sure that the highlighted row is visible
        // too.
        return rows > 0 && row >= 0 &&
               list->viewport()->rect().contains(
                   list->visualRect(departments()->model().index(rows - 1, 0))) &&
               list->viewport()->rect().contains(
                   list->visualRect(departments()->model().index(row, 0)));
    };
    const auto wheel = [&](int turn) {
        QWidget *viewport = departments()->list()->viewport();
        const QPoint at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    const auto letter = [&](QChar c) {
        departments()->letters()->setCurrentIndex(c.unicode() - u'A');
    };
    // The steps build on each other: Down goes from 08 to 32, End to 44, and the wheel up back to
    // 32. Maximising changes the height of the list but must leave MANUTENCAO highlighted.
    const struct
    {
        const char *how;
        std::function<void()> step;
        const char *highlighted; // the department's name it begins with
    } steps[] = {
        {"tab W", [&] { letter(u'W'); }, "WAGNER 08"},
        {"Down", [&] { QTest::keyClick(departments()->list(), Qt::Key_Down); }, "WAGNER 32"},
        {"End", [&] { QTest::keyClick(departments()->list(), Qt::Key_End); }, "WAGNER 44"},
        {"the wheel up", [&] { wheel(120); }, "WAGNER 32"},
        {"tab M", [&] { letter(u'M'); }, "MANUTENCAO"},
        {"the window maximised", [&] { browse->window()->showMaximized(); }, "MANUTENCAO"},
        {"End", [&] { QTest::keyClick(departments()->list(), Qt::Key_End); }, "WAGNER 44"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.how);
        departments()->list()->setFocus();
        step.step();
        // Name and geometry are tested in the same poll, so they have to hold at one moment and
        // not merely one after the other.
        EXPECT_TRUE(
            harness.waitFor([&] { return highlighted() == step.highlighted && drawn(); }, 20000))
            << step.how << ": " << qPrintable(highlighted()) << ", page of "
            << departments()->model().rowCount() << " rows";
        ASSERT_TRUE(harness.delivered());
        // Picks the third step, the first End, by its position in the table; a step inserted
        // before it would move the picture to another step.
        if (&step == &steps[2])
            screenShot(browse->window(), QStringLiteral("PesquisaMovimentoEPI-W-End.png"));
    }
    // The old browse pointer must not be used once its window is closed, so it is assigned again
    // before the helpers are called.
    ASSERT_TRUE(harness.closeAll());
    browse = open(false);
    ASSERT_TRUE(browse);
    // No name is expected yet: the page must fit from the opening on, before any key or resize
    // could correct it.
    EXPECT_TRUE(harness.waitFor([&] { return drawn(); }, 20000))
        << "opened again: " << qPrintable(highlighted()) << ", page of "
        << departments()->model().rowCount() << " rows";
    departments()->list()->setFocus();
    QTest::keyClick(departments()->list(), Qt::Key_End);
    EXPECT_TRUE(harness.waitFor([&] { return highlighted() == u"WAGNER 44" && drawn(); }, 20000))
        << "opened again, End: " << qPrintable(highlighted());
}

// Ctrl+Shift+R and Ctrl+Shift+A in the deliveries browse, a user logged in: the record
// window shows the highlighted department's trail, the field key opens nothing.
class DeliveryAuditKeysTest : public DeliveryBrowseTest
{
protected:
    // Bit 12, that is 4096. It is combined with 1 at login, so the user with this right logs in
    // with 4097 and the one without it with 1.
    static constexpr int securityRight = 1 << 12; // may restore, on "Menu Principal"

    // An insert entry in the trail for each department, as its trigger writes it.
    static void addDepartmentEntries()
    {
        // The scope is declared after the context and so ends before it when the function returns.
        // A failed ASSERT in here leaves only this helper, not the test that called it.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::CLIENTES.open());
        ASSERT_TRUE(data::Audit.open());
        int number = 0;
        data::CLIENTES.setKeyOrder(data::CLIENTES.rec().CHAVE_01);
        while (data::CLIENTES.next()) {
            auto &aud = data::Audit.rec();
            // Cleared before it is filled, so no field of the entry for the previous department is
            // carried into this one.
            aud.clear();
            aud.INTERNALNUMBER = ++number;
            aud.FILENAME = QStringLiteral("CLIENTES");
            aud.OPERATION = QStringLiteral("IN");
            // The key is built from the department record just read, so it ties the entry to that
            // department. It is what lets the record window pick one entry out of the trail.
            aud.SEARCHKEY = data::AuditSearchKey(data::CLIENTES.record().image(), u"CLIENTES");
            ASSERT_TRUE(data::Audit.add()) << qPrintable(files::error());
        }
        data::Audit.close();
        data::CLIENTES.close();
    }
    QWidget *recordWindow(int wait = WindowHarness::timeout)
    {
        return harness.find(QStringLiteral("BrowseAuditRecord"), wait);
    }
    // Ctrl+Shift+R on the browse's list: the record window once it lists one entry.
    QWidget *openTrail(DeliveryBrowse *browse)
    {
        // The key goes to the deliveries list, not to the departments, yet the trail shown is that
        // of the department highlighted above.
        if (!harness.ctrlShiftKey(browse->panel()->list(), Qt::Key_R))
            return nullptr;
        QWidget *window = recordWindow();
        auto *list =
            window ? harness.findIn<QTableView>(window, QStringLiteral("?Browse:1")) : nullptr;
        // The trail has one entry for each of the two departments, so exactly one row shows that
        // the window has narrowed it to the highlighted one. Null is returned if the key, the
        // window, its list or this count fails.
        const bool listed = list && harness.waitFor([&] { return list->model()->rowCount() == 1; });
        return listed ? window : nullptr;
    }
    void highlightDepartment(DeliveryBrowse *browse, int row)
    {
        win::DependentList *departments = browse->grandparentList();
        ASSERT_TRUE(departments);
        departments->list()->setCurrentIndex(departments->model().index(row, 0));
        // Expects a department with exactly one consumer, as both stored ones have; with any other
        // number the wait would fail.
        ASSERT_TRUE(harness.waitFor(
            [&] { return browse->parentList() && browse->parentList()->model().rowCount() == 1; }));
    }
    void closeWindow(QWidget *window)
    {
        harness.click(harness.findIn<QPushButton>(window, QStringLiteral("?Close")));
        // Waits until the window is gone, so the next openTrail() cannot find this one and read
        // its old key.
        ASSERT_TRUE(harness.waitFor([&] { return !recordWindow(0); }));
    }
};

// Opens the trail for each department in turn from the same browse, so the second round also shows
// that the key follows the highlight and does not stay with the first department.
TEST_F(DeliveryAuditKeysTest, CtrlShiftRShowsTheHighlightedDepartmentsTrail)
{
    addDepartmentEntries();
    logIn(1 | securityRight);
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    const struct
    {
        int row;
        const char *key;
    } cases[] = {{0, "000010"}, {1, "000020"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        highlightDepartment(browse, c.row);
        QWidget *window = openTrail(browse); // one entry of the two departments'
        ASSERT_TRUE(window);
        EXPECT_EQ(
            harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:SearchKey"))->text().trimmed(),
            QString::fromLatin1(c.key));
        // The user holds the security right: restoring is offered.
        EXPECT_TRUE(
            harness.findIn<QPushButton>(window, QStringLiteral("?RecuperaRegistro"))->isEnabled());
        closeWindow(window);
    }
    // The browse goes on where it was.
    EXPECT_EQ(rows(browse), QStringList{u"|09/03/2026|"_qs});
}

// The same trail for a user without the security bit: records may still be consulted, but
// restoring is disabled.
TEST_F(DeliveryAuditKeysTest,
       WithoutTheSecurityRightTheTrailOpensWithoutRestoreAndCtrlShiftAOpensNothing)
{
    addDepartmentEntries();
    logIn(1);
    DeliveryBrowse *browse = open();
    ASSERT_TRUE(browse);
    ASSERT_TRUE(harness.ctrlShiftKey(browse->panel()->list(), Qt::Key_A));
    // That no window opens can only be seen by waiting the time out, so a short wait is given in
    // place of the default. The next look needs none, as that time has already passed.
    EXPECT_FALSE(harness.find(QStringLiteral("BrowseAUDITField"), 300));
    EXPECT_FALSE(recordWindow(0));

    QWidget *window = openTrail(browse);
    ASSERT_TRUE(window);
    EXPECT_TRUE(
        harness.findIn<QPushButton>(window, QStringLiteral("?ConsultaRegistro"))->isEnabled());
    EXPECT_FALSE(
        harness.findIn<QPushButton>(window, QStringLiteral("?RecuperaRegistro"))->isEnabled());
    closeWindow(window);
}
