/*
 * Drives the demo manufacturer form through its own controls and checks the stored rows, the
 * browse behind it and the form's answer. A test opens the form through the browse's buttons or
 * straight with callForm, types with retype, presses a button and waits for the outcome.
 * manufacturers() gives the stored rows as text, which row() builds the expected side of. A second
 * rt::Context plays another station, so its write falls between the form's read and the form's own
 * write. The last two tests run on the plain fixture, where the browse starts without rows.
 */
#include "DemoFixture.h"

#include "data/files/FABRICAN.h"
#include "shell/browse/StandardBrowse.h"

#include "platform/win/Message.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// A few manufacturers and representatives, written and read by the demo form.
class FormTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // Only ALFA has a representative, so its stored row ends in /7 and the other two in /0.
        // Names and codes rise together, so the name order is also 1, 2, 3.
        addManufacturer(1, QStringLiteral("ALFA"), QStringLiteral("CURITIBA"), 7);
        addManufacturer(2, QStringLiteral("BETA"), QStringLiteral("LONDRINA"));
        addManufacturer(3, QStringLiteral("GAMA"), QStringLiteral("MARINGA"));
        // By name OITO comes before SETE although its code is higher: the first row of the lookup
        // is 8, not 7, and the lookup tests count on that.
        addRepresentative(7, QStringLiteral("SETE"));
        addRepresentative(8, QStringLiteral("OITO"));
    }

    QString textOf(const QString &control)
    {
        win::FormPanel *form = formPanel(0);
        QWidget *w = form ? form->control(control) : harness.find(control);
        if (auto *box = qobject_cast<QComboBox *>(w))
            return box->currentText();
        auto *edit = qobject_cast<QLineEdit *>(w);
        return edit ? edit->text() : QStringLiteral("<none>");
    }
    // Another station's change of a manufacturer.
    static void changeElsewhere(quint32 code,
                                const std::function<void(data::FabricanRecord &)> &change)
    {
        // The scope makes this context the current one, so the calls below work on its record and
        // leave the one the form holds alone. The ASSERT macros return from the function they
        // stand in, so a failure ends this helper and not the test that called it.
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(data::FABRICAN.open());
        // Only the key's field is set before the read; get then fills the rest, so put writes back
        // the whole record with nothing but the caller's change in it.
        data::FABRICAN.rec().CODFABRICANTE = code;
        ASSERT_TRUE(data::FABRICAN.get(data::FABRICAN.rec().CHAVE_01));
        change(data::FABRICAN.rec());
        ASSERT_TRUE(data::FABRICAN.put());
        data::FABRICAN.close();
    }
    // Builds a line as manufacturers() gives it: code, name, city, state, postal code and
    // representative, parted by slashes. row(2, "BETA/LONDRINA///7") gives "2/BETA/LONDRINA///7",
    // where the adjoining slashes are the empty state and postal code.
    static QString row(int code, const char *rest)
    {
        return QString::number(code) + u'/' + QString::fromUtf8(rest);
    }
};

TEST_F(FormTest, InsertWritesTheTypedRecordAndTheBrowseShowsIt)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    ASSERT_TRUE(harness.click(QStringLiteral("?Insert")));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), u"Incluindo um fabricante");
    EXPECT_EQ(textOf(QStringLiteral("?FAB:ESTADOR")), u"SP"); // primed
    // On an insert form the toolbar offers 2000, which writes and begins another insert, but not
    // 2004, which moves to the last row.
    EXPECT_TRUE(win::RecordToolbar::instance().isEnabled(2000));
    EXPECT_FALSE(win::RecordToolbar::instance().isEnabled(2004));
    retype(QStringLiteral("?FAB:CODFABRICANTE"), QStringLiteral("10"));
    retype(QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("DELTA"));
    // The address entries are on the second tab (index 1), so it is brought to the front before
    // they are typed in.
    form->sheet()->setCurrentIndex(1);
    // Typed in lower case on purpose: the row expected below holds PONTA GROSSA.
    retype(QStringLiteral("?FAB:CIDADER"), QStringLiteral("ponta grossa"));
    auto *state = qobject_cast<QComboBox *>(form->control(QStringLiteral("?FAB:ESTADOR")));
    state->setCurrentText(QStringLiteral("PR"));
    // Qt emits activated only for a choice made by the user, not for setCurrentText, so the test
    // emits it itself to have the choice treated as the clerk's.
    emit state->activated(state->currentIndex());
    retype(QStringLiteral("?FAB:CEP_R"), QStringLiteral("84010120"));
    EXPECT_EQ(textOf(QStringLiteral("?FAB:CEP_R")), u"84010-120");
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formClosed()) << qPrintable(
        harness.find<QLabel>(QStringLiteral("?FormMessage"))->text());
    EXPECT_TRUE(manufacturers().contains(row(10, "DELTA/PONTA GROSSA/PR/84010-120/0")))
        << qPrintable(manufacturers().join(u' '));
    // The new row is not only listed but highlighted, though the browse stood on another one when
    // ?Insert was pressed.
    ASSERT_TRUE(harness.waitFor([&] { return highlightedName(browse) == u"DELTA"; }));
}

