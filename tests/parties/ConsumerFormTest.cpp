/*
 * Exercises the consumer form through its real windows: opening focus, department check, key
 * changes, duplicates, copying, photos and audit keys. The fixture tests start with departments 10
 * and 20 and SILVA as consumer 10/1, type into the form, and then read the files back through a
 * context of their own, so they judge what was stored and not what the form shows. A test that
 * opens the form more than once ends the form first and the browse after it, because the next
 * round starts a new browse.
 */
#include "ConsumerFixture.h"
#include "DialogProbe.h"

#include "parties/ConsumerPhoto.h"

#include "audit/InspectionKeys.h"
#include "shell/AuditKeys.h"

#include "data/files/EPI.h"
#include "data/files/VENDAS.h"
#include "platform/files/Files.h"
#include "platform/win/Window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// A key into recorder.answers: the question with this caption gets the answer stored under it,
// which lets a test cancel a form that holds typed values.
const QString abandonCaption = QStringLiteral("Alteração Cancelada");

// A real picture file the photo control can read.
void writePicture(const QString &path)
{
    // The format is named outright, so it does not depend on the path's extension. A failed save
    // ends only this helper; the calling test goes on with the failure recorded.
    QImage picture(40, 50, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path, "BMP")) << qPrintable(path);
}

} // namespace

// With SILVA as the only consumer at the start, the row highlighted when the browse opens is
// known, and F4 opens the form on it.
class ConsumerFormTest : public ConsumerFixture
{
protected:
    void SetUp() override
    {
        ConsumerFixture::SetUp();
        addTwoDepartmentsAndSilva();
    }
    // The department lookup the form opened, closed without a choice.
    // The list takes Close once the form's call has returned to it (the form's window
    // goes first); a move left pending would open another form and keep it busy.
    bool closeList()
    {
        // consumerList(0) looks without waiting, so the poll sees the present state each time. The
        // chain stops at the first step that fails: a list that is missing or stays busy is not
        // clicked.
        return harness.waitFor([&] { return consumerList(0) && !consumerList(0)->busy(); }) &&
               harness.click(harness.find(QStringLiteral("?Close"))) &&
               harness.ended(QStringLiteral("PesquisaConsumidores"));
    }
    bool cancelDepartmentLookup()
    {
        QWidget *lookup = harness.find(QStringLiteral("PesquisaDepartamentos"));
        if (!lookup)
            return false;
        // The button is looked for inside the lookup, because the consumer browse behind it has a
        // ?Close too.
        harness.click(harness.findIn<QPushButton>(lookup, QStringLiteral("?Close")));
        return harness.waitFor(
            [] { return WindowHarness::gone(QStringLiteral("PesquisaDepartamentos")); });
    }
    static QStringList deliveriesAndExits()
    {
        // Gives the EPI rows first and then the VENDAS rows, each as "department/code"; the two
        // files keep that pair in differently named fields. A file that does not open adds no
        // rows, so a comparison with the expected list fails instead of passing unnoticed.
        rt::Context reader;
        rt::ContextScope scope(reader);
        QStringList rows;
        if (data::EPI.open()) {
            data::EPI.setRecordOrder();
            while (data::EPI.next())
                rows << QStringLiteral("EPI %1/%2")
                            .arg(data::EPI.rec().CODIGOEMPRESA.value())
                            .arg(data::EPI.rec().MATRICULA.value());
            data::EPI.close();
        }
        if (data::VENDAS.open()) {
            data::VENDAS.setRecordOrder();
            while (data::VENDAS.next())
                rows << QStringLiteral("VENDAS %1/%2")
                            .arg(data::VENDAS.rec().CODIGOCLIENTE.value())
                            .arg(data::VENDAS.rec().CODIGOVENDED.value());
            data::VENDAS.close();
        }
        return rows;
    }
};

