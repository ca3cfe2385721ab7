/*
 * Works the supplier and representative browses by keyboard and buttons: looking up a name for a
 * caller, filtering by a search, inspecting the audit trail and locating by code. SetUp stores
 * four suppliers, and a test opens a browse over them on a context of its own. The windows answer
 * through the event loop, so a test waits for the highlight, the row count or a caption before it
 * acts on it. Tag sets, the audit key handler and the icon path belong to the process rather than
 * to a test, so they are reset here. Rights are granted before the browse that needs them is
 * opened.
 */
#include "LayoutCheck.h"
#include "SupplierFixture.h"

#include "suppliers/PesquisaFornecedor.h"
#include "suppliers/PesquisaRepresentantes.h"
#include "suppliers/SuppliersProcedures.h"

#include "audit/InspectionKeys.h"
#include "qbe/TagSetStore.h"
#include "shell/AuditKeys.h"
#include "shell/IconFolder.h"

#include "data/files/FORNECE.h"
#include "platform/win/Frame.h"
#include "platform/win/NamedProcedures.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using data::FORNECE;

namespace {

const QString supplierBrowseName = QStringLiteral("PesquisaFornecedor");
const QString representativeBrowseName = QStringLiteral("PesquisaRepresentantes");

} // namespace

class SupplierLookupTest : public SupplierFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because it sets up the data folder that the suppliers are added to.
        SupplierFixture::SetUp();
        // The tag store is a single instance for the whole process, so tags from an earlier test
        // would filter this one's browse.
        qbe::TagSetStore::instance().clearSet(1, QStringLiteral("FORNECE"));
        // Name order and code order agree for these four. Two names begin with S, which gives the
        // letter locator a second step and the search more than one hit.
        addSupplier(1, QStringLiteral("ACME"));
        addSupplier(2, QStringLiteral("Casa Nova"));
        addSupplier(3, QStringLiteral("Sul Peças"));
        addSupplier(4, QStringLiteral("Super Aço"));
    }
    void TearDown() override
    {
        SupplierFixture::TearDown();
        // The handler is set statically, so one installed by a test would still receive keys in
        // the next.
        shell::AuditKeys::setHandler(nullptr);
        qbe::TagSetStore::instance().clearSet(1, QStringLiteral("FORNECE"));
    }
    // Ctrl+Shift+R on the list, its window active: the trail of the highlighted supplier.
    QWidget *inspectHighlighted(win::BrowsePanel *panel)
    {
        panel->window()->activateWindow();
        // The key click needs the list focused in an active window. Without that the result is
        // null, which callers assert on.
        if (!QTest::qWaitForWindowActive(panel->window()))
            return nullptr;
        panel->list()->setFocus();
        QTest::keyClick(panel->list(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        return harness.find(QStringLiteral("BrowseAuditRecord"));
    }
    // Reads the name, column 1, of the rows the model holds at this moment. After a filter change,
    // wait for the rows to settle before relying on it.
    QStringList listedNames(win::BrowsePanel *panel)
    {
        QStringList names;
        for (int r = 0; r < panel->model().rowCount(); ++r)
            names << panel->model().textAt(r, 1).trimmed();
        return names;
    }
};

TEST_F(SupplierLookupTest, LookupWithAnUnknownNameHighlightsTheNextAndHandsItBack)
{
    // The lookup is found by name, so the procedures have to be registered first.
    suppliers::registerProcedures();
    const win::Procedure lookup = win::NamedProcedures::find(supplierBrowseName);
    ASSERT_TRUE(lookup);
    quint32 chosen = 0;
    QString chosenName;
    // The lookup runs as a coroutine that plays the caller: it leaves a name in the record, calls
    // with request 4 and reads the record afterwards. It writes to locals of this test by
    // reference, so the test must not return normally before the call has answered.
    harness.start([&]() -> QCoro::Task<> {
        FORNECE.rec().clear();
        FORNECE.rec().NOMEFORNE = "Bazar"; // typed by the caller, not a supplier
        procedureAnswer = co_await win::call(4, lookup);
        // Nothing is awaited between setting the answer and these two reads, so once the wait
        // below sees the answer, the code and name are filled in too.
        chosen = FORNECE.rec().CODIGOFORNE;
        chosenName = FORNECE.rec().NOMEFORNE.clipped();
    });
    win::BrowsePanel *panel = browsePanel(supplierBrowseName);
    ASSERT_TRUE(panel);
    // "Bazar" falls between ACME and Casa Nova, so the next name is highlighted. The wait's result
    // is not asserted, because the comparison after it reports the name that was actually found.
    harness.waitFor([&] { return highlightedName(panel) == u"Casa Nova"; });
    EXPECT_EQ(highlightedName(panel), QStringLiteral("Casa Nova"));
    // "S" twice: the names that begin with it, one after the other.
    for (const char *expected : {"Sul Peças", "Super Aço"}) {
        QTest::keyClicks(panel->list(), QStringLiteral("S"));
        harness.waitFor([&] { return highlightedName(panel) == QString::fromUtf8(expected); });
        EXPECT_EQ(highlightedName(panel), QString::fromUtf8(expected));
    }
    ASSERT_TRUE(harness.click(QStringLiteral("?Select")));
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
    EXPECT_EQ(procedureAnswer, 1);
    EXPECT_EQ(chosen, 4u);
    EXPECT_EQ(chosenName, QStringLiteral("Super Aço"));
}

TEST_F(SupplierLookupTest, SearchThatTagsShowsOnlyTheTaggedSuppliers)
{
    win::BrowsePanel *panel = openBrowse(suppliers::PesquisaFornecedor, supplierBrowseName);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->filterButton());
    EXPECT_EQ(panel->filterButton()->text(), QStringLiteral("&Filtrados"));
    ASSERT_TRUE(harness.click(QStringLiteral("?QBE")));
    // The search opens the same form procedure as an insert or a change. The window title checked
    // below tells that it is taking criteria.
    win::FormPanel *search = formPanel(QStringLiteral("CadastraFornecedor"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->window()->windowTitle(), QStringLiteral("Entre Critério de Pesquisa"));
    search->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(search->window()));
    auto *name = qobject_cast<QLineEdit *>(search->control(QStringLiteral("?FOR:NOMEFORNE")));
    ASSERT_TRUE(name);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("S"));
    QTest::keyClick(name, Qt::Key_Return); // the criterion is taken
    ASSERT_TRUE(harness.click(QStringLiteral("?QbeWork")));
    QWidget *action = harness.find(QStringLiteral("QbeAction"));
    // If the action window does not come, the recorded warnings are printed, since one of them may
    // have come up in its place.
    ASSERT_TRUE(action) << recorder.captions().join(u'|').toStdString() << " "
                        << (recorder.messages.isEmpty()
                                ? std::string()
                                : recorder.messages.last().text.toStdString());
    // The button is looked for inside the action window because other open windows can have a
    // control of the same name.
    ASSERT_TRUE(harness.click(harness.findIn<QPushButton>(action, QStringLiteral("?Select"))));
    ASSERT_TRUE(harness.waitFor([&] { return panel->filtered(); }));
    // The switch's text and the list need not change at the same moment, so both are waited for.
    harness.waitFor([&] {
        return panel->filterButton()->text() == u"&Todos" && listedNames(panel).size() == 2;
    });
    EXPECT_EQ(panel->filterButton()->text(), QStringLiteral("&Todos"));
    EXPECT_EQ(listedNames(panel),
              (QStringList{QStringLiteral("Sul Peças"), QStringLiteral("Super Aço")}));
}

