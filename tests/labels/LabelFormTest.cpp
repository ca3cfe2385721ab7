/*
 * Drives the label definition form from the outside: a test opens it with callForm, works its
 * controls by key and mouse, closes it and then compares the stored records with the expected
 * text. The modes used are 1 for a new definition and 2 for a change to a named one. The fixture's
 * formAnswer is -1 while the form is open, then 1 when it ends with OK and 2 when the clerk gives
 * it up. Clicks, messages and the closing take effect through the event loop, so an expectation
 * about them comes after a wait. Beep hook, printer dialog, Enter setting and entry history are
 * shared beyond one form, so tests that alter them do it before the step that depends on them.
 */
#include "LabelsFixture.h"

#include "LayoutCheck.h"
#include "Typist.h"
#include "labels/UpdateDynaLbls.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/help/HelpTips.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "shell/ShellGlobals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>

namespace {

// The data files' bytes (the INI files aside, which keep window placements).
QByteArray dataFilesHash(const QString &folder)
{
    // The contents are hashed in name order, so unchanged files give the same digest however the
    // file system lists them. File names are not part of it.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QStringLiteral(".INI"), Qt::CaseInsensitive))
            continue;
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

// True only when both boxes show. isVisible also needs the window itself to be on screen, so the
// answer means something only for an open form, and both controls must exist.
bool paperSizeShown(win::FormPanel *form)
{
    return form->control(QStringLiteral("?DYN:PaperWidth"))->isVisible() &&
           form->control(QStringLiteral("?DYN:PaperHeight"))->isVisible();
}

} // namespace

using LabelFormTest = LabelsFixture;

// A new definition accepted untouched must store the very values it was primed with. definitions()
// gives one slash-joined text per record: name, type, paper, paper width and height, label width
// and height, top and left margins, printer, horizontal and vertical shift. An empty printer
// leaves two slashes together.
TEST_F(LabelFormTest, ANewDefinitionIsPrimedAndStoredAsShown)
{
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), u"Registo será incluido");
    EXPECT_EQ(textOf(QStringLiteral("?DYN:LabelName")), u"Nova Definição");
    EXPECT_EQ(textOf(QStringLiteral("?DYN:LabelType")), u"1");
    EXPECT_EQ(textOf(QStringLiteral("?DYN:PaperName")), u"1    8.5x11");
    // The paper's width is read here although its box is hidden, as the visibility check below
    // confirms for this paper.
    EXPECT_EQ(textOf(QStringLiteral("?DYN:PaperWidth")), u"3.600");
    EXPECT_EQ(textOf(QStringLiteral("?DYN:LabelWidth")), u"3.500");
    EXPECT_FALSE(paperSizeShown(form));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    // The click only starts the storing. The answer leaves -1 when the form has ended, and the
    // records are read after that.
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    EXPECT_EQ(formAnswer, 1);
    // The Letter preset applies only when a paper is picked: 3.6 stays.
    EXPECT_EQ(definitions(), QStringList{u"Nova Definição/1/1    8.5x11/3.600/11.000/3.500/"
                                         u"1.000/0.000/0.000//0.000/0.000"_qs});
}