// F2 and F4 open the form with the focus on the department field, and it stays there
// once the window is shown (nothing later hands it to the tab bar or the sheet).
TEST_F(ConsumerFormTest, TheFormOpensAndStaysOnTheDepartmentField)
{
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F4}) {
        SCOPED_TRACE(int(key));
        QStringList focusedOnTheForm;
        // Connected before the form opens, so that focus changes during the opening are seen and
        // not just where the focus ends up.
        const auto watch = QObject::connect(
            qApp, &QApplication::focusChanged, qApp, [&focusedOnTheForm](QWidget *, QWidget *now) {
                // `now` is null when the focus leaves the application. A widget without a name is
                // noted by its class, so an unnamed tab bar comes out as "QTabBar" and is caught
                // by the search for "Tab" below.
                if (now)
                    focusedOnTheForm << (now->objectName().isEmpty()
                                             ? QString::fromLatin1(now->metaObject()->className())
                                             : now->objectName());
            });
        win::FormPanel *form = formByKey(key);
        ASSERT_TRUE(form);
        // The window's opening steps come as queued events: one queued after them ends the wait.
        bool settled = false;
        // The inner shot is queued only when the outer one runs, which gives events posted by the
        // opening steps themselves a turn as well. With `form` as the context, the outer shot does
        // not fire if the form is destroyed, and the wait then fails.
        QTimer::singleShot(0, form,
                           [&settled] { QTimer::singleShot(0, [&settled] { settled = true; }); });
        ASSERT_TRUE(harness.waitFor([&] { return settled; }));
        // Stops the recording before Cancel moves the focus again and before the list it writes to
        // goes out of scope.
        QObject::disconnect(watch);
        QLineEdit *department = edit(form, "?HIS:GRUPOHISTORICO");
        // focusWidget is what the window remembers, hasFocus what the application has now; the
        // first can be right while another window holds the focus.
        EXPECT_EQ(form->window()->focusWidget(), department);
        EXPECT_TRUE(department->hasFocus());
        focusedOnTheForm.removeAll(QStringLiteral("?Browse"));
        for (const QString &name : focusedOnTheForm)
            EXPECT_FALSE(name.contains(QStringLiteral("Tab"))) << name.toStdString();

        harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
        ASSERT_TRUE(consumerFormClosed());
        ASSERT_TRUE(closeList());
    }
}

// Insert and change alike: a department that is not there opens the lookup; a
// cancelled lookup keeps the form open, and the toolbar's save-and-move asks again.
TEST_F(ConsumerFormTest, UnknownDepartmentWithItsLookupCancelledStoresNothing)
{
    // The form is cancelled with typed values in it, so its question needs a Yes before it will
    // close.
    recorder.answers[abandonCaption] = win::Button::Yes;
    struct DepartmentLookupCase
    {
        Qt::Key key;
        const char *title;
    };
    const DepartmentLookupCase cases[] = {{Qt::Key_F2, "Registro será Incluído"},
                                          {Qt::Key_F4, "Registro será Alterado"}};
    for (const DepartmentLookupCase &c : cases) {
        SCOPED_TRACE(c.title);
        win::FormPanel *form = formByKey(c.key);
        ASSERT_TRUE(form);
        // The titles hold accented letters as UTF-8, so fromLatin1 would garble them.
        EXPECT_EQ(form->window()->windowTitle(), QString::fromUtf8(c.title));
        retypeConsumer(QStringLiteral("?HIS:CODIGOHISTORICO"), QStringLiteral("7"));
        retypeConsumer(QStringLiteral("?HIS:NOMEHISTORICO"), QStringLiteral("SOUZA"));
        // Typed last, because leaving the field with 99, which is neither 10 nor 20, opens the
        // lookup at once and would get in the way of the other entries.
        retypeConsumer(QStringLiteral("?HIS:GRUPOHISTORICO"), QStringLiteral("99"));
        ASSERT_TRUE(cancelDepartmentLookup());
        EXPECT_TRUE(edit(form, "?HIS:GRUPOHISTORICO")->hasFocus());

        win::Window::postTo(form->host().context(), 2008); // store and go to the next
        ASSERT_TRUE(cancelDepartmentLookup());             // asked again, cancelled again
        // The refused move ends with the focus back on the department.
        harness.waitFor(
            [&] { return !consumerForm(0) || edit(form, "?HIS:GRUPOHISTORICO")->hasFocus(); });
        EXPECT_TRUE(consumerForm(0));
        // Neither the insert nor the change has reached the file: SILVA still has code 1 and
        // department 10, although 7, SOUZA and 99 were typed.
        EXPECT_EQ(consumers(), QStringList{QStringLiteral("10/1/SILVA")});
        EXPECT_TRUE(consumerList(0));

        harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
        ASSERT_TRUE(consumerFormClosed());
        ASSERT_TRUE(closeList());
    }
    EXPECT_EQ(consumers(), QStringList{QStringLiteral("10/1/SILVA")});
}

