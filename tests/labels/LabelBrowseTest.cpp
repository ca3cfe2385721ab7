/*
 * Drives the list of label definitions through its keys, buttons, popup menu and tabs, and checks
 * what the caller gets back. A browse opened by the fixture runs as a coroutine and leaves its
 * result in browseAnswer: -1 while it is open, 1 after a choice, 2 when it closes without one.
 * Request 4 opens it in select mode, where a definition can be chosen. Other tests cover the
 * rights word, the grouped column headers and the tips on right click.
 */
#include "LabelsFixture.h"

#include "labels/BrowseDynaLbls.h"
#include "platform/help/HelpTips.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/browse/GroupedHeader.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

// 1,000 definitions, alternately dot-matrix and laser.
class LabelBrowseTest : public LabelsFixture
{
protected:
    void SetUp() override
    {
        LabelsFixture::SetUp();
        addDefinitions(1000);
    }
    // In select mode, highlighting the definition named first (nullptr when not so).
    win::BrowsePanel *openOnAaaPrimeira()
    {
        // The name sorts before the generated ones, which begin with ETIQUETA, so this definition
        // is expected as the first row and the highlighted one.
        addDefinition(QStringLiteral("AAA PRIMEIRA"), 2, QStringLiteral("5   8.5x14"),
                      QStringLiteral("HP LaserJet"));
        win::BrowsePanel *browse = openBrowse(4);
        // A null result covers both a browse that did not open and a wrong highlight, so the
        // callers need one check only.
        return browse && highlightedName(browse) == u"AAA PRIMEIRA" ? browse : nullptr;
    }
};

TEST_F(LabelBrowseTest, OpensOnOnePageByNameAndTheTypedNameLocates)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->window()->windowTitle(), u"Definições de Etiquetas Disponíveis...");
    auto *change = h.find<QPushButton>(QStringLiteral("?Change"));
    EXPECT_EQ(change->text(), u"F4 Altera");
    EXPECT_EQ(change->toolTip(), u"Altera Informações");
    EXPECT_TRUE(change->isDefault());
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("?Close"))->text(), u"&Saída");
    EXPECT_EQ(browse->model().rowCount(), 12);
    // With 1,000 definitions stored, this limit shows that opening reads one page of 12 and at
    // most two records more, not the whole file.
    EXPECT_LE(browse->model().recordsRead(), 12 + 2);
    EXPECT_EQ(highlightedName(browse), nameOf(1));
    // Row 1 is laser (1 + 1 % 2), row 2 dot-matrix, held in six characters.
    EXPECT_EQ(browse->model().textAt(0, 1).trimmed(), u"Laser");
    // For row 2 the type is 1 + 2 % 2 = 1, dot-matrix. "Matricial" cut to six characters is
    // "Matric".
    EXPECT_EQ(browse->model().textAt(1, 1).trimmed(), u"Matric");
    EXPECT_EQ(browse->model().textAt(0, 5).trimmed(), u"3.000");
    // Typed in small letters although the names are in capitals, so the locating must ignore case.
    QTest::keyClicks(browse->list(), QStringLiteral("etiqueta abm"));
    // ABM is number 1 + 0*26^3 + 1*26^2 + 12*26 + 1... the first name from it on.
    ASSERT_TRUE(h.waitFor([&] { return highlightedName(browse).startsWith(u"ETIQUETA ABM"); }))
        << qPrintable(highlightedName(browse));
}

TEST_F(LabelBrowseTest, TheTypeTabsListOnlyTheirType)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    auto *tabs = browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(1), u"&2-Matricial");
    struct TypeTabCase
    {
        int tab;
        const char *type;
    };
    for (const TypeTabCase c : {TypeTabCase{1, "Matric"}, TypeTabCase{2, "Laser"}}) {
        tabs->setCurrentIndex(c.tab);
        // The model changes its tab some time after the tab bar does. Reading rows before that
        // could still show the old list.
        ASSERT_TRUE(h.waitFor([&] { return browse->model().tab() == c.tab; }));
        // Types alternate over 1,000 definitions, so each has 500 and fills a page of 12.
        ASSERT_EQ(browse->model().rowCount(), 12);
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(browse->model().textAt(row, 1).trimmed(), QLatin1String(c.type)) << row;
    }
}