TEST_F(LabelFormTest, APickedPaperBringsItsSizesAndOnlyTheUserDefinedOneShowsThem)
{
    // One step on the paper entry: the text to enter, the sizes expected afterwards, whether the
    // size boxes show, and whether the text is typed instead of picked from the list.
    struct PaperCase
    {
        const char *paper;
        const char *width, *height;
        bool shown, typed;
    };
    // In this order: each case starts from the one before.
    // Picked unless `typed`; in this order: each case starts from the one before.
    const PaperCase cases[] = {
        {"5   8.5x14", "8.500", "14.000", false, false},
        {"9   A4", "8.500", "12.000", false, false},
        {"256 Definido", "8.500", "11.000", true, false},
        {"7   Outro", "8.500", "11.000", true, true},  // no preset: nothing changes
        {"5   Oficio", "8.500", "11.000", true, true}, // typed, not picked: nothing changes
        {"1  8.5x11", "8.500", "11.000", false, false},
        {"256 Definido", "8.500", "11.000", true, false},
    };
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    // The typed rows prove something only because of the rows before them. Picking paper 5 first
    // gave a height of 14.000; typing "5   Oficio" after the user-defined paper must leave 11.000
    // and the size boxes showing. Reordering the rows would lose that contrast.
    for (const PaperCase &c : cases) {
        if (c.typed)
            retype(QStringLiteral("?DYN:PaperName"), QString::fromLatin1(c.paper));
        else
            pick(QStringLiteral("?DYN:PaperName"), QString::fromLatin1(c.paper));
        EXPECT_EQ(textOf(QStringLiteral("?DYN:PaperName")), QString::fromLatin1(c.paper));
        EXPECT_EQ(textOf(QStringLiteral("?DYN:PaperWidth")), QLatin1String(c.width)) << c.paper;
        EXPECT_EQ(textOf(QStringLiteral("?DYN:PaperHeight")), QLatin1String(c.height)) << c.paper;
        EXPECT_EQ(paperSizeShown(form), c.shown) << c.paper;
    }
    // The last row leaves the user-defined paper chosen, so the width box is showing and can be
    // typed into. 4.25 is stored as 4.250, beside the height of 11.000 that came with the pick.
    retype(QStringLiteral("?DYN:PaperWidth"), QStringLiteral("4.25"));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    // The sizes typed after the pick are kept at OK.
    EXPECT_EQ(definitions(), QStringList{u"Nova Definição/1/256 Definido/4.250/11.000/3.500/"
                                         u"1.000/0.000/0.000//0.000/0.000"_qs});
}

// The list of "Tipo do Papel:" opened by its arrow, Down, one Return: the paper is chosen
// and the form stays open on it (the Return is the list's alone); its items read as text
// on the list's own background.
TEST_F(LabelFormTest, TheReturnThatPicksInAnOpenListIsTheListsAlone)
{
    // Both Enter settings are tried, because a Return that escaped the list would act on the form
    // differently under each of them.
    for (const int enterIsTab : {0, 1}) {
        SCOPED_TRACE(enterIsTab ? "Enter as Tab" : "Enter as itself");
        shell::ShellGlobals::enterTab = enterIsTab;
        // The check further down demands that no answer has come, so an answer left from the first
        // pass must not be there when the second begins.
        formAnswer = -1;
        callForm(1);
        win::FormPanel *form = formPanel();
        ASSERT_TRUE(form);
        auto *box = qobject_cast<QComboBox *>(form->control(QStringLiteral("?DYN:PaperName")));
        ASSERT_TRUE(box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        QStyleOptionComboBox option;
        // initFrom copies only what every widget has, such as rectangle, state and palette. The
        // combo box's own fields are set by hand, or the style would work out the arrow for a box
        // that cannot be edited.
        option.initFrom(box);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxArrow, box);
        ASSERT_TRUE(h.click(box)); // the keyboard into the entry first, as the clerk's click
        // In an editable box only the arrow opens the list; a click elsewhere goes to the text.
        // The rectangle is in the box's own coordinates, as mouseClick expects.
        QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
        QWidget *popup = nullptr;
        // The condition also stores the popup it finds, so the pointer is set exactly when the
        // wait succeeds.
        ASSERT_TRUE(h.waitFor([&] { return (popup = QApplication::activePopupWidget()); }));
        // The popup is a container window; the list that draws the items is a view inside it.
        auto *view = popup->findChild<QAbstractItemView *>();
        ASSERT_TRUE(view);
        // Saves a picture of the open list only when the variable names a file. The checks do not
        // depend on it.
        if (const QByteArray shot = qgetenv("LABEL_SCREENSHOT"); !shot.isEmpty())
            popup->grab().save(QString::fromLocal8Bit(shot));
        // The items' text stands out from the background they are drawn on, whatever colour
        // the focused entry takes.
        const QPalette colours = view->palette();
        EXPECT_EQ(colours.color(QPalette::Base), QApplication::palette(view).color(QPalette::Base));
        EXPECT_NE(colours.color(QPalette::Text), colours.color(QPalette::Base));
        // Taken before the Down key, so that the comparison at the end proves that the Return
        // chose another paper.
        const QString before = box->currentText();
        // The keys go to the popup's window, not to a chosen widget, so Qt routes them to whatever
        // should receive them. A Return handed straight to the list could not show whether the
        // form gets it too.
        QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
        QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(h.waitFor([&] { return !QApplication::activePopupWidget(); }));
        ASSERT_TRUE(h.delivered());
        // An absence has to be given time: pending events are delivered first, then this waits a
        // while for an answer that must not come.
        EXPECT_FALSE(h.waitFor([&] { return formAnswer != -1; }, 500))
            << "the Return also stored the form";
        EXPECT_TRUE(box->isVisible());
        EXPECT_NE(box->currentText(), before);
        EXPECT_TRUE(definitions().isEmpty());
        // The form is still open at this point by design, so it is closed before the next pass
        // opens its own.
        ASSERT_TRUE(h.closeAll());
    }
    // The setting is static and outlives the test, so it is put back for whatever runs next.
    shell::ShellGlobals::enterTab = 0;
}