TEST_F(ConsumerFormTest, ZeroDepartmentIsAcceptedUncheckedAndAKnownOneShowsItsName)
{
    win::FormPanel *form = formByKey(Qt::Key_F4);
    ASSERT_TRUE(form);
    // The name belongs to the department's record and not to the consumer, so it is only shown
    // here and follows the number typed in the department field.
    QLineEdit *name = edit(form, "?CLI:NOMECLIENTE");
    EXPECT_EQ(name->text(), QStringLiteral("ALMOXARIFADO"));
    EXPECT_TRUE(name->isReadOnly());
    retypeConsumer(QStringLiteral("?HIS:GRUPOHISTORICO"), QStringLiteral("20"));
    EXPECT_EQ(name->text(), QStringLiteral("COMPRAS"));
    // Zero stands for no department: no lookup opens, the name goes empty, and OK stores the
    // consumer as 0/1.
    retypeConsumer(QStringLiteral("?HIS:GRUPOHISTORICO"), QStringLiteral("0"));
    // Proving that a window does not come uses up the whole wait, so it is given a short one.
    EXPECT_FALSE(harness.find(QStringLiteral("PesquisaDepartamentos"), 300));
    EXPECT_EQ(name->text(), QString());
    harness.click(form->okButton());
    ASSERT_TRUE(consumerFormClosed());
    EXPECT_EQ(consumers(), QStringList{QStringLiteral("0/1/SILVA")});
}

TEST_F(ConsumerFormTest, DepartmentChangeIsCarriedToTheConsumersExitsAndDeliveries)
{
    {
        // The context ends with this block, before the browse starts, so the test holds no file or
        // buffer of its own while the form saves.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::EPI.open());
        data::EPI.rec().clear();
        // Both records point at consumer 10/1, EPI through CODIGOEMPRESA and MATRICULA, VENDAS
        // through CODIGOCLIENTE and CODIGOVENDED. CODIGOFILIAL and NUMERONOTAF play no part in the
        // comparison.
        data::EPI.rec().CODIGOEMPRESA = 10;
        data::EPI.rec().MATRICULA = 1;
        ASSERT_TRUE(data::EPI.add()) << qPrintable(files::error());
        data::EPI.close();
        ASSERT_TRUE(data::VENDAS.open());
        data::VENDAS.rec().clear();
        data::VENDAS.rec().CODIGOFILIAL = 1;
        data::VENDAS.rec().NUMERONOTAF = 5;
        data::VENDAS.rec().CODIGOCLIENTE = 10;
        data::VENDAS.rec().CODIGOVENDED = 1;
        ASSERT_TRUE(data::VENDAS.add()) << qPrintable(files::error());
        data::VENDAS.close();
    }
    addConsumer(10, 2, QStringLiteral("SOUZA")); // another consumer of the same department
    win::FormPanel *form = formByKey(Qt::Key_F4);
    ASSERT_TRUE(form);
    // With two consumers in the file the test must be sure that it changes SILVA; on SOUZA the
    // later checks would fail for a misleading reason.
    ASSERT_EQ(edit(form, "?HIS:NOMEHISTORICO")->text().trimmed(), QStringLiteral("SILVA"));
    retypeConsumer(QStringLiteral("?HIS:GRUPOHISTORICO"), QStringLiteral("20"));
    // Both halves of the key change in one save, from 10/1 to 20/4, and the two dependent records
    // have to follow as a pair.
    retypeConsumer(QStringLiteral("?HIS:CODIGOHISTORICO"), QStringLiteral("4"));
    harness.click(form->okButton());
    ASSERT_TRUE(consumerFormClosed());
    // The rows come in key order, so SOUZA, left at 10/2, now stands before SILVA at 20/4.
    EXPECT_EQ(consumers(),
              (QStringList{QStringLiteral("10/2/SOUZA"), QStringLiteral("20/4/SILVA")}));
    EXPECT_EQ(deliveriesAndExits(),
              (QStringList{QStringLiteral("EPI 20/4"), QStringLiteral("VENDAS 20/4")}));
}

TEST_F(ConsumerFormTest, DuplicateDepartmentAndCodeIsNamedAndKeepsTheTypedValues)
{
    win::FormPanel *form = formByKey(Qt::Key_F2);
    ASSERT_TRUE(form);
    retypeConsumer(QStringLiteral("?HIS:GRUPOHISTORICO"), QStringLiteral("10"));
    retypeConsumer(QStringLiteral("?HIS:CODIGOHISTORICO"), QStringLiteral("1"));
    retypeConsumer(QStringLiteral("?HIS:NOMEHISTORICO"), QStringLiteral("OUTRO"));
    // 10/1 is SILVA's key, so the insert is refused. The message has to name the key that clashed.
    harness.click(form->okButton());
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_TRUE(recorder.messages.last().text.contains(QStringLiteral("Grupo + histórico")))
        << qPrintable(recorder.messages.last().text);
    // After the warning the focus goes back to the department: the form is read from there.
    harness.waitFor(
        [&] { return !consumerForm(0) || edit(form, "?HIS:GRUPOHISTORICO")->hasFocus(); });
    ASSERT_TRUE(consumerForm(0));
    // The refused insert must not clear the form: the user can correct the key without typing the
    // name again.
    EXPECT_EQ(edit(form, "?HIS:NOMEHISTORICO")->text().trimmed(), QStringLiteral("OUTRO"));
    EXPECT_TRUE(edit(form, "?HIS:GRUPOHISTORICO")->hasFocus());
    EXPECT_EQ(consumers(), QStringList{QStringLiteral("10/1/SILVA")});
}