TEST_F(LabelBrowseTest, AnInsertIsHighlightedInItsPlaceAndADeleteHighlightsTheNextRow)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    ASSERT_TRUE(h.click(QStringLiteral("?Insert")));
    ASSERT_TRUE(formPanel());
    // The suffix makes the new name sort directly after the 500th, so its right place in the list
    // is known exactly.
    retype(QStringLiteral("?DYN:LabelName"), nameOf(500) + QStringLiteral(" B"));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(
        h.waitFor([&] { return highlightedName(browse) == nameOf(500) + QStringLiteral(" B"); }));
    // The row is kept for the delete below: when the inserted record goes, the 501st moves up into
    // this same row and takes the highlight.
    const int row = browse->model().highlighted();
    // In the name order: after the 500th, before the 501st.
    EXPECT_EQ(browse->model().textAt(row + 1, 0).trimmed(), nameOf(501));

    ASSERT_TRUE(h.click(QStringLiteral("?Delete")));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    // The insert made 1,001 definitions, so 1,000 means that the delete has reached the file.
    ASSERT_TRUE(h.waitFor([&] { return definitions().size() == 1000; }));
    ASSERT_TRUE(h.waitFor([&] { return highlightedName(browse) == nameOf(501); }))
        << qPrintable(highlightedName(browse));
    EXPECT_EQ(browse->model().highlighted(), row);
}

TEST_F(LabelBrowseTest, SelectAnswersOneWithTheWholeRecordInTheBuffer)
{
    win::BrowsePanel *browse = openOnAaaPrimeira();
    ASSERT_TRUE(browse);
    ASSERT_TRUE(h.click(QStringLiteral("?Select")));
    ASSERT_TRUE(h.waitFor([&] { return browseAnswer != -1; }));
    EXPECT_EQ(browseAnswer, 1);
    // The printer name and the values after it have no column in the list. Finding them here
    // proves that the whole record was read for the caller, not just the displayed fields.
    EXPECT_EQ(chosen, u"AAA PRIMEIRA/2/5   8.5x14/8.500/11.000/2.625/1.000/0.500/0.188/"
                      u"HP LaserJet/-0.050/0.020");
}