// A value typed outside a spin box's range, or no number, is refused when the box is left:
// a beep, the box's value shown again, the keyboard kept there.
TEST_F(LabelFormTest, TheSpinBoxesKeepTheirRangeAndStepAndTheTypeIsARadioGroup)
{
    // For each box: a text that must be refused, the range and step it must have, and an
    // acceptable value typed afterwards.
    struct SpinCase
    {
        const char *control, *bad;
        double low, high, step;
        const char *good;
    };
    // Each bad text breaks the rule in its own way: 20 is above 16, 3 is above 2.5, -3.5 is below
    // -3, and "x" is no number.
    const SpinCase cases[] = {
        {"?DYN:PaperWidth", "20", 0.25, 16, 0.25, "8.5"},
        {"?DYN:LabelWidth", "20", 0.25, 16, 0.001, "2.5"},
        {"?DYN:LeftMargin", "3", 0, 2.5, 0.001, "0.25"},
        {"?DYN:XPrintAdj", "-3.5", -3, 3, 0.01, "-0.1"},
        {"?DYN:LabelHeight", "x", 0.25, 16, 0.001, "1"},
    };
    int beeps = 0;
    // The hook holds a reference to the local counter, so it must be taken out before this
    // function returns.
    win::setRefusalBeepHook([&beeps] { ++beeps; });
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    form->window()->activateWindow(); // Tab leaves a box of the active window only
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    for (const SpinCase &c : cases) {
        SCOPED_TRACE(c.control);
        const QString control = QString::fromLatin1(c.control);
        auto *spin = qobject_cast<QDoubleSpinBox *>(form->control(control));
        ASSERT_TRUE(spin);
        EXPECT_DOUBLE_EQ(spin->minimum(), c.low);
        EXPECT_DOUBLE_EQ(spin->maximum(), c.high);
        EXPECT_DOUBLE_EQ(spin->singleStep(), c.step);
        // The primed paper is not the user-defined one, so the paper width gets its range and step
        // checked but nothing typed. That is why 3.600, and not 8.5, is in the record at the end.
        if (!spin->isVisible())
            continue; // the paper's size shows for the user-defined paper only
        const QString before = textOf(control);
        // Beeps add up over the rows, so each refusal is measured against the count before it.
        const int beepsBefore = beeps;
        // The bad text must still stand in the box after this call. Typing alone refuses nothing;
        // the Tab below tries to leave the box and sets off the check.
        retype(control, QString::fromLatin1(c.bad), false);
        EXPECT_EQ(textOf(control), QString::fromLatin1(c.bad)); // every key went in
        QTest::keyClick(spin->findChild<QLineEdit *>(), Qt::Key_Tab);
        ASSERT_TRUE(h.waitFor([&] { return beeps == beepsBefore + 1; }));
        EXPECT_EQ(textOf(control), before);
        // The focus must not have moved on, or the clerk's next keys would land in another
        // control.
        EXPECT_TRUE(spin->hasFocus());
        if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
            form->window()->grab().save(dir + QStringLiteral("/label-spin-keeps-value.png"));
        // A good value after the refusal shows that the box still accepts input, and the stored
        // record then confirms it.
        retype(control, QString::fromLatin1(c.good));
    }
    // Taken out as soon as the refusals are done, since the counter it refers to is local to this
    // test.
    win::setRefusalBeepHook({});
    // A step up from the keyboard is taken like a typed value.
    auto *top = qobject_cast<QDoubleSpinBox *>(form->control(QStringLiteral("?DYN:TopMargin")));
    ASSERT_TRUE(top);
    // The margin was primed at 0.000 and its step is 0.001, so one Up key gives 0.001.
    top->setFocus();
    QTest::keyClick(top, Qt::Key_Up);
    EXPECT_EQ(textOf(QStringLiteral("?DYN:TopMargin")), u"0.001");
    for (const char *radio : {"?DYN:LabelType:Radio1", "?DYN:LabelType:Radio2"})
        EXPECT_TRUE(form->findChild<QRadioButton *>(QString::fromLatin1(radio))) << radio;
    // The radio group is set and read as a number, so choosing the second button stores type 2.
    retype(QStringLiteral("?DYN:LabelType"), QStringLiteral("2"));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    // Traced from the rows: label width 2.5, label height 1, top margin 0.001 from the Up key,
    // left margin 0.25 and horizontal shift -0.1, each written with three decimals.
    EXPECT_EQ(definitions(), QStringList{u"Nova Definição/2/1    8.5x11/3.600/11.000/2.500/"
                                         u"1.000/0.001/0.250//-0.100/0.000"_qs});
}

