/*
 * Takes the manufacturer form through insert, change and view, and checks its layout, the copying
 * of the commercial address, postal codes, notes and the screen right. A test opens the form with
 * insert() or change(), types into its controls, presses OK or Cancel and reads the stored fields
 * back through the fixture. Since filling in and leaving fields depend on keyboard focus, the
 * helpers activate the window and bring up the right tab first. The screen-right test covers the
 * group form as well.
 */
#include "CatalogueFixture.h"
#include "ScreenShot.h"

#include "catalogue/CadastraFabricantes.h"
#include "catalogue/CadastraGrupos.h"

#include "data/files/FABRICAN.h"
#include "data/files/GRUPO.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/rt/Picture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <climits>
#include <vector>

namespace {

using data::FABRICAN;

const QString manufacturerFormName = QStringLiteral("CadastraFabricantes");

// The order matters: the copy test's typed and expected lists are matched to it by position, with
// the street at 0 and the state, a combo box, at 3.
const QStringList correspondenceFields = {QStringLiteral("ENDERECOC"), QStringLiteral("BAIRROC"),
                                          QStringLiteral("CIDADEC"), QStringLiteral("ESTADOC"),
                                          QStringLiteral("CEP_C")};

class ManufacturerFormTest : public CatalogueFixture
{
protected:
    // Null when the form does not appear, which each caller asserts before using it.
    win::FormPanel *insert()
    {
        callForm(catalogue::CadastraFabricantes, 1);
        return activated(formPanel(manufacturerFormName));
    }
    // Focus moves within the active window only, as on the desktop.
    win::FormPanel *activated(win::FormPanel *form)
    {
        if (form) {
            form->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
        }
        return form;
    }
    win::FormPanel *change(quint32 code)
    {
        callForm(catalogue::CadastraFabricantes, 2, [code] {
            FABRICAN.rec().CODFABRICANTE = code;
            FABRICAN.watch();
            return FABRICAN.get(FABRICAN.rec().CHAVE_01);
        });
        return activated(formPanel(manufacturerFormName));
    }
    // Picks a state as a user would. The combo box's page is brought up first, because a control
    // on a hidden page cannot take the focus; the box's parent has to be that page itself for
    // indexOf() to find it.
    void chooseState(win::FormPanel *form, const QString &control, const QString &state)
    {
        auto *box = qobject_cast<QComboBox *>(form->control(control));
        ASSERT_TRUE(box);
        form->sheet()->setCurrentIndex(form->sheet()->indexOf(box->parentWidget()));
        box->setFocus();
        const int index = box->findText(state);
        box->setCurrentIndex(index);
        // Setting the index from code does not emit activated(), which Qt sends for a user's
        // choice, so it is emitted here by hand.
        emit box->activated(index);
    }
    // The substitute text differs from every expected value, so a control that is not a line edit
    // shows up as a failed comparison.
    QString text(win::FormPanel *form, const QString &control)
    {
        auto *edit = qobject_cast<QLineEdit *>(form->control(control));
        return edit ? edit->text() : QStringLiteral("<no entry>");
    }
    // Meant for an OK that is accepted: it waits until the form has answered, so formAnswer and
    // the stored records can be read right after it.
    void pressOk(win::FormPanel *form)
    {
        ASSERT_TRUE(harness.click(form->okButton()));
        ASSERT_TRUE(formAnswered());
    }
};

TEST_F(ManufacturerFormTest, AnAllBlankInsertStoresCodeZeroABlankNameAndToday)
{
    // The form primes the day it opens on, which a run at midnight sees change.
    const int32_t before = rt::today();
    win::FormPanel *form = insert();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("Incluindo Registro"));
    const auto shown = [](int32_t day) { return rt::Picture::parse(u"@d06").format(day); };
    const QString primed = text(form, QStringLiteral("?FAB:DATACADASTRO"));
    // If the primed text is not the day read before opening, midnight may have passed, and the
    // current day is taken instead. Any other date still fails the comparison below, and the
    // stored field is checked against the same day.
    const int32_t day = primed == shown(before) ? before : rt::today();
    EXPECT_EQ(primed, shown(day));
    pressOk(form);
    EXPECT_EQ(formAnswer, 1);
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Code zero, the slash and a blank name: the form accepts a record in which nothing was typed.
    EXPECT_EQ(manufacturers(), QStringList{QStringLiteral("0/")});
    EXPECT_EQ(manufacturerFields(0, {QStringLiteral("DATACADASTRO")}),
              QStringList{rt::dayToDigits(day)});
}