// Every control of the data tab stands inside the tab's frame, with the criteria's
// markers in search mode as without them in insert mode: inside the frame the search
// opens at the size the insert left, and grows to what its markers add.
TEST_F(SupplierLookupTest, TheDataTabsControlsStayInsideItsFrameInBothModes)
{
    win::Frame frame;
    frame.resize(1000, 860);
    frame.open();
    win::BrowsePanel *panel = openBrowse(suppliers::PesquisaFornecedor, supplierBrowseName);
    ASSERT_TRUE(panel);
    for (const char *button : {"?Insert", "?QBE"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(harness.click(panel->findChild<QPushButton *>(QString::fromLatin1(button))));
        win::FormPanel *form = formPanel(QStringLiteral("CadastraFornecedor"));
        ASSERT_TRUE(form);
        QWidget *page = form->sheet()->widget(0);
        // Collects the faults of the controls on the first tab's page. Hidden controls and those
        // outside the page, such as the form's buttons, are passed over. An empty text from the
        // layout check means that the control is inside.
        const auto faults = [&] {
            QStringList found;
            for (int i = 0; i < form->controlCount(); ++i) {
                QWidget *control = form->controlAt(i);
                if (!control->isVisibleTo(form) || !page->isAncestorOf(control))
                    continue;
                if (const QString fault = layoutcheck::inside(control, page); !fault.isEmpty())
                    found << fault;
            }
            return found;
        };
        // Read once the layout has had its turn: a fault that stays is a fault.
        harness.waitFor([&] { return form->sheet()->currentIndex() == 0 && faults().isEmpty(); });
        EXPECT_TRUE(faults().isEmpty()) << faults().join(u'\n').toStdString();
        ASSERT_TRUE(harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
        // The second round looks for a form of the same name, so the first has to be gone before
        // its button is pressed.
        ASSERT_TRUE(harness.ended(QStringLiteral("CadastraFornecedor")));
    }
    // The browse is closed and has ended before its frame is closed.
    ASSERT_TRUE(harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Close"))));
    ASSERT_TRUE(harness.ended(supplierBrowseName));
    frame.close();
    ASSERT_TRUE(harness.waitFor([&] { return frame.isClosed(); }));
}

TEST_F(SupplierLookupTest, InspectionKeyListsThatSuppliersEntries)
{
    audit::installInspectionKeys();
    // The administrator logs in only to grant the user the right for the inspection key and is
    // logged out again before the browse opens.
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("Menu Principal"), 1));
    security().logout(admin);
    win::BrowsePanel *panel = openBrowse(suppliers::PesquisaFornecedor, supplierBrowseName);
    ASSERT_TRUE(panel);
    ASSERT_EQ(highlightedName(panel), QStringLiteral("ACME"));
    // Moving off the first row matters: the trail must follow the highlight, and ACME would also
    // be found by a window that took the first supplier.
    QTest::keyClicks(panel->list(), QStringLiteral("C"));
    harness.waitFor([&] { return highlightedName(panel) == u"Casa Nova"; });
    ASSERT_EQ(highlightedName(panel), QStringLiteral("Casa Nova"));
    QWidget *window = inspectHighlighted(panel);
    ASSERT_TRUE(window);
    auto *list = harness.findIn<QTableView>(window, QStringLiteral("?Browse:1"));
    ASSERT_TRUE(list);
    harness.waitFor([&] {
        auto *key = harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:SearchKey"));
        // Casa Nova was added once in SetUp, so its trail has one row. Its search key is the code
        // with leading zeros to six digits.
        return list->model()->rowCount() == 1 && key && key->text().trimmed() == u"000002";
    });
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:SearchKey"))->text().trimmed(),
              QStringLiteral("000002"));
}