// OK without a change counts as a completed change for the caller, yet must leave the data files
// as they were, byte for byte.
TEST_F(LabelFormTest, OkOnAnUnchangedChangeWritesNothingAndAnswersOne)
{
    addDefinition(QStringLiteral("ZEBRA"), 2, QStringLiteral("9   A4"));
    // Hashed after the record is added and before the form opens, so that only the form's own
    // writing could alter it.
    const QByteArray before = dataFilesHash(folder());
    callForm(2, QStringLiteral("ZEBRA"));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), u"Registro será alterado");
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(dataFilesHash(folder()), before);
}

// Giving up a changed form is a question, not an act: No returns to the form with the typed name
// intact, Yes ends it with answer 2 and stores nothing.
TEST_F(LabelFormTest, ClosingAChangedFormAsksAndNoKeepsTheTypedValues)
{
    callForm(1);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?DYN:LabelName"), QStringLiteral("PRATELEIRA"));
    ASSERT_TRUE(h.click(QStringLiteral("?Cancel")));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowTitle().contains(u"Alteração Cancelada"))
        << qPrintable(box->windowTitle());
    ASSERT_TRUE(h.press(box, win::Button::No));
    // The form comes back only after the message has gone, so its controls are read after this
    // wait.
    ASSERT_TRUE(h.waitFor([&] { return formAfterMessage(); }));
    EXPECT_EQ(textOf(QStringLiteral("?DYN:LabelName")), u"PRATELEIRA");
    // The typed name is still unsaved, so the second Cancel must ask again.
    ASSERT_TRUE(h.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(h.answer(win::Button::Yes));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    EXPECT_EQ(formAnswer, 2);
    EXPECT_TRUE(definitions().isEmpty());
}