// A row written while a form of the browse is open (a field restored from the form's field
// window) shows in the browse at once; the form keeps the record it holds.
TEST_F(FormTest, ABrowseBehindItsFormShowsARowWrittenMeanwhile)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    ASSERT_TRUE(harness.waitFor([&] { return highlightedName(browse) == u"ALFA"; }));
    ASSERT_TRUE(harness.click(QStringLiteral("?Change")));
    ASSERT_TRUE(formPanel());
    changeElsewhere(1, [](data::FabricanRecord &fab) { fab.NOMEFABRICANTE = "ALFA NOVA"; });
    // Climbs from the panel, itself included, to the nearest win::Window, because the refresh has
    // to be run through the window the browse lives in.
    win::Window *host = nullptr;
    for (QWidget *w = browse; w && !host; w = w->parentWidget())
        host = qobject_cast<win::Window *>(w);
    ASSERT_TRUE(host);
    host->run([] { win::BrowsePanel::showWrittenMeanwhile(data::FABRICAN); });
    EXPECT_EQ(highlightedName(browse), u"ALFA NOVA");
    EXPECT_TRUE(formPanel(0)); // still open, with the record it read
    // The file and the browse now say ALFA NOVA while the form still says ALFA. Nothing was typed,
    // so Cancel closes it without a question.
    EXPECT_EQ(textOf(QStringLiteral("?FAB:NOMEFABRICANTE")), u"ALFA");
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formClosed());
}

// A read-only control shows its text but the keyboard passes it by: Tab goes from the
// representative (and its lookup button) on to the next entry a clerk can type in.
TEST_F(FormTest, TabPassesReadOnlyControlsBy)
{
    ASSERT_TRUE(openBrowse());
    ASSERT_TRUE(harness.click(QStringLiteral("?Insert")));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    QWidget *shown = form->control(QStringLiteral("?LOC:NomeRepresentante"));
    QWidget *representative = form->control(QStringLiteral("?FAB:CODIGOREPRESENTANTE"));
    ASSERT_TRUE(shown && representative);
    // A widget gets keyboard focus only in an active window, and activation may arrive through the
    // event loop, so the focus is waited for before the first Tab.
    form->window()->activateWindow();
    representative->setFocus();
    ASSERT_TRUE(harness.waitFor([&] { return representative->hasFocus(); }));
    QStringList visited;
    // Three steps lead past the lookup button and past the place where the read-only name would
    // have had its turn.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(harness.delivered());
        visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                : QStringLiteral("<none>"));
    }
    EXPECT_FALSE(visited.contains(shown->objectName())) << qPrintable(visited.join(u' '));
    // Tab and click focus are separate bits of the policy, so a control can refuse the one and
    // still accept the other.
    EXPECT_FALSE(shown->focusPolicy() & Qt::TabFocus);
    // Still there to read and copy.
    EXPECT_TRUE(shown->isVisibleTo(form->window()));
    EXPECT_TRUE(shown->focusPolicy() & Qt::ClickFocus);
}