TEST_F(LabelBrowseTest, EachMissingRightDisablesItsButtonAndPopupEntry)
{
    struct RightsCase
    {
        // Bit 0 is the access to the window, bit 1 insert, bit 2 change and bit 3 delete. So
        // 0b1101 lacks insert, 0b1011 lacks change and 0b0111 lacks delete.
        int32_t word;
        bool insert, change, remove;
        const char *popup;
    };
    const RightsCase cases[] = {
        {0b1111, true, true, true, "F2 Inclui|F4 Altera|F6 Exclui|-|~F5 Este|-|&Clique Aqui"},
        {0b1101, false, true, true, "F2 Inclui|F4 Altera|F6 Exclui|-|~F5 Este|-|&Clique Aqui"},
        {0b1011, true, false, true, "F2 Inclui|F4 Altera|F6 Exclui|-|~F5 Este|-|&Clique Aqui"},
        {0b0111, true, true, false, "F2 Inclui|F4 Altera|F6 Exclui|-|~F5 Este|-|&Clique Aqui"},
    };
    QList<int> delivered; // the posted presses the browse window has taken
    for (const RightsCase &c : cases) {
        useRights(c.word);
        win::BrowsePanel *browse = openBrowse();
        ASSERT_TRUE(browse) << c.word;
        EXPECT_EQ(h.find(QStringLiteral("?Insert"))->isEnabled(), c.insert) << c.word;
        EXPECT_EQ(h.find(QStringLiteral("?Change"))->isEnabled(), c.change) << c.word;
        EXPECT_EQ(h.find(QStringLiteral("?Delete"))->isEnabled(), c.remove) << c.word;
        EXPECT_EQ(browse->popupText(), QLatin1String(c.popup)) << c.word;
        const win::RecordToolbar &toolbar = win::RecordToolbar::instance();
        // Events 2000, 2001 and 2002 stand for insert, change and delete, both as toolbar entries
        // and when posted to the window below.
        EXPECT_EQ(toolbar.isEnabled(2000), c.insert) << c.word;
        EXPECT_EQ(toolbar.isEnabled(2001), c.change) << c.word;
        EXPECT_EQ(toolbar.isEnabled(2002), c.remove) << c.word;
        auto *window = qobject_cast<win::Window *>(browse->window());
        ASSERT_TRUE(window);
        // Connected after the browse's own handler: a press is read once that has run.
        delivered.clear();
        // The window is also the context object, so the connection ends with it, while the list
        // outlives each window of the loop.
        QObject::connect(window, &win::Window::posted, window,
                         [&delivered](int event) { delivered << event; });
        // The keys and the toolbar's press of a missing right do nothing.
        if (!c.insert) {
            QTest::keyClick(browse->list(), Qt::Key_F2);
            window->post(2000);
            // Waiting until the event was delivered gives the check for no form a meaning: the
            // press has been handled, not merely queued.
            ASSERT_TRUE(h.waitFor([&] { return delivered.contains(2000); }));
            EXPECT_EQ(formPanel(0), nullptr) << c.word;
        }
        if (!c.change) {
            QTest::keyClick(browse->list(), Qt::Key_F4);
            window->post(2001);
            ASSERT_TRUE(h.waitFor([&] { return delivered.contains(2001); }));
            EXPECT_EQ(formPanel(0), nullptr) << c.word;
        }
        if (!c.remove) {
            // Delete has two keys, and both must be without effect.
            QTest::keyClick(browse->list(), Qt::Key_Delete);
            QTest::keyClick(browse->list(), Qt::Key_F6);
            window->post(2002);
            // What must not appear is the question before deleting, so the search for it is given
            // some time before it counts as absent.
            EXPECT_EQ(h.messageBox(200), nullptr);
        }
        // Each browse is closed and its answer awaited before the next case opens another with
        // different rights.
        browse->window()->close();
        ASSERT_TRUE(h.waitFor([&] { return browseAnswer != -1; }));
        EXPECT_EQ(browseAnswer, 2);
    }
}

// The popup's entries, as the menu shows them ("~": greyed).
static QString popupShown(win::BrowsePanel *browse)
{
    QStringList texts;
    // Reads the menu's real actions, where popupText gives the text the browse holds. The tests
    // compare both, so the shown menu cannot drift from it unnoticed.
    for (QAction *action : browse->popup()->actions())
        texts << (action->isSeparator()
                      ? QStringLiteral("-")
                      : (action->isEnabled() ? QString() : QStringLiteral("~")) + action->text());
    return texts.join(u'|');
}

// In select mode "F5 Este" of the list's popup, reached by keys, chooses the
// highlighted definition as the button does.
TEST_F(LabelBrowseTest, F5EsteInThePopupChoosesTheHighlightedDefinitionInSelectMode)
{
    win::BrowsePanel *browse = openOnAaaPrimeira();
    ASSERT_TRUE(browse);
    browse->list()->setFocus();
    // The menu key goes to the list, which has to hold the focus first.
    ASSERT_TRUE(h.waitFor([&] { return browse->list()->hasFocus(); }));
    QTest::keyClick(browse->list(), Qt::Key_Menu);
    ASSERT_TRUE(h.waitFor([&] { return browse->popup()->isVisible(); }));
    EXPECT_EQ(popupShown(browse), u"F2 Inclui|F4 Altera|F6 Exclui|-|F5 Este|-|&Clique Aqui");
    // Down moves over F2, F4 and F6 to F5; the separator between them takes no step of its own.
    for (int entry = 1; entry <= 4; ++entry) // the fourth entry, past a separator
        QTest::keyClick(browse->popup(), Qt::Key_Down);
    ASSERT_TRUE(browse->popup()->activeAction());
    EXPECT_EQ(browse->popup()->activeAction()->text(), u"F5 Este");
    QTest::keyClick(browse->popup(), Qt::Key_Return);
    ASSERT_TRUE(h.waitFor([&] { return browseAnswer != -1; }));
    EXPECT_EQ(browseAnswer, 1);
    EXPECT_TRUE(chosen.startsWith(u"AAA PRIMEIRA/")) << qPrintable(chosen);
}