// Two stations change the same record. The first OK is refused and the form reloads the other
// station's values; Ctrl and apostrophe then restores in each control what this clerk had typed,
// and a second OK stores it.
TEST_F(LabelFormTest, ARefusedChangeShowsTheOtherVersionAndDittoBringsBackEachTypedValue)
{
    addDefinition(QStringLiteral("ZEBRA"), 1, QStringLiteral("1    8.5x11"),
                  QStringLiteral("LPT1"));
    callForm(2, QStringLiteral("ZEBRA"));
    ASSERT_TRUE(formPanel());
    // Must come after the form has opened on the record: the form then holds the old values and
    // its OK meets a record changed since.
    changeElsewhere(QStringLiteral("ZEBRA"), [](data::DynaLblsRecord &r) {
        r.LABELWIDTH = 4;
        r.PRINTERNAME = "OUTRA";
    });
    // Label width and printer are changed by both stations, the other four only here, so the
    // restoring is tried on fields with a conflict and on fields without one.
    const std::pair<const char *, const char *> typed[] = {
        {"?DYN:LabelName", "ZEBRA NOVA"}, {"?DYN:LabelType", "2"},
        {"?DYN:LabelWidth", "2.000"},     {"?DYN:TopMargin", "0.750"},
        {"?DYN:PrinterName", "MINHA"},    {"?DYN:YPrintAdj", "-0.250"},
    };
    for (const auto &[control, text] : typed)
        retype(QString::fromLatin1(control), QString::fromLatin1(text));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowTitle().contains(u"Registro Não Foi Atualizado"))
        << qPrintable(box->windowTitle());
    ASSERT_TRUE(h.press(box, win::Button::Ok));
    // The form shows the other station's version once the message has been answered.
    h.waitFor([&] {
        return !formPanel(0) || (textOf(QStringLiteral("?DYN:LabelName")) == u"ZEBRA" &&
                                 textOf(QStringLiteral("?DYN:LabelWidth")) == u"4.000" &&
                                 textOf(QStringLiteral("?DYN:PrinterName")) == u"OUTRA");
    });
    // Still -1: the refusal must keep the form open instead of ending it.
    EXPECT_EQ(formAnswer, -1);
    ASSERT_TRUE(formPanel());
    EXPECT_EQ(textOf(QStringLiteral("?DYN:LabelName")), u"ZEBRA");
    EXPECT_EQ(textOf(QStringLiteral("?DYN:LabelWidth")), u"4.000");
    EXPECT_EQ(textOf(QStringLiteral("?DYN:PrinterName")), u"OUTRA");

    for (const auto &[control, text] : typed) {
        QWidget *w = formPanel()->control(QString::fromLatin1(control));
        ASSERT_TRUE(w) << control;
        w->setFocus();
        // The focus may settle on an inner widget instead of the control itself, as with a group
        // of radio buttons, so the key goes to the widget that really holds it.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(focus, Qt::Key_Apostrophe, Qt::ControlModifier);
        EXPECT_EQ(textOf(QString::fromLatin1(control)), QLatin1String(text)) << control;
    }
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    EXPECT_EQ(formAnswer, 1);
    // The six restored values win, with 2.000 replacing the other station's 4.000 and MINHA
    // replacing OUTRA. The fields nobody typed, such as the left margin of 0.188, keep the
    // record's own values.
    EXPECT_EQ(definitions(), QStringList{u"ZEBRA NOVA/2/1    8.5x11/8.500/11.000/2.000/1.000/"
                                         u"0.750/0.188/MINHA/-0.050/-0.250"_qs});
}

// The button opens the dialog on receiving the focus, so it matters how the focus arrives: by the
// clerk's move it asks, by a return from a closed menu it does not. The fixture counts the dialogs
// in printerDialogs and answers them with printerChosen.
TEST_F(LabelFormTest, ThePrinterButtonAsksWhenItTakesTheFocusAndCutsTheNameToThirty)
{
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    QWidget *button = form->findChild<QWidget *>(QStringLiteral("?SelectPrinter"));
    ASSERT_TRUE(button);
    form->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([&] { return printerDialogs == 1; }));
    // The dialog is counted before its answer reaches the entry, so the text is waited for
    // separately. If it never arrives, the next line reports both values.
    h.waitFor([&] { return textOf(QStringLiteral("?DYN:PrinterName")) == printerChosen.left(30); });
    EXPECT_EQ(textOf(QStringLiteral("?DYN:PrinterName")), printerChosen.left(30));
    // A menu popped up over the button and closed by Esc: the keyboard comes back to the
    // button, which the clerk did not move to; the dialog is not asked again.
    ASSERT_TRUE(h.waitFor([&] { return button->hasFocus(); }));
    QMenu menu;
    menu.addAction(QStringLiteral("&Copiar"));
    menu.popup(button->mapToGlobal(QPoint(0, button->height())));
    // Esc must find the menu already open; sent sooner, it could reach something else.
    ASSERT_TRUE(h.waitFor([&] { return QApplication::activePopupWidget() == &menu; }));
    QTest::keyClick(&menu, Qt::Key_Escape);
    ASSERT_TRUE(h.waitFor([&] { return !menu.isVisible() && button->hasFocus(); }));
    // Lets events still under way arrive first, so that a second dialog asked for late would be
    // counted.
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(printerDialogs, 1);
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    ASSERT_EQ(definitions().size(), 1);
    // The slashes on both sides make this an exact match of the field: a name longer than thirty
    // characters would not be followed by a slash there.
    EXPECT_TRUE(definitions().front().contains(u'/' + printerChosen.left(30) + u'/'));
}