TEST_F(ConsumerFormTest, CopyStartsFromTheHighlightedConsumerWithoutItsKeysAndName)
{
    win::BrowsePanel *browse = openConsumers();
    ASSERT_TRUE(browse);
    harness.click(browse->findChild<QPushButton *>(QStringLiteral("?Copy")));
    win::FormPanel *form = consumerForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("Registro será Incluído"));
    // The number entries show zero as "000", so this means an emptied key. The job still says
    // SOLDADOR, which tells a copy from a plain insert.
    EXPECT_EQ(edit(form, "?HIS:GRUPOHISTORICO")->text(), QStringLiteral("000"));
    EXPECT_EQ(edit(form, "?HIS:CODIGOHISTORICO")->text(), QStringLiteral("000"));
    EXPECT_EQ(edit(form, "?HIS:NOMEHISTORICO")->text(), QString());
    EXPECT_EQ(edit(form, "?HIS:CARGO")->text(), QStringLiteral("SOLDADOR"));
    retypeConsumer(QStringLiteral("?HIS:GRUPOHISTORICO"), QStringLiteral("20"));
    retypeConsumer(QStringLiteral("?HIS:CODIGOHISTORICO"), QStringLiteral("3"));
    retypeConsumer(QStringLiteral("?HIS:NOMEHISTORICO"), QStringLiteral("COSTA"));
    harness.click(form->okButton());
    ASSERT_TRUE(consumerFormClosed());
    EXPECT_EQ(consumers(),
              (QStringList{QStringLiteral("10/1/SILVA"), QStringLiteral("20/3/COSTA")}));
    // The list shows the consumer just stored.
    ASSERT_TRUE(harness.waitFor([&] {
        return browse->model().textAt(browse->model().highlighted(), 3).trimmed() == "COSTA";
    }));
}

// storedPath is called directly, so these cases need no window, file or fixture.
TEST(ConsumerPhotoPath, StoredBareOnlyInTheCurrentFolder)
{
    struct PhotoPathCase
    {
        const char *chosen;
        const char *current;
        const char *stored;
    };
    // The name stands alone only when the current folder is exactly the one that holds the file. A
    // closing slash makes no difference; for /dados/fotos/ana.jpg the parent /dados is not enough,
    // and a file in a subfolder of the current one keeps its whole path as well. Backslash paths
    // follow the same rule, the root counts as a folder, a bare name stays bare, and blanks give
    // an empty path.
    const PhotoPathCase cases[] = {
        {"/dados/fotos/ana.jpg", "/dados/fotos", "ana.jpg"},
        {"/dados/fotos/ana.jpg", "/dados/fotos/", "ana.jpg"},
        {"/dados/fotos/ana.jpg", "/dados", "/dados/fotos/ana.jpg"},
        {"/dados/fotos/sub/ana.jpg", "/dados/fotos", "/dados/fotos/sub/ana.jpg"},
        {"C:\\FOTOS\\ANA.JPG", "C:\\FOTOS", "ANA.JPG"},
        {"C:\\FOTOS\\ANA.JPG", "C:\\", "C:\\FOTOS\\ANA.JPG"},
        {"/ana.jpg", "/", "ana.jpg"},
        {"ana.jpg", "/dados", "ana.jpg"},
        {"  ", "/dados", ""},
    };
    for (const PhotoPathCase &c : cases)
        EXPECT_EQ(parties::ConsumerPhoto::storedPath(QString::fromLatin1(c.chosen),
                                                     QString::fromLatin1(c.current)),
                  QString::fromLatin1(c.stored))
            << c.chosen << " in " << c.current;
}