class EmptyLabelBrowseTest : public LabelsFixture
{
};

// With no definition "F5 Este" is greyed in select mode too, as are "F4 Altera" and
// "F6 Exclui".
TEST_F(EmptyLabelBrowseTest, F5EsteIsGreyedOverAnEmptyListEvenInSelectMode)
{
    win::BrowsePanel *browse = openBrowse(4);
    ASSERT_TRUE(browse);
    // Insert stays available, as it is the one action that needs no highlighted row.
    EXPECT_EQ(browse->popupText(), u"F2 Inclui|~F4 Altera|~F6 Exclui|-|~F5 Este|-|&Clique Aqui");
    browse->list()->setFocus();
    ASSERT_TRUE(h.waitFor([&] { return browse->list()->hasFocus(); }));
    QTest::keyClick(browse->list(), Qt::Key_Menu);
    ASSERT_TRUE(h.waitFor([&] { return browse->popup()->isVisible(); }));
    EXPECT_EQ(popupShown(browse), u"F2 Inclui|~F4 Altera|~F6 Exclui|-|~F5 Este|-|&Clique Aqui");
    // The popup is closed first, then the window. Closing without a choice answers 2.
    QTest::keyClick(browse->popup(), Qt::Key_Escape);
    browse->window()->close();
    ASSERT_TRUE(h.waitFor([&] { return browseAnswer != -1; }));
    EXPECT_EQ(browseAnswer, 2);
}

TEST_F(LabelBrowseTest, WithoutAccessNoWindowOpensAndTheAnswerIsTwo)
{
    // Bit 0 is cleared and the other rights are kept, so it is the missing access alone that
    // refuses the window.
    useRights(0b1110);
    // The coroutine is started directly, because no browse panel will appear for the fixture to
    // return. The answer is read on the same context on which the request was set.
    h.start([this]() -> QCoro::Task<> {
        rt::Context::current().solicitacao = 4;
        co_await labels::BrowseDynaLbls();
        browseAnswer = rt::Context::current().resposta;
    });
    // The refusal is a message that must be confirmed before the coroutine can go on to its end.
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return browseAnswer != -1; }));
    EXPECT_EQ(browseAnswer, 2);
    EXPECT_EQ(h.find(QStringLiteral("BrowseDynaLbls"), 100), nullptr);
}