// With supplier 999999 on file, F2 numbers the next one 1000000: the audit trail keeps its
// digits, so Ctrl+Shift+R on it lists its own entry.
TEST_F(SupplierLookupTest, ASupplierNumberedPast999999IsFoundInTheTrailByItsRecord)
{
    audit::installInspectionKeys();
    addSupplier(999999, QStringLiteral("Último Seis Dígitos"));
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("Menu Principal"), 1));
    security().logout(admin);
    win::BrowsePanel *panel = openBrowse(suppliers::PesquisaFornecedor, supplierBrowseName);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.click(panel->window()->findChild<QPushButton *>(u"?Insert"_qs)));
    win::FormPanel *form = formPanel(QStringLiteral("CadastraFornecedor"));
    ASSERT_TRUE(form);
    // The cut at 40 characters falls right after "Individual", so the name ends on a letter and
    // has no trailing blank to lose before it is compared with the highlight.
    const QString name = u"Zeta Equipamentos de Proteção Individual L"_qs.left(40);
    retype(form, QStringLiteral("?FOR:NOMEFORNE"), name);
    pressOk(form);
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraFornecedor")));
    // 1000000 has seven digits where the other keys are written with six, so no entry may show a #
    // in place of a number.
    for (const QString &entry : auditEntries())
        EXPECT_FALSE(entry.contains(u'#')) << entry.toStdString();
    EXPECT_TRUE(auditEntries().contains(u"IN/ 1000000"_qs))
        << auditEntries().join(u' ').toStdString();

    // The inspection key acts on the highlighted row, so the new supplier has to be highlighted
    // before it is pressed.
    ASSERT_TRUE(harness.waitFor([&] { return highlightedName(panel) == name; }));
    QWidget *window = inspectHighlighted(panel);
    ASSERT_TRUE(window);
    auto *list = harness.findIn<QTableView>(window, QStringLiteral("?Browse:1"));
    ASSERT_TRUE(list);
    // Its entries, the numbering's add and the OK's change: those of 999999 are not.
    const int own = int(auditEntries().filter(u"/ 1000000"_qs).size());
    EXPECT_EQ(own, 2);
    EXPECT_TRUE(harness.waitFor([&] {
        auto *key = harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:SearchKey"));
        return list->model()->rowCount() == own && key && key->text().trimmed() == u"1000000";
    }));
    // A picture is saved only when the variable names a directory. No expectation depends on it.
    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        window->grab().save(shots + u"/BrowseAuditRecord-fornecedor-1000000.png"_qs);
}