TEST_F(FormTest, AChangeIsWrittenOnlyWhenTheRecordDiffers)
{
    // Another station changes the record while the form is open: OK without a change
    // writes nothing, so the other station's change stays and no conflict is met.
    callForm(2, 2);
    ASSERT_TRUE(formPanel());
    addManufacturer(4, QStringLiteral("OUTRO"));
    changeElsewhere(2, [](data::FabricanRecord &f) { f.CIDADER = "CASCAVEL"; });
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());
    // 1 is the answer of a form ended with OK, whether or not it had something to write. Had it
    // written its old copy, CASCAVEL would have gone back to LONDRINA.
    EXPECT_EQ(formAnswer, 1);
    EXPECT_TRUE(manufacturers().contains(row(2, "BETA/CASCAVEL///0")));

    // The other half of the rule: one field differs, so the record is written, with the city kept
    // as it was read.
    callForm(2, 3);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("GAMMA"));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_TRUE(manufacturers().contains(row(3, "GAMMA/MARINGA///0")));
}

TEST_F(FormTest, DeleteAsksAndRemovesTheHighlightedRecord)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    // The browse opens on ALFA, so one step down makes BETA the record that ?Delete is about.
    browse->scroll(Qt::Key_Down); // BETA
    ASSERT_TRUE(harness.click(QStringLiteral("?Delete")));
    ASSERT_TRUE(harness.answer(win::Button::Cancel));
    ASSERT_TRUE(harness.delivered());
    // Cancelling the question leaves all three rows; only the second round, answered with Ok,
    // deletes.
    EXPECT_EQ(manufacturers().size(), 3);
    ASSERT_TRUE(harness.click(QStringLiteral("?Delete")));
    ASSERT_TRUE(harness.answer(win::Button::Ok));
    // The deletion goes on after the answer, so first the file and then the browse's model are
    // polled until they are down to two rows.
    ASSERT_TRUE(harness.waitFor([&] { return manufacturers().size() == 2; }));
    EXPECT_FALSE(manufacturers().join(u' ').contains(u"BETA"));
    ASSERT_TRUE(harness.waitFor([&] { return browse->model().rowCount() == 2; }));
}

TEST_F(FormTest, AConflictShowsTheOtherVersionAndTheHistoryKeyBringsBackTheUsersValue)
{
    callForm(2, 1);
    ASSERT_TRUE(formPanel());
    ASSERT_EQ(textOf(QStringLiteral("?FAB:NOMEFABRICANTE")), u"ALFA");
    // The two stations change different fields, the name here and the city in the form. It is a
    // conflict all the same, because the record as a whole is no longer the one the form read.
    changeElsewhere(1, [](data::FabricanRecord &f) { f.NOMEFABRICANTE = "ALFA OUTRA"; });
    formPanel()->sheet()->setCurrentIndex(1);
    retype(QStringLiteral("?FAB:CIDADER"), QStringLiteral("JOINVILLE"));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowTitle().contains(u"Registro Não Foi Atualizado"))
        << qPrintable(box->windowTitle());
    ASSERT_TRUE(harness.press(box, win::Button::Ok));
    ASSERT_TRUE(harness.delivered());
    // After the message the form stays open on the other station's version: the name is ALFA
    // OUTRA, and the typed JOINVILLE has given way to the stored CURITIBA. Nothing of the user's
    // has been written yet.
    EXPECT_EQ(formAnswer, WindowHarness::unanswered); // still open
    ASSERT_TRUE(formPanel());
    EXPECT_EQ(textOf(QStringLiteral("?FAB:NOMEFABRICANTE")), u"ALFA OUTRA");
    EXPECT_EQ(textOf(QStringLiteral("?FAB:CIDADER")), u"CURITIBA");
    EXPECT_TRUE(manufacturers().contains(row(1, "ALFA OUTRA/CURITIBA///7")));

    formPanel()->sheet()->setCurrentIndex(1);
    auto *city = qobject_cast<QLineEdit *>(formPanel()->control(QStringLiteral("?FAB:CIDADER")));
    ASSERT_TRUE(city);
    city->setFocus();
    // Ctrl and apostrophe is the history key. It works on the entry with the focus, hence the
    // switch of tab and the setFocus before it, and brings back the city typed before the
    // conflict.
    QTest::keyClick(city, Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(textOf(QStringLiteral("?FAB:CIDADER")), u"JOINVILLE");
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    // The second OK starts from the record as reread, so it meets no conflict and the row carries
    // both stations' changes.
    EXPECT_TRUE(manufacturers().contains(row(1, "ALFA OUTRA/JOINVILLE///7")));
}

