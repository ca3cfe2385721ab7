/*
 * Tests the company profile form through the browse that calls it: insert, change, delete, and the
 * limit of one record. Most tests store a record with addProfile(), press the browse's buttons,
 * and then compare the stored row with what profileText() reads back on a separate context.
 * changeElsewhere() plays a second station that alters the record behind the open windows. The
 * maker's company and phone are expected in the rows the form writes, so makerTail() ends those
 * comparisons.
 */
#include "ProfileFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/profile/AvisaLimitaRegistros.h"
#include "shell/profile/CadastraUsuarios.h"
#include "shell/profile/MakerContact.h"

#include "data/files/FILIAIS.h"
#include "data/files/USUARIO.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using ProfileFormTest = ProfileFixture;

// A stored row ends with the author company and fax (the options before them read
// "entertab zebras preview twocopies").
QString makerTail()
{
    // The maker's phone is what the record's AUTORFAX column is expected to hold, which profiles()
    // prints last.
    return u"/"_qs + shell::MakerContact::company + u"/"_qs + shell::MakerContact::phone;
}

// Button 1 stands for a stored 1 and button 2 for a stored 0. ENTERTAB with button 2 looks for
// "?USU:ENTERTAB:Radio2", and the result is null if the form has no such button.
QRadioButton *radio(win::FormPanel *form, const char *field, int button)
{
    return form->findChild<QRadioButton *>(u"?USU:"_qs + QString::fromLatin1(field) + u":Radio"_qs +
                                           QString::number(button));
}

} // namespace

TEST_F(ProfileFormTest, TheProfileIsCreatedChangedDeletedAndCreatedAgain)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->model().rowCount(), 0);
    EXPECT_EQ(browse->window()->windowTitle(), u"Pesquisa Usuários"_qs);

    ASSERT_TRUE(h.click(u"?Insert"_qs));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), u"Registo será incluido"_qs);
    // Primed: striped reports and the order preview on "Sim", Enter as Tab on "Não".
    EXPECT_TRUE(radio(form, "ENTERTAB", 2)->isChecked());
    EXPECT_TRUE(radio(form, "EMITE_ZEBRAS", 1)->isChecked());
    EXPECT_TRUE(radio(form, "PREVISAOORCAMENTO", 1)->isChecked());
    EXPECT_EQ(textOf(u"?USU:AUTOREMPRESA"_qs), shell::MakerContact::company);
    EXPECT_EQ(textOf(u"?LOC:AutorCNPJ"_qs), u"12.345.678/0001-95"_qs);
    EXPECT_EQ(textOf(u"?LOC:AutorInscrMun"_qs), u"10.203.040"_qs);
    retype(u"?USU:USUARIOEMPRESA"_qs, u"Industria de Trevos Ltda"_qs);
    retype(u"?USU:USUARIOCEP"_qs, u"84010120"_qs);
    EXPECT_EQ(textOf(u"?USU:USUARIOCEP"_qs), u"84010-120"_qs);
    retype(u"?USU:USUARIOEMPRRESU"_qs, u"TREVOS"_qs);
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(formClosed());
    // The eight-character CEP keeps its digits; the copies option is primed too.
    EXPECT_EQ(profileText(),
              QString(u"Industria de Trevos Ltda/TREVOS/84010120/0 1 1 1"_qs + makerTail())
                  .toStdString());
    // The row appears in the browse some time after the form has ended, so the count is waited
    // for.
    ASSERT_TRUE(h.waitFor([&] { return browse->model().rowCount() == 1; }));
    EXPECT_EQ(browse->model().textAt(0, 0).trimmed(), u"TREVOS"_qs);

    ASSERT_TRUE(h.click(u"?Change"_qs));
    // Fetched again, because the earlier pointer belongs to the form that has closed.
    form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), u"Registro será alterado"_qs);
    // The option buttons are on the third page, which is brought to the front before they are
    // clicked.
    form->sheet()->setCurrentIndex(2);
    ASSERT_TRUE(h.click(radio(form, "ENTERTAB", 1)));
    ASSERT_TRUE(h.click(radio(form, "EMITE_ZEBRAS", 2)));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(formClosed());
    // The two clicks swap the first two options, so "0 1 1 1" becomes "1 0 1 1"; the other two
    // stay.
    EXPECT_EQ(profileText(),
              QString(u"Industria de Trevos Ltda/TREVOS/84010120/1 0 1 1"_qs + makerTail())
                  .toStdString());
    EXPECT_EQ(shell::ShellGlobals::enterTab, 0); // taken at the next start only

    ASSERT_TRUE(h.click(u"?Delete"_qs));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return browse->model().rowCount() == 0; }));
    EXPECT_TRUE(profiles().isEmpty());

    // With the only record deleted an insert opens the form again, not the notice. The company and
    // CEP are left empty this time, so their places in the row are empty as well.
    ASSERT_TRUE(h.click(u"?Insert"_qs));
    ASSERT_TRUE(formPanel());
    retype(u"?USU:USUARIOEMPRRESU"_qs, u"NOVA"_qs);
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(formClosed());
    EXPECT_EQ(profileText(), QString(u"/NOVA//0 1 1 1"_qs + makerTail()).toStdString());
}