// The addresses as the form lays them out, top to bottom, each line left to right with
// the prompt before every control: the commercial city shares its line with the state
// and the postal code; the correspondence district with the city and the state.
TEST_F(ManufacturerFormTest, TheAddressesShareTheirLinesAsDesigned)
{
    win::FormPanel *form = insert();
    ASSERT_TRUE(form);
    // One page of the sheet: its index, and its lines from top to bottom with the field names of
    // each from left to right.
    struct Tab
    {
        int index;
        std::vector<QStringList> lines;
    };
    const Tab tabs[] = {
        {0,
         {{u"ENDERECOR"_qs},
          {u"BAIRROR"_qs},
          {u"CIDADER"_qs, u"ESTADOR"_qs, u"CEP_R"_qs},
          {u"TELEFONES"_qs},
          {u"FAX"_qs}}},
        {1,
         {{u"ENDERECOC"_qs},
          {u"BAIRROC"_qs, u"CIDADEC"_qs, u"ESTADOC"_qs},
          {u"CEP_C"_qs},
          {u"CPFCGC"_qs}}},
    };
    // Returns the position rather than the control, because promptAt() takes the same index. An
    // unknown name gives -1, which the assertion on the index catches.
    const auto indexOf = [&](const QString &name) {
        for (int i = 0; i < form->controlCount(); ++i)
            if (form->controlAt(i)->objectName() == name)
                return i;
        return -1;
    };
    for (const Tab &tab : tabs) {
        form->sheet()->setCurrentIndex(tab.index);
        QWidget *page = form->sheet()->widget(tab.index);
        // The page has to be on show before its geometry is measured, and the prompts are checked
        // with isVisible(), which is false on a hidden page.
        ASSERT_TRUE(harness.waitFor([&] { return page->isVisible(); }));
        screenShot(form, u"fabricantes-aba%1"_qs.arg(tab.index + 1));
        int previousBottom = -1;
        for (const QStringList &line : tab.lines) {
            SCOPED_TRACE(line.join(u' ').toStdString());
            // Start values that the first field replaces: right at -1 lets a prompt begin at 0,
            // while INT_MAX and -1 give way to any real top and bottom.
            int right = -1, top = INT_MAX, bottom = -1;
            for (const QString &field : line) {
                const int i = indexOf(u"?FAB:"_qs + field);
                ASSERT_GE(i, 0) << field.toStdString();
                // Both rectangles are taken in the page's coordinates, so they can be compared
                // even if a control and its prompt have different parents.
                const QRect control(form->controlAt(i)->mapTo(page, QPoint()),
                                    form->controlAt(i)->size());
                ASSERT_NE(form->promptAt(i), nullptr);
                const QRect prompt(form->promptAt(i)->mapTo(page, QPoint()),
                                   form->promptAt(i)->size());
                EXPECT_TRUE(form->promptAt(i)->isVisible());
                // The prompt must begin to the right of the previous control, and its own control
                // no further left than the prompt's last pixel. Together these prove the order
                // prompt, control, prompt, control along the line.
                EXPECT_GT(prompt.left(), right) << field.toStdString() << " not after the last";
                EXPECT_GE(control.left(), prompt.right()) << field.toStdString();
                // The prompt's vertical centre has to lie within the control's height; the two may
                // differ in height without failing.
                EXPECT_TRUE(control.top() <= prompt.center().y() &&
                            prompt.center().y() <= control.bottom())
                    << field.toStdString() << ": its prompt is not on its line";
                right = control.right();
                top = std::min(top, control.top());
                bottom = std::max(bottom, control.bottom());
                EXPECT_GT(control.top(), previousBottom) << field.toStdString() << " not below";
            }
            // One line: every control of it crosses the line's middle.
            for (const QString &field : line) {
                const QWidget *w = form->controlAt(indexOf(u"?FAB:"_qs + field));
                const int y = w->mapTo(page, QPoint()).y();
                // Example: two controls 24 high with tops at 100 and 130 give a bottom of 153 and
                // a middle of 126. The first ends at 124, does not reach the middle and fails.
                EXPECT_TRUE(y <= (top + bottom) / 2 && (top + bottom) / 2 <= y + w->height())
                    << field.toStdString() << " not on the line";
            }
            // The lowest edge of the whole line, so that each control of the next line must start
            // below all of this one.
            previousBottom = bottom;
        }
    }
    // Tab walks each line left to right.
    form->sheet()->setCurrentIndex(0);
    // The walk starts at the city and runs over the end of its line: state, postal code, then the
    // telephones below. Each Tab goes to whichever control has the focus by then, so a wrong stop
    // also upsets the steps after it.
    QWidget *city = form->control(u"?FAB:CIDADER"_qs);
    city->setFocus();
    ASSERT_TRUE(harness.waitFor([&] { return city->hasFocus(); }));
    for (const char *next : {"?FAB:ESTADOR", "?FAB:CEP_R", "?FAB:TELEFONES"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(harness.waitFor([&] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget()->objectName() == QString::fromLatin1(next);
        })) << next;
    }
}

