/*
 * Drives the windows for match types, values and actions through their widgets, as a user would. A
 * test builds a QBEClass, starts one of the ask coroutines with h.start, finds widgets by object
 * name, then clicks or types and waits until an optional holds the answer. The answer arrives
 * through the event loop, so it is waited for and not read straight after a click. For match
 * types, openMatchType must come first: it fills the list and window that the other fixture
 * methods use. The criteria are then checked in the QBEClass, and saved sets in the stored files.
 */
#include "SavedCriteriaFixture.h"
#include "qbe/ActionWindow.h"
#include "qbe/MatchTypeWindow.h"
#include "qbe/QbeUnits.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace qbe;

namespace {

class CriteriaWindowsTest : public SavedCriteriaTest
{
protected:
    // One searchable field of this kind, current.
    static void oneField(QBEClass &q, int kind, const QString &picture = QStringLiteral("@s20"),
                         const QString &prompt = {})
    {
        q.init(QStringLiteral("CadastraTeste"), QBEClass::Defaults{9, 1, 1, 1, 1, 1, 11});
        q.addField("HISTORIC", "HIS", "Campo", "HISTORIC.Campo", picture, prompt, kind, true, 1);
        // addCriterion, field() and the windows name no field but work on the current one, so the
        // new field has to be made current here.
        q.findField("HISTORIC", "Campo");
    }
    // Starts the match-type window and leaves its list and frame in the fixture. It may be called
    // again once the window has closed. A failed ASSERT ends only this helper, not the calling
    // test.
    void openMatchType(QBEClass &q)
    {
        // Clears the answer of an earlier window, which closedWith would otherwise take for the
        // new one.
        matchResult.reset();
        // q is captured by reference, so it must live until the window has answered.
        h.start([this, &q]() -> QCoro::Task<> { matchResult = co_await windows.askMatchType(q); });
        list = h.find<QTreeWidget>("?CriteriaList");
        ASSERT_TRUE(list);
        window = qobject_cast<MatchTypeWindow *>(list->window());
        ASSERT_TRUE(window);
    }
    // Reads column 1 of each row from top to bottom; an "ignore" row gives an empty text there.
    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(1);
        return rows;
    }
    // Waits until the list shows these rows (a closed value window's answer comes
    // back to the match-type window a moment later).
    bool shows(const QStringList &rows)
    {
        const bool shown = h.waitFor([&] { return listed() == rows; });
        if (!shown)
            ADD_FAILURE() << listed().join(u'|').toStdString();
        return shown;
    }
    // False means either that no answer came in time or that it was another one; the order of the
    // two conditions keeps an empty optional from being dereferenced.
    bool closedWith(int result)
    {
        return h.waitFor([&] { return matchResult.has_value(); }) && *matchResult == result;
    }

    // Empty as long as the match-type window has not answered.
    std::optional<int> matchResult;
    QTreeWidget *list = nullptr;
    MatchTypeWindow *window = nullptr;
};