TEST_F(ProfileFormTest, ASecondInsertShowsTheNoticeAndOpensNoForm)
{
    addProfile([](data::UsuarioRecord &u) { u.USUARIOEMPRRESU = "TREVOS"; });
    // Enter presses the notice's button whether Enter acts as Tab or not.
    for (const uint8_t enterTab : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(enterTab));
        shell::ShellGlobals::enterTab = enterTab;
        win::BrowsePanel *browse = openBrowse();
        ASSERT_TRUE(browse);
        ASSERT_TRUE(h.click(u"?Insert"_qs));
        QWidget *notice = h.find(u"AvisaLimitaRegistros"_qs);
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->windowTitle().isEmpty());
        auto *text = notice->findChild<QLabel *>(u"?String1"_qs);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), u"Você só pode incluir um cadastro"_qs);
        auto *yes = notice->findChild<QPushButton *>(u"?OK"_qs);
        ASSERT_TRUE(yes);
        EXPECT_EQ(yes->text(), u"&Sim"_qs);
        EXPECT_EQ(yes->toolTip(), u"Confirma a ação"_qs);
        EXPECT_FALSE(formPanel(0));
        {
            // Whether a file is open is asked per context, so the browse's own context has to be
            // current for this check.
            rt::ContextScope scope(*browseContext);
            EXPECT_FALSE(data::FILIAIS.isOpen()); // the form opened none of its files
        }
        // The key goes to whatever has the focus, as it would for a user; the button itself is
        // only the fallback when nothing has it.
        h.waitFor([&] { return QApplication::focusWidget() == yes; });
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : yes,
                        Qt::Key_Return);
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"AvisaLimitaRegistros"_qs, 0); }));
        // Waits a little for a form that must not come, where the check before the key only looked
        // at that moment.
        EXPECT_FALSE(formPanel(300));
        EXPECT_EQ(profiles().size(), 1);
        ASSERT_TRUE(h.click(u"?Close"_qs));
        // The browse's coroutine must have ended before the next round starts another one and sets
        // the answer back to -1.
        ASSERT_TRUE(h.waitFor([&] { return browseAnswer != -1; }));
    }
}

TEST_F(ProfileFormTest, OkWithoutAChangeWritesNothing)
{
    addProfile([](data::UsuarioRecord &u) {
        u.USUARIOEMPRRESU = "TREVOS";
        // Fills in the maker's data beforehand. Without it the form would have something to write
        // on OK even though the user changed nothing, as the next test shows.
        shell::writeMakerContact();
    });
    ASSERT_TRUE(openBrowse());
    ASSERT_TRUE(h.click(u"?Change"_qs));
    ASSERT_TRUE(formPanel());
    // Another station changes the record meanwhile: a write would overwrite it or
    // meet the conflict; OK without a change meets neither.
    changeElsewhere([](data::UsuarioRecord &u) { u.USUARIOCIDADE = "LONDRINA"; });
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(formClosed());
    // No message within 200 ms means that no conflict was reported; the city read below shows that
    // the other station's change was kept.
    EXPECT_EQ(h.messageBox(200), nullptr);
    rt::Context reader;
    rt::ContextScope scope(reader);
    ASSERT_TRUE(data::USUARIO.open());
    data::USUARIO.setRecordOrder();
    ASSERT_TRUE(data::USUARIO.next());
    EXPECT_EQ(data::USUARIO.rec().USUARIOCIDADE.clipped(), u"LONDRINA"_qs);
    data::USUARIO.close();
}

TEST_F(ProfileFormTest, EveryWrittenRecordCarriesTheMakersData)
{
    // A record stored with other author data: the first OK writes the maker's, even
    // without a change of the user's own fields.
    addProfile([](data::UsuarioRecord &u) {
        u.USUARIOEMPRRESU = "TREVOS";
        u.AUTOREMPRESA = "OUTRA EMPRESA";
        u.AUTORFAX = "0000";
        u.EMITE_ZEBRAS = 1;
    });
    ASSERT_TRUE(openBrowse());
    ASSERT_TRUE(h.click(u"?Change"_qs));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    // The form shows the maker's company as soon as it opens, although the record still holds the
    // other one.
    EXPECT_EQ(textOf(u"?USU:AUTOREMPRESA"_qs), shell::MakerContact::company);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(form->control(u"?USU:AUTOREMPRESA"_qs))->isReadOnly());
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(formClosed());
    // Only the author columns change. The options stay "0 1 0 0" as stored, since the values
    // primed for an insert aren't applied to an existing record.
    EXPECT_EQ(profileText(), QString(u"/TREVOS//0 1 0 0"_qs + makerTail()).toStdString());
}

TEST_F(ProfileFormTest, TheHistoryButtonBringsBackAnOptionOfTheLastSubmittedRecord)
{
    addProfile([](data::UsuarioRecord &u) { u.USUARIOEMPRRESU = "TREVOS"; });
    ASSERT_TRUE(openBrowse());
    ASSERT_TRUE(h.click(u"?Change"_qs));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    form->sheet()->setCurrentIndex(2);
    // This OK submits a record with ENTERTAB at 1, which is what the history has to remember.
    ASSERT_TRUE(h.click(radio(form, "ENTERTAB", 1)));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(formClosed());

    // Sets the stored value back to 0, so that a checked button 1 at the end can come only from
    // the history and not from the file.
    changeElsewhere([](data::UsuarioRecord &u) { u.ENTERTAB = 0; });
    ASSERT_TRUE(h.click(u"?Change"_qs));
    form = formPanel();
    ASSERT_TRUE(form);
    form->sheet()->setCurrentIndex(2);
    QRadioButton *no = radio(form, "ENTERTAB", 2);
    ASSERT_TRUE(h.waitFor([&] { return no->isChecked(); }));
    // The focus tells the history button which field to bring back, so it is set before the event
    // is posted.
    no->setFocus();
    win::Window::postTo(*browseContext, 2011); // the toolbar's history button
    EXPECT_TRUE(h.waitFor([&] { return radio(form, "ENTERTAB", 1)->isChecked(); }));
}