// The real dialog: awaited while the form waits, asked once per focus, and a cancel
// keeps the printer typed.
TEST_F(LabelFormTest, ThePrinterDialogIsAwaitedWhileTheFormWaits)
{
    // With no function set, the form opens its own QPrintDialog, which is found below by its
    // object name.
    labels::setPrinterDialog({});
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    const QString typed = textOf(QStringLiteral("?DYN:PrinterName"));
    QWidget *button = form->findChild<QWidget *>(QStringLiteral("?SelectPrinter"));
    ASSERT_TRUE(button);
    form->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    QTest::mouseClick(button, Qt::LeftButton);
    auto *dialog = h.find<QPrintDialog>(QStringLiteral("PrinterDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Escolha uma Impressora..."));
    // The form is disabled while the dialog is open, so no key or click can change it before the
    // printer is known. It must be enabled again once the dialog closes.
    EXPECT_FALSE(form->isEnabled());
    dialog->reject();
    ASSERT_TRUE(h.waitFor([&] { return form->isEnabled(); }));
    // Closing the dialog can hand the focus back to the button, the very event that opens it, so a
    // second dialog is looked for during a short wait.
    EXPECT_FALSE(h.find(QStringLiteral("PrinterDialog"), 300)); // not asked again
    EXPECT_EQ(textOf(QStringLiteral("?DYN:PrinterName")), typed);
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
}

// Tab from the printer's entry goes to its "...", which asks for the printer as it takes
// the focus; the next Tab goes on to the shifts, where the keys typed land. A printer
// chosen replaces the one typed, a dialog given up keeps it.
TEST_F(LabelFormTest, TabFromThePrinterAsksForItAndThenGoesOnToTheShifts)
{
    // What the dialog returns, empty when it is given up, and the printer name that must then be
    // stored.
    struct PrinterCase
    {
        QString chosen;
        QString stored;
    };
    // The first row copies the fixture's printer name here, before the loop starts to overwrite
    // it.
    const PrinterCase cases[] = {{printerChosen, printerChosen.left(30)},
                                 {QString(), QStringLiteral("ZEBRA")}};
    // The fixture's count runs on through both passes, so the expected total is carried along with
    // it.
    int asked = 0;
    for (const PrinterCase &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        printerChosen = c.chosen;
        callForm(1);
        win::FormPanel *form = formPanel();
        ASSERT_TRUE(form);
        form->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
        QWidget *printer = form->control(QStringLiteral("?DYN:PrinterName"));
        QTest::mouseClick(printer, Qt::LeftButton);
        ASSERT_TRUE(h.waitFor([&] { return printer->hasFocus(); }));
        // The keys are typed into the form, not into a named control, so the Tab order itself
        // decides where each one lands.
        typist::type(form, QStringLiteral("ZEBRA\t"), typist::normalPace);
        ASSERT_TRUE(h.waitFor([&] { return printerDialogs == asked + 1; }));
        ++asked;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), u"?SelectPrinter");
        // The first Tab leaves the button for the horizontal shift. Then 0.25 and -0.5 go into the
        // two shifts, stored as 0.250 and -0.500; a wrong Tab order would put them in other
        // fields.
        typist::type(form, QStringLiteral("\t0.25\t-0.5\t"), typist::normalPace);
        ASSERT_TRUE(h.click(QStringLiteral("?OK")));
        ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
        EXPECT_EQ(formAnswer, 1);
        // Records of both passes pile up, so the expected one is looked for among them instead of
        // being compared with the whole list.
        EXPECT_TRUE(definitions().contains(u"Nova Definição/1/1    8.5x11/3.600/11.000/3.500/"
                                           u"1.000/0.000/0.000/"_qs +
                                           c.stored + u"/0.250/-0.500"_qs))
            << definitions().join(u' ').toStdString();
        EXPECT_EQ(printerDialogs, asked); // asked once, not again on the way out
    }
}