TEST_F(FormTest, ALookupMissOpensTheLookupAndItsChoiceFillsTheFields)
{
    callForm(2, 2);
    ASSERT_TRUE(formPanel());
    // Only 7 and 8 exist, so 99 is a miss and leaving the entry opens the browse of
    // representatives.
    retype(QStringLiteral("?FAB:CODIGOREPRESENTANTE"), QStringLiteral("99"));
    win::BrowsePanel *lookup = browsePanel(QStringLiteral("PesquisaDemoRepresentantes"));
    ASSERT_TRUE(lookup);
    ASSERT_TRUE(harness.waitFor([&] { return lookup->model().rowCount() == 2; }));
    // Opened from the form's entry, the browse runs with request 4 and offers ?Select.
    EXPECT_EQ(lookup->request(), 4);
    lookup->scroll(Qt::Key_Home); // OITO, then SETE
    ASSERT_TRUE(harness.click(QStringLiteral("?Select")));
    // The choice comes back through the event loop, so the code is waited for; the name is filled
    // from the same representative.
    ASSERT_TRUE(harness.waitFor(
        [&] { return textOf(QStringLiteral("?FAB:CODIGOREPRESENTANTE")) == u"8"; }));
    EXPECT_EQ(textOf(QStringLiteral("?LOC:NomeRepresentante")), u"OITO");

    // A code that exists is read by key: no lookup window.
    retype(QStringLiteral("?FAB:CODIGOREPRESENTANTE"), QStringLiteral("7"));
    EXPECT_EQ(textOf(QStringLiteral("?LOC:NomeRepresentante")), u"SETE");
    // No window is expected here, so a short wait is enough where the usual one would only lose
    // time.
    EXPECT_FALSE(browsePanel(QStringLiteral("PesquisaDemoRepresentantes"), 50));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());
    EXPECT_TRUE(manufacturers().contains(row(2, "BETA/LONDRINA///7")));
}

// A 0 in a required entry with a lookup opens the lookup rather than being refused; the
// entry keeps the form until something is chosen. One that is not required takes the 0.
TEST_F(FormTest, AZeroInARequiredLookupEntryOpensTheLookup)
{
    const QString entry = QStringLiteral("?FAB:CODIGOREPRESENTANTE");
    const QString lookupName = QStringLiteral("PesquisaDemoRepresentantes");
    struct ZeroCase
    {
        bool required;
        // May be true only together with required: without a lookup window there is nothing to
        // choose from, and the code below would use a null lookup.
        bool chosen;
        const char *stored; // the manufacturer as written; empty: as it was
    };
    // The file is not reset between the cases, so their order matters. The first turns BETA's
    // representative from 0 into 8, the second must leave that 8 alone, and the third starts from
    // 8, so its typed 0 is a real change that has to be written.
    const ZeroCase cases[] = {
        {true, true, "BETA/LONDRINA///8"},
        {true, false, ""},
        {false, false, "BETA/LONDRINA///0"},
    };
    for (const ZeroCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << c.chosen);
        // Set before the form is called, so that it opens with this case's rule.
        demo::representativeRequired = c.required;
        const QStringList before = manufacturers();
        callForm(2, 2);
        win::FormPanel *form = formPanel();
        ASSERT_TRUE(form);
        retype(entry, QStringLiteral("0"));
        win::BrowsePanel *lookup =
            browsePanel(lookupName, c.required ? WindowHarness::timeout : 200);
        ASSERT_EQ(lookup != nullptr, c.required);
        if (c.chosen) {
            ASSERT_TRUE(harness.waitFor([&] { return lookup->model().rowCount() == 2; }));
            lookup->scroll(Qt::Key_Home); // OITO
            ASSERT_TRUE(harness.click(QStringLiteral("?Select")));
            ASSERT_TRUE(harness.waitFor([&] { return textOf(entry) == u"8"; }));
            EXPECT_EQ(textOf(QStringLiteral("?LOC:NomeRepresentante")), u"OITO");
        } else if (c.required) {
            ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
            ASSERT_TRUE(harness.waitFor([&] { return form->control(entry)->hasFocus(); }));
            // OK looks the 0 up again; closed once more, nothing is written.
            ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
            ASSERT_TRUE(browsePanel(lookupName));
            ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
            ASSERT_TRUE(harness.waitFor([&] { return form->control(entry)->hasFocus(); }));
            EXPECT_EQ(formAnswer, WindowHarness::unanswered);
            EXPECT_EQ(manufacturers(), before);
            ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
            // Cancel may or may not ask about saving. Each turn answers the question with No if it
            // is up, without waiting for it, and then looks whether the form has ended.
            ASSERT_TRUE(harness.waitFor([&] {
                if (win::MessageBox *box = harness.messageBox(0))
                    harness.press(box, win::Button::No);
                return formAnswer != -1;
            }));
            // This case has already closed its form, so the OK below has nothing left to act on.
            continue;
        }
        ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
        ASSERT_TRUE(formEnded());
        EXPECT_TRUE(manufacturers().contains(row(2, c.stored)))
            << qPrintable(manufacturers().join(u' '));
    }
}

