/*
 * Sets up empty USUARIO and FILIAIS files in a test folder and drives the profile browse and form
 * as a user would. The record helpers work on contexts of their own, so they act like another
 * station beside the open windows. openBrowse() runs the browse as a coroutine and leaves its
 * context and answer in the fixture, and the form helpers then look the form up by its window name
 * each time.
 */
#include "ProfileFixture.h"

#include "shell/browse/BrowseServicesSetup.h"
#include "shell/profile/PesquisaUsuarios.h"

#include "data/files/FILIAIS.h"
#include "data/files/USUARIO.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QLineEdit>
#include <QTest>

using data::USUARIO;

void ProfileFixture::SetUp()
{
    ShellFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    USUARIO.setName(pathOf(u"USUARIO"_qs));
    data::FILIAIS.setName(pathOf(u"FILIAIS"_qs));
    {
        // The files are created and closed on a short-lived context, so no test starts with them
        // open.
        rt::Context setup;
        rt::ContextScope scope(setup);
        for (files::DataFile *file : {static_cast<files::DataFile *>(&USUARIO),
                                      static_cast<files::DataFile *>(&data::FILIAIS)}) {
            ASSERT_TRUE(file->create()) << qPrintable(file->label());
            file->close();
        }
    }
    // History left by an earlier test could otherwise be brought back in this one.
    win::HistoryRecords::forget();
    shell::installBrowseServices();
}

void ProfileFixture::TearDown()
{
    EXPECT_TRUE(h.closeAll());
    win::BrowseServices::restoreDefaults();
    // Undone in reverse order of SetUp(): the current folder is given up before the base class
    // tears down.
    m_current.reset();
    ShellFixture::TearDown();
}

void ProfileFixture::addProfile(const std::function<void(data::UsuarioRecord &)> &fill)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(USUARIO.open());
    // Cleared first, so a field that `fill` leaves alone is stored blank or 0 and not with an
    // earlier record's value.
    USUARIO.rec().clear();
    fill(USUARIO.rec());
    ASSERT_TRUE(USUARIO.add()) << qPrintable(files::error());
    USUARIO.close();
}

QStringList ProfileFixture::profiles()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    // A file that can't be opened gives one marker row, so it can't pass for a file without
    // records.
    if (!USUARIO.open())
        return {u"<not open>"_qs};
    QStringList rows;
    auto &u = USUARIO.rec();
    USUARIO.setRecordOrder();
    // The first arg() call fills %1 to %3 together; each later one fills the lowest number left. A
    // new profile with only a short name so begins "/NOVA//0 1 1 1".
    while (USUARIO.next())
        rows << u"%1/%2/%3/%4 %5 %6 %7/%8/%9"_qs
                    .arg(u.USUARIOEMPRESA.clipped(), u.USUARIOEMPRRESU.clipped(),
                         u.USUARIOCEP.clipped())
                    .arg(u.ENTERTAB.value())
                    .arg(u.EMITE_ZEBRAS.value())
                    .arg(u.PREVISAOORCAMENTO.value())
                    .arg(u.IMPRIMEDUASVIAS.value())
                    .arg(u.AUTOREMPRESA.clipped(), u.AUTORFAX.clipped());
    USUARIO.close();
    return rows;
}

void ProfileFixture::changeElsewhere(const std::function<void(data::UsuarioRecord &)> &change)
{
    rt::Context other;
    rt::ContextScope scope(other);
    ASSERT_TRUE(USUARIO.open());
    USUARIO.setRecordOrder();
    ASSERT_TRUE(USUARIO.next());
    change(USUARIO.rec());
    ASSERT_TRUE(USUARIO.put()) << qPrintable(files::error());
    USUARIO.close();
}

win::BrowsePanel *ProfileFixture::openBrowse()
{
    // -1 means the browse is still running; its coroutine stores the real answer when it ends.
    browseAnswer = -1;
    browseContext = &h.start([this]() -> QCoro::Task<> {
        co_await shell::PesquisaUsuarios();
        browseAnswer = rt::Context::current().resposta;
    });
    win::BrowsePanel *panel = browsePanel();
    // A tab of 0 or more is the sign that the browse has been set up. Null is returned if the
    // window never came or h.delivered() fails.
    if (panel)
        h.waitFor([&] { return panel->model().tab() >= 0; });
    return panel && h.delivered() ? panel : nullptr;
}

win::BrowsePanel *ProfileFixture::browsePanel(int wait)
{
    QWidget *window = h.find(u"PesquisaUsuarios"_qs, wait);
    return window ? window->findChild<win::BrowsePanel *>() : nullptr;
}

win::FormPanel *ProfileFixture::formPanel(int wait)
{
    QWidget *window = h.find(formName, wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

void ProfileFixture::retype(const QString &control, const QString &text)
{
    // Looks without waiting, so the form must already be open.
    win::FormPanel *form = formPanel(0);
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    edit->setFocus();
    edit->selectAll();
    // Backspace removes the selection, so an empty `text` clears the line too.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString ProfileFixture::textOf(const QString &control)
{
    win::FormPanel *form = formPanel(0);
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    return edit ? edit->text().trimmed() : u"<none>"_qs;
}