// A right click on a control opens its help tip, and the tip must carry the kind and name of that
// control, since these are what its text is asked for by.
TEST_F(LabelFormTest, EachControlAsksForItsTipUnderItsOwnKindAndName)
{
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    // The type appears both as a group and as its two buttons: the group asks as OPTION, each
    // button as RADIO under its own name.
    const std::pair<const char *, const char *> controls[] = {
        {"?DYN:LabelName", "ENTRY"},
        {"?DYN:PrinterName", "ENTRY"},
        {"?DYN:LabelType", "OPTION"},
        {"?DYN:LabelType:Radio1", "RADIO"},
        {"?DYN:LabelType:Radio2", "RADIO"},
        {"?DYN:PaperName", "COMBO"},
        {"?DYN:LabelWidth", "SPIN"},
        {"?DYN:YPrintAdj", "SPIN"},
        {"?SelectPrinter", "BUTTON"},
        {"?OK", "BUTTON"},
        {"?Cancel", "BUTTON"},
        {"?Help", "BUTTON"},
    };
    for (const auto &[name, kind] : controls) {
        auto *control = form->window()->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(control) << name;
        QTest::mouseClick(control, Qt::RightButton);
        QWidget *tip = help::HelpTips::openTip();
        ASSERT_TRUE(tip) << name;
        EXPECT_EQ(tip->property("controlKind").toString(), QLatin1String(kind)) << name;
        EXPECT_EQ(tip->property("controlName").toString(), QLatin1String(name)) << name;
        // Closed at once, so that the tip found in the next round belongs to the next control.
        tip->close();
    }
    // The right button on "..." did not open the printer dialog.
    EXPECT_EQ(printerDialogs, 0);
}

// Stored with OK, each entry's value joins the six latest; a value typed over before OK
// is not kept.
TEST_F(LabelFormTest, TheNamePaperAndPrinterEntriesRememberTheirLastSixValues)
{
    // The history is kept in a file of this test's own folder, apart from values remembered
    // elsewhere.
    autoentry::AutoEntry::initialise(pathOf(QStringLiteral("AutoEntry.dat")));
    const char *entries[] = {"?DYN:LabelName", "?DYN:PaperName", "?DYN:PrinterName"};
    // Seven values go in where six are kept, so VALOR 1 has already dropped out before the form
    // opens.
    for (const char *entry : entries)
        for (int n = 1; n <= 7; ++n) // stored by earlier forms
            autoentry::AutoEntry::remember(QStringLiteral("UpdateDynaLbls"),
                                           QString::fromLatin1(entry),
                                           QStringLiteral("VALOR %1").arg(n));
    callForm(1);
    ASSERT_TRUE(formPanel());
    // RASCUNHO is typed over by VALOR 8 in the same entry before OK, so only VALOR 8 may reach the
    // history.
    for (const char *entry : entries)
        for (const char *typed : {"RASCUNHO", "VALOR 8"})
            retype(QString::fromLatin1(entry), QString::fromLatin1(typed));
    // Changed only so that a spin box has a new value at OK; its history is expected to stay
    // empty.
    retype(QStringLiteral("?DYN:LabelWidth"), QStringLiteral("2.5"));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    EXPECT_EQ(formAnswer, 1);
    // Newest first: VALOR 8 joins 7 to 2 and pushes out VALOR 2, which leaves 8 down to 3.
    const QStringList latest{u"VALOR 8"_qs, u"VALOR 7"_qs, u"VALOR 6"_qs,
                             u"VALOR 5"_qs, u"VALOR 4"_qs, u"VALOR 3"_qs};
    for (const char *entry : entries)
        EXPECT_EQ(autoentry::AutoEntry::values(QStringLiteral("UpdateDynaLbls"),
                                               QString::fromLatin1(entry)),
                  latest)
            << entry;
    EXPECT_TRUE(autoentry::AutoEntry::values(QStringLiteral("UpdateDynaLbls"),
                                             QStringLiteral("?DYN:LabelWidth"))
                    .isEmpty());
    autoentry::AutoEntry::initialise(QString());
}