TEST_F(CriteriaWindowsTest, EachKindOffersItsTypesInARowAndAShorterWindow)
{
    struct KindCase
    {
        int kind;
        std::vector<int> types;
        // Height in window units, which QbeUnits::down turns into pixels for the window at hand.
        int heightUnits;
    };
    const KindCase cases[] = {
        {StringKind, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 176},
        {NumberKind, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 130},
        {Number2Kind, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 130},
        {PictureKind, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 156},
        {DateKind, {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17}, 186},
        // The window keeps 5 units below "Grava".
        {TextKind, {0, 1, 2, 9, 10, 11, 12}, 129},
        {CheckKind, {0, 1, 2}, 129},
        {OptionKind, {0, 1, 2}, 129},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        QBEClass q;
        oneField(q, c.kind);
        openMatchType(q);
        std::vector<int> shown;
        std::vector<int> tops;
        int widest = 0;
        // A radio and an icon button exist for every type, and those not offered are merely
        // hidden. So the loop runs over all types, gathers the visible ones and checks that each
        // pair shares its visibility and its row.
        for (int type = 0; type < MatchTypeWindow::typeCount; ++type) {
            QRadioButton *radio = window->radio(type);
            EXPECT_EQ(radio->isVisible(), window->iconButton(type)->isVisible());
            if (!radio->isVisible())
                continue;
            shown.push_back(type);
            tops.push_back(radio->y());
            widest = std::max(widest, radio->x() + radio->width());
            EXPECT_EQ(window->iconButton(type)->y(), radio->y());
        }
        EXPECT_EQ(shown, c.types);
        // The rows after a hidden block moved up into its place: no holes.
        const QbeUnits u(*window);
        for (size_t i = 1; i < tops.size(); ++i) {
            EXPECT_GT(tops[i], tops[i - 1]);
            // For dates the types jump from 8 to 13, yet their rows may be no more than 13 units
            // apart, just like those of neighbouring types.
            EXPECT_LE(tops[i] - tops[i - 1], u.down(13)) << "after type " << shown[i - 1];
        }
        EXPECT_EQ(window->height(), u.down(c.heightUnits));
        // The box ends 4 units past the widest radio and the list follows it.
        const QRect box = window->box()->geometry();
        EXPECT_EQ(box.x() + box.width(), widest + u.across(4));
        // The gap is the difference of two converted positions and not across(6), because rounding
        // to pixels could make these differ.
        EXPECT_EQ(list->x() - (box.x() + box.width()), u.across(120) - u.across(114));
        EXPECT_GE(tops.back() + u.down(10), 0);
        // A row counts as 10 units high, so the end of the last one must still lie within the box.
        EXPECT_LE(tops.back() + u.down(10), box.bottom());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Especifique Tipo de Critério"));
        EXPECT_FALSE(h.findIn(window, "?Help")); // no help id
        EXPECT_EQ(listed(), QStringList({""}));  // the "ignore" row
        EXPECT_TRUE(window->radio(IgnoreField)->isChecked());
        // Pictures are saved only if the variable is set; its value is the start of the file name,
        // and the kind is added.
        if (const QByteArray shot = qgetenv("QBE_SCREENSHOT"); !shot.isEmpty())
            window->grab().save(QString::fromLocal8Bit(shot) +
                                QStringLiteral(".kind%1.png").arg(c.kind));
        ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?OK")));
        // With nothing but the "ignore" row, OK answers 0 and the row is not kept as a criterion.
        ASSERT_TRUE(closedWith(0));
        EXPECT_TRUE(q.field().criteria.empty());
    }
}

// Follows one list through insert, cancelled insert, retyping, delete and insert again. An insert
// opens the value window on top of the match-type window, so the list is read with shows, which
// waits for the value to come back.
TEST_F(CriteriaWindowsTest, InsertUsesTheIgnoreRowAndChangesTypesAndValues)
{
    QBEClass q;
    oneField(q, StringKind);
    // Has to be set before the window opens, as the Help button appears only with a help id.
    q.helpIdCriteria = QStringLiteral("~Criterios");
    openMatchType(q);
    EXPECT_TRUE(h.findIn(window, "?Help"));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Insert")));
    auto *value = h.find<QLineEdit>("?Value");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->window()->windowTitle(), QStringLiteral("Entre valor de procura"));
    EXPECT_TRUE(h.type(value, "sil"));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(value->window(), "?OK")));
    ASSERT_TRUE(shows({"sil"}));                         // the row itself, not a second one
    EXPECT_TRUE(window->radio(BeginsWith)->isChecked()); // the kind's default
    // A second insert appends; cancelling it removes the new row again.
    QTest::keyClick(list, Qt::Key_Insert);
    // Looked up again because every insert opens a value window of its own; the earlier pointer
    // belongs to the closed one.
    value = h.find<QLineEdit>("?Value");
    ASSERT_TRUE(value);
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(value->window(), "?Cancel")));
    ASSERT_TRUE(shows({"sil"}));
    // A radio retypes the highlighted criterion; an icon button does the same.
    ASSERT_TRUE(h.click(window->radio(Contains)));
    // The type is changed in the field at once, before OK is pressed.
    EXPECT_EQ(q.field().criteria.at(0).type, Contains);
    ASSERT_TRUE(h.click(window->iconButton(NotEquals)));
    EXPECT_TRUE(window->radio(NotEquals)->isChecked());
    // Delete on the last row leaves an "ignore" row.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(listed(), QStringList({""}));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Insert")));
    value = h.find<QLineEdit>("?Value");
    h.type(value, "sou");
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(value->window(), "?OK")));
    ASSERT_TRUE(shows({"sou"}));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?OK")));
    // A single criterion answers its own type. The new row starts with the default BeginsWith, not
    // with the NotEquals of the deleted one.
    ASSERT_TRUE(closedWith(BeginsWith));
    ASSERT_EQ(q.field().criteria.size(), 1u);
    EXPECT_EQ(q.field().criteria.at(0).value, "sou");
    // The copy kept for Cancel must be gone once the window has closed.
    EXPECT_TRUE(q.saveCriterion.empty());
}