TEST_F(FormTest, ClosingAnEditedFormAsksWhetherToSave)
{
    callForm(2, 3);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("GAMA NOVA"));
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(harness.answer(win::Button::Cancel)); // stays open
    ASSERT_TRUE(harness.delivered());
    // Of the three answers Cancel keeps the form, No ends it with 2 and an untouched file, and Yes
    // stores and ends it with 1.
    EXPECT_EQ(formAnswer, WindowHarness::unanswered);
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(harness.answer(win::Button::No)); // leaves without storing
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 2);
    EXPECT_TRUE(manufacturers().contains(row(3, "GAMA/MARINGA///0")));

    callForm(2, 3);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("GAMA NOVA"));
    // Closing the window itself leads to the same question as the ?Cancel button.
    formPanel()->window()->close();
    ASSERT_TRUE(harness.answer(win::Button::Yes)); // stores as OK would
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_TRUE(manufacturers().contains(row(3, "GAMA NOVA/MARINGA///0")));
}

using EmptyBrowseTest = DemoFixture;

TEST_F(EmptyBrowseTest, OffersOnlyInsert)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->model().rowCount(), 0);
    EXPECT_FALSE(harness.find(QStringLiteral("?Change"))->isEnabled());
    EXPECT_FALSE(harness.find(QStringLiteral("?Delete"))->isEnabled());
    EXPECT_TRUE(harness.find(QStringLiteral("?Insert"))->isEnabled());
    // The popup agrees with the buttons: the change and delete entries carry a ~, which marks them
    // as disabled, and the insert entry does not.
    EXPECT_EQ(browse->popupText(), u"F2 Inclui|~F4 Altera|~F6 Exclui|-|&Clique Aqui");
}

TEST_F(EmptyBrowseTest, AViewThatDoesNotOpenWarnsAndTheBrowseGoesOn)
{
    // Static because the coroutine started below uses it after that statement is over, and because
    // a lambda can name a static without capturing it. A capture would live in the lambda object,
    // not in the coroutine.
    static const win::BrowseDeclaration broken = [] {
        // Works on a copy, so the declaration shared with the other tests keeps its filter.
        win::BrowseDeclaration d = demo::manufacturers();
        d.tabs[0].filter = QStringLiteral("FAB:NOMEFABRICANTE = ("); // does not parse
        return d;
    }();
    harness.start([]() -> QCoro::Task<> { co_await shell::runBrowse(broken); });
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowTitle().contains(u"Erro de Abertura de 'View'"))
        << qPrintable(box->windowTitle());
    ASSERT_TRUE(harness.press(box, win::Button::Ok));
    win::BrowsePanel *browse = browsePanel();
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->model().rowCount(), 0);
    // Only the filter of tab 0 is broken. Reaching tab 1 after the warning shows that the browse
    // still responds.
    browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return browse->model().tab() == 1; }));
}