// Ctrl+Shift+A on the code entry of the code order inspects the supplier's code.
TEST_F(SupplierLookupTest, FieldInspectionKeyOnTheCodeEntry)
{
    audit::installInspectionKeys();
    const int32_t admin = loginFirstUser();
    // Field inspection is granted by another bit than the record inspection above, which uses 1.
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("Menu Principal"), 1 << 12));
    security().logout(admin);
    win::BrowsePanel *panel = openBrowse(suppliers::PesquisaFornecedor, supplierBrowseName);
    ASSERT_TRUE(panel);
    // The code entry belongs to the second tab, index 1. It has to be visible in an active window
    // before it can take the focus and the key.
    panel->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(1);
    auto *entry = harness.find<QLineEdit>(QStringLiteral("?FOR:CODIGOFORNE"));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(harness.waitFor([&] { return entry->isVisible(); }));
    panel->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel->window()));
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *window = harness.find(QStringLiteral("BrowseAUDITField"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(harness.click(harness.findIn<QPushButton>(window, QStringLiteral("?Close"))));
}

// The switch's text and picture name the view the next press gives.
TEST_F(SupplierLookupTest, TheFilterSwitchShowsThePictureOfTheOtherView)
{
    // Writes a plain 16 by 16 icon in one colour to the data folder, so a single pixel is enough
    // to tell which picture a button shows.
    const auto paint = [this](const char *file, Qt::GlobalColor colour) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(pathOf(QString::fromLatin1(file)), "ICO")) << file;
    };
    paint("SHOWTAGS.ICO", Qt::red);
    paint("SHOWALL.ICO", Qt::blue);
    // The path is set before the browse opens, so that its button finds these icons.
    shell::IconFolder::setPath(folder());
    win::BrowsePanel *panel = openBrowse(suppliers::PesquisaFornecedor, supplierBrowseName);
    ASSERT_TRUE(panel);
    QPushButton *button = panel->filterButton();
    ASSERT_TRUE(button);
    const auto shown = [button] {
        return button->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    struct SwitchCase
    {
        const char *text;
        Qt::GlobalColor colour;
    };
    // The browse starts unfiltered with the red picture, a press gives the blue one and another
    // press the red again. The click at the end of a round leads to the next case.
    for (const SwitchCase c : {SwitchCase{"&Filtrados", Qt::red}, SwitchCase{"&Todos", Qt::blue},
                               SwitchCase{"&Filtrados", Qt::red}}) {
        SCOPED_TRACE(c.text);
        harness.waitFor(
            [&] { return button->text() == QLatin1String(c.text) && shown() == QColor(c.colour); });
        EXPECT_EQ(button->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(shown(), QColor(c.colour));
        harness.click(button);
    }
    // The path is static and would otherwise still point to this test's folder in later tests.
    shell::IconFolder::setPath(QString());
}

TEST_F(SupplierLookupTest, RepresentativeCodeOrderLocatesByTypedDigitsAndEntry)
{
    // The first browse runs on an empty file and is closed again before the representatives are
    // added.
    win::BrowsePanel *panel =
        openBrowse(suppliers::PesquisaRepresentantes, representativeBrowseName);
    ASSERT_TRUE(panel);
    // Nothing to change or delete, and nothing for the entry locator to find.
    EXPECT_FALSE(harness.find<QPushButton>(QStringLiteral("?Change"))->isEnabled());
    EXPECT_FALSE(harness.find<QPushButton>(QStringLiteral("?Delete"))->isEnabled());
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.ended(representativeBrowseName));

    for (const quint32 code : {5u, 11u, 13u, 20u})
        addRepresentative(code, QStringLiteral("Rep %1").arg(code));
    panel = openBrowse(suppliers::PesquisaRepresentantes, representativeBrowseName);
    ASSERT_TRUE(panel);
    panel->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(1);
    // The digits must not be typed before the model has changed to the code order, since the
    // locator works on the order in force.
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() == 1; }));
    // No representative has code 12, so the locator stops at the next higher one, 13, and keeps
    // the typed digits.
    QTest::keyClicks(panel->list(), QStringLiteral("12"));
    harness.waitFor(
        [&] { return highlightedName(panel) == u"Rep 13" && panel->locatorText() == u"12"; });
    EXPECT_EQ(highlightedName(panel), QStringLiteral("Rep 13"));
    EXPECT_EQ(panel->locatorText(), QStringLiteral("12"));
    // A line move starts the string afresh.
    QTest::keyClick(panel->list(), Qt::Key_Down);
    harness.waitFor([&] { return panel->locatorText().isEmpty(); });
    EXPECT_EQ(panel->locatorText(), QString());

    auto *entry = harness.find<QLineEdit>(QStringLiteral("?REP:CODIGOREPRESENT"));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isEnabled());
    // Setting the text from code does not raise editingFinished, so the signal is emitted by hand
    // as if the clerk had left the entry. The next code from 6 is 11. Compared as text, "11" would
    // come before "6", so this also shows that the order is numeric.
    entry->setText(QStringLiteral("6"));
    emit entry->editingFinished();
    harness.waitFor(
        [&] { return highlightedName(panel) == u"Rep 11" && panel->locatorText() == u"6"; });
    EXPECT_EQ(highlightedName(panel), QStringLiteral("Rep 11"));
    EXPECT_EQ(panel->locatorText(), QStringLiteral("6"));
}