// Unlike the group form, this one does not insist on a unique code: two identical "7/ACME" records
// are stored and the answer is 1.
TEST_F(ManufacturerFormTest, ARepeatedCodeOrNameIsStoredBesideTheOther)
{
    addManufacturer(7, QStringLiteral("ACME"));
    win::FormPanel *form = insert();
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?FAB:CODFABRICANTE"), QStringLiteral("7"));
    retype(form, QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("ACME"));
    pressOk(form);
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(manufacturers(), (QStringList{QStringLiteral("7/ACME"), QStringLiteral("7/ACME")}));
}

TEST_F(ManufacturerFormTest, CancellingAnUntouchedInsertAsksNothingAndWritesNothing)
{
    win::FormPanel *form = insert();
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formAnswered());
    EXPECT_EQ(formAnswer, 2);
    // The registration date that the form fills in by itself must not count as a change, or Cancel
    // would ask before closing.
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(manufacturers().isEmpty());
}

// A case of the copy test. Both lists follow the order of correspondenceFields.
struct CorrespondenceCase
{
    const char *name;
    QStringList typed;    // correspondence fields typed before the street is entered ("": none)
    QStringList expected; // ENDERECOC, BAIRROC, CIDADEC, ESTADOC, CEP_C stored
};

TEST_F(ManufacturerFormTest, EnteringTheCorrespondenceStreetFillsItsBlankFieldsFromTheCommercial)
{
    // Each field is judged by itself. In the second case the typed postal code survives while the
    // four blank fields are filled; in the third nothing typed is overwritten. Postal codes are
    // typed with a dot and stored as digits only.
    const CorrespondenceCase cases[] = {
        {"all blank",
         {"", "", "", "", ""},
         {"RUA DAS PALMEIRAS 10", "CENTRO", "PALMAS", "TO", "77000000"}},
        {"only the postal code",
         {"", "", "", "", "11222.333"},
         {"RUA DAS PALMEIRAS 10", "CENTRO", "PALMAS", "TO", "11222333"}},
        {"everything",
         {"CAIXA POSTAL 5", "NORTE", "ARAGUAINA", "PA", "77800.000"},
         {"CAIXA POSTAL 5", "NORTE", "ARAGUAINA", "PA", "77800000"}},
    };
    // The records of earlier rounds stay on file, so each round takes a new code, 1 to 3, and
    // reads its own record back by it.
    quint32 code = 0;
    for (const CorrespondenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        win::FormPanel *form = insert();
        ASSERT_TRUE(form);
        retype(form, QStringLiteral("?FAB:CODFABRICANTE"), QString::number(++code));
        retype(form, QStringLiteral("?FAB:ENDERECOR"), QStringLiteral("RUA DAS PALMEIRAS 10"));
        retype(form, QStringLiteral("?FAB:BAIRROR"), QStringLiteral("CENTRO"));
        retype(form, QStringLiteral("?FAB:CIDADER"), QStringLiteral("PALMAS"));
        chooseState(form, QStringLiteral("?FAB:ESTADOR"), QStringLiteral("TO"));
        retype(form, QStringLiteral("?FAB:CEP_R"), QStringLiteral("77000.000"));
        // The fields after the street first, so that only they are typed before the copy.
        for (int i = 4; i >= 1; --i) {
            const QString field = QStringLiteral("?FAB:") + correspondenceFields[i];
            if (c.typed[i].isEmpty())
                continue;
            if (i == 3)
                chooseState(form, field, c.typed[i]);
            else
                retype(form, field, c.typed[i]);
        }
        auto *street = form->control(QStringLiteral("?FAB:ENDERECOC"));
        // The page is brought up before the focus is set, and the wait makes sure the street has
        // really been entered before OK or further typing.
        form->sheet()->setCurrentIndex(1);
        street->setFocus();
        ASSERT_TRUE(harness.waitFor([&] { return street->hasFocus(); }));
        // In the first two cases nothing is typed here, so the stored street comes from the copy
        // alone.
        if (!c.typed[0].isEmpty())
            retype(form, QStringLiteral("?FAB:ENDERECOC"), c.typed[0]);
        pressOk(form);
        EXPECT_EQ(formAnswer, 1);
        EXPECT_EQ(manufacturerFields(code, correspondenceFields), c.expected)
            << manufacturers().join(u',').toStdString();
    }
}