// The photo chosen in the dialog: bare in the working folder, whole elsewhere; the
// picture shows when the file reads, and not when it does not.
TEST_F(ConsumerFormTest, ChosenPhotoIsStoredBareInTheWorkingFolderAndWholeElsewhere)
{
    const QString here = QDir::current().filePath(QStringLiteral("ana.bmp"));
    writePicture(here);
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("fotos")));
    const QString elsewhere = QDir(folder()).filePath(QStringLiteral("fotos/bia.bmp"));
    writePicture(elsewhere);
    const QString broken = QDir(folder()).filePath(QStringLiteral("fotos/quebrada.bmp"));
    {
        // The block closes the file, so its text is on disk before the form tries to read it as a
        // picture.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    struct ChosenPhotoCase
    {
        QString chosen;
        QString stored;
        bool shown;
    };
    // The broken file exists and can be chosen, so its path is stored like the others; only the
    // picture stays empty.
    const ChosenPhotoCase cases[] = {
        {here, QStringLiteral("ana.bmp"), true},
        {elsewhere, QDir::toNativeSeparators(elsewhere), true},
        {broken, QDir::toNativeSeparators(broken), false},
    };
    // The rounds change the same consumer, 10/1, so the form opens with the photo of the round
    // before. The three stored paths differ, so an old one cannot satisfy the wait for the new
    // text.
    for (const ChosenPhotoCase &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        win::FormPanel *form = nullptr;
        QFileDialog *dialog = photoDialog(form);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Escolha um Arquivo"));
        dialog->selectFile(c.chosen);
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        ASSERT_TRUE(harness.waitFor(
            [&] { return edit(form, "?HIS:IMAGEMDIR")->text().trimmed() == c.stored; }));
        auto *photo = form->findChild<QLabel *>(QStringLiteral("?Image1"));
        ASSERT_TRUE(photo);
        EXPECT_EQ(!photo->pixmap().isNull(), c.shown);
        harness.click(form->okButton());
        ASSERT_TRUE(consumerFormClosed());
        EXPECT_EQ(consumerPhoto(10, 1), c.stored);
        harness.click(harness.find(QStringLiteral("?Close")));
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaConsumidores")));
    }
}

// The photo's file chooser stays above the consumer form that opened it: a click on
// the window behind must not hide it.
TEST_F(ConsumerFormTest, ThePhotoChooserStaysAboveTheFormThatOpensIt)
{
    win::FormPanel *form = nullptr;
    QFileDialog *dialog = photoDialog(form);
    ASSERT_TRUE(dialog);
    // The chooser must be a window of its own for the stacking to mean anything; keptAboveTitle
    // then has to name the consumer form, not the browse.
    EXPECT_NE(dialog->window(), form->window());
    EXPECT_EQ(keptAboveTitle(dialog->window()), form->window()->windowTitle());
    QMetaObject::invokeMethod(dialog, "reject");
    harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
}

// Consumers have no trail: Ctrl+Shift+A reaches only the department's name, whose
// file is audited; Ctrl+Shift+R does nothing.
TEST_F(ConsumerFormTest, AuditKeysReachOnlyTheDepartmentName)
{
    // The key handler is static and would outlast this test, so it is taken out again at the end.
    audit::installInspectionKeys();
    win::FormPanel *form = formByKey(Qt::Key_F4);
    ASSERT_TRUE(form);
    const auto press = [&](QWidget *control, Qt::Key letter) {
        // The key must arrive at the control that has the focus, which needs an active window. A
        // failed ASSERT in here leaves only the lambda, not the test.
        control->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(control->window()));
        control->setFocus();
        QTest::keyClick(control, letter, Qt::ControlModifier | Qt::ShiftModifier);
    };
    press(edit(form, "?HIS:NOMEHISTORICO"), Qt::Key_A);
    EXPECT_FALSE(harness.find(QStringLiteral("BrowseAUDITField"), 300));
    press(edit(form, "?HIS:NOMEHISTORICO"), Qt::Key_R);
    EXPECT_FALSE(harness.find(QStringLiteral("BrowseAuditRecord"), 300));
    // This control shows a field of CLIENTES, so the window must name that field and file although
    // the form itself edits HISTORIC.
    press(edit(form, "?CLI:NOMECLIENTE"), Qt::Key_A);
    QWidget *window = harness.find(QStringLiteral("BrowseAUDITField"));
    ASSERT_TRUE(window);
    EXPECT_EQ(harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:FieldName"))->text(),
              QStringLiteral("CLI:NOMECLIENTE"));
    EXPECT_EQ(harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:FileName"))->text(),
              QStringLiteral("CLIENTES"));
    harness.click(harness.findIn<QPushButton>(window, QStringLiteral("?Close")));
    harness.waitFor([&] { return !window->isVisible(); });
    shell::AuditKeys::setHandler(nullptr);
}