// Edits change the field's criteria directly, so Cancel has to bring back a copy: after a delete
// and a retype, both criteria must return with their types and in their order.
TEST_F(CriteriaWindowsTest, CancelPutsTheFieldsCriteriaBack)
{
    QBEClass q;
    oneField(q, NumberKind, "@n5");
    q.addCriterion(Equals, "3", QString());
    q.addCriterion(MoreThan, "10", QString());
    openMatchType(q);
    EXPECT_EQ(listed(), QStringList({"3", "10"}));
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_TRUE(h.click(window->radio(LessThan)));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Cancel")));
    // -1 stands for a window left without an answer, whether by Cancel or by closing it.
    ASSERT_TRUE(closedWith(-1));
    ASSERT_EQ(q.field().criteria.size(), 2u);
    EXPECT_EQ(q.field().criteria.at(0).type, Equals);
    EXPECT_EQ(q.field().criteria.at(1).type, MoreThan);
    EXPECT_TRUE(q.saveCriterion.empty());
    // Closing the window is the same as "Cancela"; OK with several answers 100.
    openMatchType(q);
    window->close();
    ASSERT_TRUE(closedWith(-1));
    EXPECT_EQ(q.field().criteria.size(), 2u);
    openMatchType(q);
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?OK")));
    // One criterion would answer its type, but the two restored ones have no common type, so the
    // answer is the fixed value for several.
    ASSERT_TRUE(closedWith(SeveralCriteria));
}

// Saving answers -1 as Cancel does, but the criteria are not put back: the "ignore" row added by
// the window stays in the field and is stored too. The set covers all fields with criteria, not
// just the current one.
TEST_F(CriteriaWindowsTest, SaveClosesWithTheCriteriaAsTheyStandIgnoreRowIncluded)
{
    QBEClass q;
    consumerQbe(q);
    q.findField("HISTORIC", "NomeHistorico");
    q.addCriterion(BeginsWith, "SIL", QString());
    q.findField("HISTORIC", "Cargo"); // no criteria: the window adds the "ignore" row
    openMatchType(q);
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Save")));
    ASSERT_TRUE(h.click("?Insert")); // the set window's "&Inclui"
    auto *description = h.find<QLineEdit>("?QS_:Description");
    ASSERT_TRUE(description);
    h.type(description, "Cargos");
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(description->window(), "?OK")));
    ASSERT_TRUE(closedWith(-1));
    // Makes Cargo current again, so that field() below reads the right criteria whatever field was
    // current after saving.
    q.findField("HISTORIC", "Cargo");
    ASSERT_EQ(q.field().criteria.size(), 1u);
    EXPECT_EQ(q.field().criteria.at(0).type, IgnoreField);
    const auto sets = storedSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.front().description, "Cargos");
    // The first named set of this user and form gets number 1.
    EXPECT_EQ(sets.front().set, 1);
    const auto rows = storedRows(sets.front().no);
    // Fields are stored by name, so the row of Cargo comes before that of NomeHistorico, although
    // the latter got its criterion first.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0).field, "Cargo");
    EXPECT_EQ(rows.at(0).type, IgnoreField);
    EXPECT_EQ(rows.at(1).value, "SIL");
}

// Enter in the description stores the set as "OK" does.
TEST_F(CriteriaWindowsTest, EnterInTheDescriptionSavesTheSet)
{
    QBEClass q;
    consumerQbe(q);
    q.findField("HISTORIC", "NomeHistorico");
    q.addCriterion(BeginsWith, "SIL", QString());
    openMatchType(q);
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Save")));
    ASSERT_TRUE(h.click("?Insert"));
    auto *description = h.find<QLineEdit>("?QS_:Description");
    ASSERT_TRUE(description);
    h.type(description, "Nomes");
    // No click on OK follows, so only this key can store the set and close the windows.
    QTest::keyClick(description, Qt::Key_Return);
    ASSERT_TRUE(closedWith(-1));
    const auto sets = storedSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.front().description, "Nomes");
}