TEST_F(ManufacturerFormTest, AViewShowsTheCopyButWritesNothing)
{
    addManufacturer(3, QStringLiteral("ACME"));
    // Request 6 opens the record for viewing. Moving into the street still fills the blank city on
    // the screen, with no key pressed.
    callForm(catalogue::CadastraFabricantes, 6, [] {
        FABRICAN.rec().CODFABRICANTE = 3;
        return FABRICAN.get(FABRICAN.rec().CHAVE_01);
    });
    win::FormPanel *form = activated(formPanel(manufacturerFormName));
    ASSERT_TRUE(form);
    form->sheet()->setCurrentIndex(1);
    form->control(QStringLiteral("?FAB:ENDERECOC"))->setFocus();
    harness.waitFor([&] { return text(form, QStringLiteral("?FAB:CIDADEC")) == u"CIDADE ACME"; });
    EXPECT_EQ(text(form, QStringLiteral("?FAB:CIDADEC")), QStringLiteral("CIDADE ACME"));
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formAnswered());
    // The stored city is still blank, so the copy stayed in the form and did not reach the file.
    EXPECT_EQ(manufacturerFields(3, {QStringLiteral("CIDADEC")}), QStringList{QString()});
}

TEST_F(ManufacturerFormTest, APostalCodeKeepsItsDigitsAndShowsThroughEitherPicture)
{
    win::FormPanel *form = insert();
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?FAB:CODFABRICANTE"), QStringLiteral("9"));
    retype(form, QStringLiteral("?FAB:CEP_R"), QStringLiteral("77000.000"));
    EXPECT_EQ(text(form, QStringLiteral("?FAB:CEP_R")), QStringLiteral("77000.000"));
    pressOk(form);
    const QStringList stored = manufacturerFields(9, {QStringLiteral("CEP_R")});
    // The file holds eight digits without punctuation. The same digits read 77000-000 through the
    // picture with the hyphen and 77000.000 in the form, including when the record is opened again
    // for a change.
    ASSERT_EQ(stored, QStringList{QStringLiteral("77000000")});
    EXPECT_EQ(rt::Picture::parse(u"@P#####-###P").format(stored.first()),
              QStringLiteral("77000-000"));
    form = change(9);
    ASSERT_TRUE(form);
    EXPECT_EQ(text(form, QStringLiteral("?FAB:CEP_R")), QStringLiteral("77000.000"));
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formAnswered());
}

TEST_F(ManufacturerFormTest, TheObservationKeepsItsLines)
{
    win::FormPanel *form = insert();
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?FAB:CODFABRICANTE"), QStringLiteral("5"));
    auto *notes = qobject_cast<QPlainTextEdit *>(form->control(QStringLiteral("?FAB:OBS")));
    ASSERT_TRUE(notes);
    form->sheet()->setCurrentIndex(2);
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("Entrega em 2 dias"));
    // Return becomes part of the text, stored as a carriage return and a line feed. The Tab that
    // follows the second line leaves no character behind, as the stored text ends at the 10.
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("Pedido minimo 10"));
    QTest::keyClick(notes, Qt::Key_Tab);
    pressOk(form);
    rt::Context reader;
    rt::ContextScope scope(reader);
    ASSERT_TRUE(FABRICAN.open());
    FABRICAN.setRecordOrder();
    // The insert above stored the only manufacturer, so the first record in record order is the
    // one to check.
    ASSERT_TRUE(FABRICAN.next());
    EXPECT_EQ(FABRICAN.rec().OBS.text(), QStringLiteral("Entrega em 2 dias\r\nPedido minimo 10"));
    FABRICAN.close();
}

// A form to try without the screen right, the name it is known by for rights and lookup, and one
// control to examine.
struct ScreenRightCase
{
    win::Procedure form;
    const char *procedure;
    const char *control; // a name typed
};

TEST_F(ManufacturerFormTest, WithoutTheScreenRightTheSheetIsDisabledAndOkWritesNothing)
{
    const ScreenRightCase cases[] = {
        {catalogue::CadastraGrupos, "CadastraGrupos", "?GRU:NOMEGRUPO"},
        {catalogue::CadastraFabricantes, "CadastraFabricantes", "?FAB:NOMEFABRICANTE"},
    };
    for (const ScreenRightCase &c : cases) {
        const QString procedure = QString::fromLatin1(c.procedure);
        SCOPED_TRACE(c.procedure);
        // The login is repeated for each form because the rights word is given for one procedure
        // name. It has to come before the form is called.
        loginWith(procedure, 0b01); // open, no "Tela"
        callForm(c.form, 1);
        win::FormPanel *form = formPanel(procedure);
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->sheet()->isEnabled());
        EXPECT_FALSE(form->control(QString::fromLatin1(c.control))->isEnabled());
        ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
        // A late close would also leave Cancel below nothing to press.
        EXPECT_TRUE(formPanel(procedure, 0)); // OK did nothing
        ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
        ASSERT_TRUE(formAnswered());
        // With OK without effect, Cancel is the way out, and the form reports 2.
        EXPECT_EQ(formAnswer, 2);
    }
    EXPECT_TRUE(manufacturers().isEmpty());
}

} // namespace