TEST_F(LabelBrowseTest, ThreePairsOfColumnsCarryAGroupHeaderThatFollowsTheirPlaces)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    auto *header = qobject_cast<win::GroupedHeader *>(browse->list()->horizontalHeader());
    ASSERT_TRUE(header);
    struct GroupedColumn
    {
        const char *header, *group;
    };
    const GroupedColumn columns[] = {
        {"Nome da Etiqueta", ""}, {"Tipo", ""},        {"Nome do Papel", ""},
        {"Largura", "Papel"},     {"Altura", "Papel"}, {"Largura", "Etiqueta"},
        {"Altura", "Etiqueta"},   {"Topo", "Margem"},  {"Esquerda", "Margem"},
    };
    ASSERT_EQ(browse->model().columnCount(), int(std::size(columns)));
    for (int i = 0; i < int(std::size(columns)); ++i) {
        EXPECT_EQ(browse->model().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(columns[i].header))
            << i;
        EXPECT_EQ(header->group(i), QString::fromUtf8(columns[i].group)) << i;
    }
    // A band is the first and last visual position that a column's group covers. Columns 3 and 4
    // share "Papel", giving 3 to 4, while an ungrouped column covers just itself.
    EXPECT_EQ(header->band(3), std::make_pair(3, 4));
    EXPECT_EQ(header->band(8), std::make_pair(7, 8));
    EXPECT_EQ(header->band(0), std::make_pair(0, 0));
    // "Topo" moved to the front: each of the margin columns stands alone.
    header->moveSection(7, 0);
    // Moving column 7 to the front shifts columns 0 to 6 one place right. "Topo" is then alone at
    // 0, "Esquerda" stays at 8 beside a column of another group, and the "Papel" pair goes from 3
    // and 4 to 4 and 5.
    EXPECT_EQ(header->band(7), std::make_pair(0, 0));
    EXPECT_EQ(header->band(8), std::make_pair(8, 8));
    EXPECT_EQ(header->band(3), std::make_pair(4, 5));
    // The group line needs room above the titles, so the header must be taller than a plain one.
    EXPECT_GT(header->sizeHint().height(), QHeaderView(Qt::Horizontal).sizeHint().height());
}

TEST_F(LabelBrowseTest, TheSheetEachTypeTabAndEachButtonAskForTheirOwnTip)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    auto *tabs = browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab"));
    ASSERT_TRUE(tabs);
    struct BrowseTipCase
    {
        const char *control;
        int tab; // -1: the control itself
        const char *kind, *name;
    };
    const BrowseTipCase cases[] = {
        {"?CurrentTab", 0, "SHEET", "?CurrentTab"}, {"?CurrentTab", 1, "TAB", "?Tab2"},
        {"?CurrentTab", 2, "TAB", "?Tab3"},         {"?Insert", -1, "BUTTON", "?Insert"},
        {"?Select", -1, "BUTTON", "?Select"},       {"?Help", -1, "BUTTON", "?Help"},
    };
    for (const BrowseTipCase &c : cases) {
        QWidget *control = browse->findChild<QWidget *>(QString::fromLatin1(c.control));
        ASSERT_TRUE(control) << c.control;
        // For a tab the click goes to the centre of its rectangle within the tab bar, otherwise to
        // the centre of the control.
        const QPoint at = c.tab >= 0 ? tabs->tabRect(c.tab).center() : control->rect().center();
        QTest::mouseClick(control, Qt::RightButton, {}, at);
        QWidget *tip = help::HelpTips::openTip();
        ASSERT_TRUE(tip) << c.name;
        EXPECT_EQ(tip->property("controlKind").toString(), QLatin1String(c.kind)) << c.name;
        EXPECT_EQ(tip->property("controlName").toString(), QLatin1String(c.name)) << c.name;
        // Closing the tip keeps the next case from finding this one still open.
        tip->close();
    }
    // The tab did not change under the right button.
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb labels_tests --gtest_filter=*Screenshot*
TEST_F(LabelBrowseTest, Screenshot)
{
    // Without a folder the test is skipped instead of failing, so normal runs write no pictures.
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    win::BrowsePanel *browse = openBrowse(4);
    ASSERT_TRUE(browse);
    // Gives the window time to finish painting before it is grabbed.
    h.settle(300);
    EXPECT_TRUE(browse->window()->grab().save(QDir(dir).filePath(QStringLiteral("Labels.png"))));
    ASSERT_TRUE(h.click(QStringLiteral("?Change")));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    // Changes the paper name to "256 Definido" before the second picture, so the form is grabbed
    // with that paper set.
    retype(QStringLiteral("?DYN:PaperName"), QStringLiteral("256 Definido"));
    h.settle(300);
    EXPECT_TRUE(form->window()->grab().save(QDir(dir).filePath(QStringLiteral("LabelForm.png"))));
}