// The limit must be strictly greater than the value: 10 to 10 is refused like 10 to 5, and so are
// two empty texts. The comparison depends on the kind and on the stored texts. As numbers 9 is
// below 10, but as texts "9" comes after "10", so that range is refused for a field that held "a"
// and "b".
TEST_F(CriteriaWindowsTest, TheUpperBoundMustBeAboveTheLowerOne)
{
    struct BoundCase
    {
        const char *name;
        int kind;
        const char *picture;
        const char *value, *limit; // stored before the window opens
        const char *typedValue, *typedLimit;
        // Whether OK accepts the range; if not, the window stays open and storedLimit is not used.
        bool closes;
        const char *storedLimit;
    };
    const BoundCase cases[] = {
        {"10 a 5", NumberKind, "@n5", "0", "", "10", "5", false, ""},
        {"10 a 10", NumberKind, "@n5", "0", "", "10", "10", false, ""},
        {"10 a 20", NumberKind, "@n5", "0", "", "10", "20", true, "20"},
        {"9 a 10 como números", NumberKind, "@n5", "0", "", "9", "10", true, "10"},
        {"textos vazios", StringKind, "@s20", "", "", "", "", false, ""},
        {"b a c", StringKind, "@s20", "", "", "b", "c", true, "c"},
        // Texts that held numbers at opening compare as numbers.
        {"9 a 10 em textos numéricos", StringKind, "@s20", "1", "2", "9", "10", true, "10"},
        {"9 a 10 em textos", StringKind, "@s20", "a", "b", "9", "10", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QBEClass q;
        oneField(q, c.kind, QString::fromLatin1(c.picture));
        q.addCriterion(InsideRange, QString::fromUtf8(c.value), QString::fromUtf8(c.limit));
        q.setCriterionIndex(0);
        std::optional<bool> confirmed;
        h.start([&]() -> QCoro::Task<> { confirmed = co_await windows.askValue(q); });
        auto *value = h.find<QLineEdit>("?Value");
        auto *limit = h.find<QLineEdit>("?Limit");
        ASSERT_TRUE(value && limit);
        EXPECT_EQ(value->window()->windowTitle(), QStringLiteral("Entre limites do intervalo"));
        // The entries open filled with the stored criterion, so they are emptied before typing;
        // otherwise the new text would mix with the old.
        value->clear();
        limit->clear();
        h.type(value, QString::fromUtf8(c.typedValue));
        h.type(limit, QString::fromUtf8(c.typedLimit));
        ASSERT_TRUE(h.click(h.findIn<QPushButton>(value->window(), "?OK")));
        if (c.closes) {
            ASSERT_TRUE(h.waitFor([&] { return confirmed.has_value(); }));
            EXPECT_TRUE(*confirmed);
            EXPECT_EQ(q.criterion().limit, QString::fromUtf8(c.storedLimit));
            continue;
        }
        // Refused: still asking. A late acceptance would show in Cancel's answer below.
        EXPECT_FALSE(confirmed.has_value());
        // The focus should go to the limit, the entry to be corrected. A widget cannot have the
        // focus in a window that is not active, as on some test platforms, so that case is let
        // through.
        EXPECT_TRUE(limit->hasFocus() || !limit->window()->isActiveWindow());
        ASSERT_TRUE(h.click(h.findIn<QPushButton>(value->window(), "?Cancel")));
        ASSERT_TRUE(h.waitFor([&] { return confirmed.has_value(); }));
        // A range accepted late would give true here, so this also confirms that the earlier OK
        // was refused.
        EXPECT_FALSE(*confirmed);
        EXPECT_EQ(q.criterion().value, QString::fromUtf8(c.value)); // unchanged
    }
}

// The limit 7 is below the value 30, so the entry shows 30. The raise exists only on screen:
// closing the window answers false and the criterion keeps its 7.
TEST_F(CriteriaWindowsTest, ALimitBelowTheValueIsRaisedAtOpening)
{
    QBEClass q;
    oneField(q, NumberKind, "@n5");
    q.addCriterion(OutsideRange, "30", "7");
    std::optional<bool> confirmed;
    h.start([&]() -> QCoro::Task<> { confirmed = co_await windows.askValue(q); });
    auto *limit = h.find<QLineEdit>("?Limit");
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->text(), "30");
    if (const QByteArray shot = qgetenv("QBE_SCREENSHOT"); !shot.isEmpty())
        limit->window()->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral(".value.png"));
    limit->window()->close();
    ASSERT_TRUE(h.waitFor([&] { return confirmed.has_value(); }));
    EXPECT_FALSE(*confirmed);
    EXPECT_EQ(q.criterion().limit, "7");
}