// Spin boxes offer no remembered values: with values left in a shared history by
// earlier runs, sizes typed at a typist's pace are stored exactly as typed.
TEST_F(LabelFormTest, SpinBoxesKeepTheSizesTypedAndOfferNoRememberedValues)
{
    autoentry::AutoEntry::initialise(pathOf(QStringLiteral("AutoEntry.dat")));
    // qt_spinbox_lineedit is the name Qt gives the line edit inside every spin box. Values kept
    // under it would be offered in all of them alike, and 2.000 could then complete a typed 2.
    for (const char *earlier : {"2.000", "0.000", "2.5"})
        autoentry::AutoEntry::remember(QStringLiteral("UpdateDynaLbls"),
                                       QStringLiteral("qt_spinbox_lineedit"),
                                       QString::fromLatin1(earlier));
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    auto *width = qobject_cast<QDoubleSpinBox *>(form->control(QStringLiteral("?DYN:LabelWidth")));
    ASSERT_TRUE(width);
    for (QDoubleSpinBox *spin : form->findChildren<QDoubleSpinBox *>())
        EXPECT_EQ(spin->findChild<QLineEdit *>()->completer(), nullptr)
            << spin->objectName().toStdString();
    width->setFocus();
    ASSERT_TRUE(h.waitFor([&] { return width->hasFocus(); }));
    // Selects the whole text so that the typing replaces the primed 3.500 instead of being added
    // to it.
    QTest::keyClick(width->window()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    // The Tab after 2.625 goes on to the label height, so 0.5 is stored there as 0.500.
    typist::type(form, QStringLiteral("2.625\t0.5\t"), typist::normalPace);
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formAnswer != -1; }));
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(definitions(), QStringList{u"Nova Definição/1/1    8.5x11/3.600/11.000/2.625/"
                                         u"0.500/0.000/0.000//0.000/0.000"_qs});
    autoentry::AutoEntry::initialise(QString());
}

// The shifts sit in their titled frame, the printer's "..." on the printer's line.
TEST_F(LabelFormTest, TheShiftsHaveTheirFrameAndThePrinterButtonSitsBesideItsEntry)
{
    callForm(1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    QGroupBox *group = nullptr;
    // The frame is recognised by its title, so a change to that wording makes the search fail.
    for (QGroupBox *box : form->findChildren<QGroupBox *>())
        if (box->title() == u"Distância dos campos")
            group = box;
    ASSERT_TRUE(group);
    QWidget *printer = form->control(QStringLiteral("?DYN:PrinterName"));
    QWidget *button = form->findChild<QWidget *>(QStringLiteral("?SelectPrinter"));
    ASSERT_TRUE(button);
    // Laid out once the window has shown its late additions.
    h.waitFor([&] { return layoutcheck::beside(printer, button).isEmpty(); });
    // Each check gives a text saying what is wrong, and an empty one when the layout is right.
    struct LayoutCase
    {
        const char *what;
        QString fault;
    };
    // The faults are worked out while this table is built, so it must come after the wait for the
    // final layout.
    const LayoutCase cases[] = {
        {"horizontal in the frame",
         layoutcheck::inside(form->control(QStringLiteral("?DYN:XPrintAdj")), group)},
        {"vertical in the frame",
         layoutcheck::inside(form->control(QStringLiteral("?DYN:YPrintAdj")), group)},
        {"horizontal labelled",
         layoutcheck::labelled(form->control(QStringLiteral("?DYN:XPrintAdj")))},
        {"printer outside the frame",
         group->isAncestorOf(printer) ? QStringLiteral("the printer is in the frame") : QString()},
        {"button beside the printer", layoutcheck::beside(printer, button)},
        {"printer labelled", layoutcheck::labelled(printer)},
        {"printer's box around it", layoutcheck::boxAround(printer)},
    };
    for (const LayoutCase &c : cases)
        EXPECT_TRUE(c.fault.isEmpty()) << c.what << ": " << c.fault.toStdString();
}