// "&OK" is drawn as the default: Enter in the entries presses it, as a click does (a
// range's limit not above the value keeps the window open, as "&OK" does).
TEST_F(CriteriaWindowsTest, EnterPressesTheDefaultOk)
{
    const struct
    {
        int type;
        const char *value, *limit;
        // False for the range from 10 to 5: Enter must leave the window open, and closing it later
        // answers false.
        bool confirmed;
    } cases[] = {{Equals, "ABC", "", true},
                 {InsideRange, "10", "20", true},
                 {InsideRange, "10", "5", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.limit);
        QBEClass q;
        if (c.type == Equals)
            oneField(q, StringKind);
        else
            oneField(q, NumberKind, "@n5");
        q.addCriterion(c.type, "", "");
        std::optional<bool> confirmed;
        h.start([&]() -> QCoro::Task<> { confirmed = co_await windows.askValue(q); });
        auto *value = h.find<QLineEdit>("?Value");
        ASSERT_TRUE(value);
        EXPECT_TRUE(h.findIn<QPushButton>(value->window(), "?OK")->isDefault());
        value->setFocus();
        QTest::keyClicks(value, QString::fromLatin1(c.value));
        // The entry in which Enter will be pressed: the value, or for a range the limit.
        QLineEdit *last = value;
        if (c.type == InsideRange) {
            last = h.find<QLineEdit>("?Limit");
            last->setFocus();
            // Typing then replaces whatever the limit entry shows at that moment.
            last->selectAll();
            QTest::keyClicks(last, QString::fromLatin1(c.limit));
        }
        // Under a window manager: the window before Enter, and the screen after it.
        const QString shots = c.type == Equals && QGuiApplication::platformName() == u"xcb"
                                  ? qEnvironmentVariable("TREV_SCREENSHOT_DIR")
                                  : QString();
        // Waits half a second so that the windows can be drawn, then saves the whole screen and
        // not just one window.
        const auto grab = [&](const char *name) {
            h.settle(500);
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(shots).filePath(QString::fromLatin1(name)));
        };
        // Needs a real X display and the xdotool program, so it runs only when the folder variable
        // is set, and only for the Equals case. The key goes to whichever window is active, hence
        // the activation first.
        if (!shots.isEmpty()) {
            last->window()->activateWindow();
            grab("EntreValorDeProcura-antes-do-Enter.png");
            // The key as the keyboard sends it, through the window system.
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                        {QStringLiteral("key"), QStringLiteral("Return")}),
                      0);
        } else {
            QTest::keyClick(last, Qt::Key_Return);
        }
        if (!shots.isEmpty()) {
            // The second picture must be taken only after the value window has answered.
            ASSERT_TRUE(h.waitFor([&] { return confirmed.has_value(); }));
            grab("EntreValorDeProcura-depois-do-Enter.png");
        }
        if (!c.confirmed) {
            // Gives a wrong acceptance time to arrive, as checking at once could miss it.
            ASSERT_TRUE(h.delivered());
            EXPECT_FALSE(confirmed.has_value()) << "the window stays for a greater limit";
            last->window()->close();
        }
        ASSERT_TRUE(h.waitFor([&] { return confirmed.has_value(); }));
        // For the refused range the false comes from closing the window above, not from Enter.
        EXPECT_EQ(*confirmed, c.confirmed);
        if (c.confirmed)
            EXPECT_EQ(q.criterion().value, QString::fromLatin1(c.value));
    }
}

// The picture gives the two stored values, ticked first: with "S|N" a ticked box stores S and a
// cleared one N. An empty picture means 1 and 0, and an empty stored value shows as not ticked.
TEST_F(CriteriaWindowsTest, ACheckFieldTakesItsValuesFromThePicture)
{
    struct CheckCase
    {
        const char *picture;
        const char *value;
        bool ticked;
        const char *stored; // after the box is toggled
    };
    const CheckCase cases[] = {
        {"S|N", "S", true, "N"},
        {"S|N", "N", false, "S"},
        {"", "1", true, "0"},
        {"", "", false, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.picture) + "/" + c.value);
        QBEClass q;
        oneField(q, CheckKind, QString::fromLatin1(c.picture), QStringLiteral("Ativo"));
        q.addCriterion(Equals, QString::fromLatin1(c.value), QString());
        std::optional<bool> confirmed;
        h.start([&]() -> QCoro::Task<> { confirmed = co_await windows.askValue(q); });
        auto *check = h.find<QCheckBox>("?Check");
        ASSERT_TRUE(check);
        EXPECT_EQ(check->text(), "Ativo");
        // A check field is asked with the box alone, without the text entries for value and limit.
        EXPECT_FALSE(h.findIn(check->window(), "?Value"));
        EXPECT_FALSE(h.findIn(check->window(), "?Limit"));
        EXPECT_EQ(check->isChecked(), c.ticked);
        // Space toggles the box once, so the value stored by OK is the opposite of the one at
        // opening.
        QTest::keyClick(check, Qt::Key_Space);
        ASSERT_TRUE(h.click(h.findIn<QPushButton>(check->window(), "?OK")));
        ASSERT_TRUE(h.waitFor([&] { return confirmed.has_value(); }));
        EXPECT_EQ(q.criterion().value, QString::fromLatin1(c.stored));
    }
}

// The layout, taken from supportEdit, places "&Edita": 2 puts it after the selecting buttons, 1
// puts it first and 0 leaves it out. Tags decide whether "&Desmarca" is shown. The first button
// also has the focus at opening.
TEST_F(CriteriaWindowsTest, TheActionWindowOrdersItsButtonsByLayoutAndTags)
{
    struct ActionCase
    {
        int layout;
        bool tags;
        QStringList buttons; // left to right
        const char *focused;
    };
    const ActionCase cases[] = {
        {2, true, {"&Seleciona", "&Desmarca", "&Edita", "Cancela"}, "?Select"},
        {2, false, {"&Seleciona", "&Edita", "Cancela"}, "?Select"},
        {1, true, {"&Edita", "&Seleciona", "&Desmarca", "Cancela"}, "?Edit"},
        {1, false, {"&Edita", "&Seleciona", "Cancela"}, "?Edit"},
        {0, true, {"&Seleciona", "&Desmarca", "Cancela"}, "?Select"},
        {0, false, {"&Seleciona", "Cancela"}, "?Select"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.layout).arg(c.tags).toStdString());
        QBEClass q;
        oneField(q, StringKind);
        q.supportEdit = c.layout;
        std::optional<int> result;
        h.start([&]() -> QCoro::Task<> { result = co_await windows.askAction(q, true, c.tags); });
        auto *prompt = h.find<QWidget>("?Prompt");
        ASSERT_TRUE(prompt);
        auto *action = qobject_cast<ActionWindow *>(prompt->window());
        ASSERT_TRUE(action);
        EXPECT_EQ(action->windowTitle(), QStringLiteral("Começa Procura"));
        QStringList texts;
        int right = 0;
        // The buttons come from left to right, so after the loop right holds the edge of the last
        // one.
        for (QPushButton *b : action->shownButtons()) {
            texts << b->text();
            right = b->x() + b->width();
        }
        EXPECT_EQ(texts, c.buttons);
        // The window is as wide as its buttons: hidden ones leave no gap.
        const QbeUnits u(*action);
        // The margin after the last button is 6 units, whichever buttons are hidden, and the
        // prompt ends at the same edge.
        EXPECT_EQ(action->width() - right, u.across(6)) << "no gap at the right";
        EXPECT_EQ(prompt->x() + prompt->width(), action->width() - u.across(6));
        // The focus is set only once the window becomes active, so it is waited for.
        EXPECT_TRUE(h.waitFor([&] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget()->objectName() == c.focused;
        }));
        if (const QByteArray shot = qgetenv("QBE_SCREENSHOT"); !shot.isEmpty())
            action->grab().save(QString::fromLocal8Bit(shot) +
                                QStringLiteral(".action%1%2.png").arg(c.layout).arg(c.tags));
        ASSERT_TRUE(h.click(action->shownButtons().front()));
        ASSERT_TRUE(h.waitFor([&] { return result.has_value(); }));
        // The first button is "&Edita" in layout 1, which answers 1, and "&Seleciona" in the
        // others, which answers 2.
        EXPECT_EQ(*result, c.layout == 1 ? 1 : 2);
    }
    QBEClass q;
    // With false as the second argument the answer is 1 without a button being pressed, even for a
    // QBEClass that has no fields.
    EXPECT_EQ(h.result(windows.askAction(q, false, true)), std::optional<int>(1));
}

} // namespace
