/*
 * Presses Ctrl+Shift with R or A on the department browse and form, and checks the audit windows
 * that open over them. Each test starts with departments 10 and 20 in the table, the key handler
 * installed and a menu right granted, and builds on the fixture's openBrowse and callForm. The
 * helpers find a window by its object name and wait for it, because windows open and fill while
 * the event loop runs. The last test goes furthest: it restores a record while a change form on
 * the same record is still open, then checks what that form stores.
 */
#include "DepartmentFixture.h"

#include "audit/InspectionKeys.h"

#include "shell/AuditKeys.h"

#include "data/files/Audit.h"
#include "data/files/CLIENTES.h"
#include "platform/win/Window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using data::CLIENTES;

namespace {

const QString menuPrincipal = QStringLiteral("Menu Principal");
// Has the value 4096, so a menu word of 1 | securityRight is 4097. In these tests this bit alone
// decides whether the restore button is enabled.
constexpr int securityRight = 1 << 12;

// Goes from the bare field name to its index and back to the name the table reports, because the
// windows name their controls after that form with a question mark in front.
QString objectNameOf(const char *field)
{
    return u'?' + CLIENTES.fieldName(CLIENTES.fieldIndex(QString::fromLatin1(field)));
}

} // namespace

class DepartmentAuditKeysTest : public DepartmentFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first: it creates the user and the logins that grantMenu works with,
        // and places the data files that the entries are written to.
        DepartmentFixture::SetUp();
        audit::installInspectionKeys();
        grantMenu(1 | securityRight);
        addDepartment(10, QStringLiteral("ALMOXARIFADO"), QStringLiteral("PR"));
        addDepartment(20, QStringLiteral("COMPRAS"), QStringLiteral("SP"));
        // Its search key reads the same as that of department 10 and only the file name differs,
        // so a list filtered by key alone would show one row too many.
        addSupplierEntry(10); // a supplier with the department's code
    }
    void TearDown() override
    {
        // The base closes the windows that are still open, so the handler is dropped only after
        // that.
        DepartmentFixture::TearDown();
        shell::AuditKeys::setHandler(nullptr);
    }

    // Rights are set under the first user's login, which is given back at once. The test user must
    // exist already.
    void grantMenu(int word)
    {
        const int32_t admin = loginFirstUser();
        ASSERT_TRUE(security().setRights(admin, user, menuPrincipal, word));
        security().logout(admin);
    }
    static void addSupplierEntry(quint32 code)
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::Audit.open());
        auto &aud = data::Audit.rec();
        // Read in this order, the last entry holds the highest number. In an empty file last stays
        // 0 and the new entry gets number 1.
        data::Audit.setKeyOrder(aud.BYINTNUMBER);
        int last = 0;
        while (data::Audit.next())
            last = aud.INTERNALNUMBER;
        // The walk leaves the last entry read in the record, so it is emptied before the new
        // values go in.
        aud.clear();
        aud.INTERNALNUMBER = last + 1;
        aud.FILENAME = QStringLiteral("FORNECE");
        aud.OPERATION = QStringLiteral("IN");
        // A space and six digits padded with zeros: code 10 gives " 000010".
        aud.SEARCHKEY = QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0'));
        ASSERT_TRUE(data::Audit.add());
        data::Audit.close();
    }
    // Ctrl+Shift and the letter on a control, its window active.
    void inspectionKey(QWidget *control, Qt::Key letter)
    {
        ASSERT_TRUE(harness.ctrlShiftKey(control, letter));
    }
    // Returns null when the window, its panel or its first page does not come, so callers assert
    // on the result. The wait is handed to both steps, and a slow opening can take longer than one
    // of them.
    QTableView *recordWindow(int wait = WindowHarness::timeout)
    {
        QWidget *window = harness.find(QStringLiteral("BrowseAuditRecord"), wait);
        if (!window)
            return nullptr;
        // Open once its first page is read (the window shows before that).
        auto *panel = window->findChild<win::BrowsePanel *>();
        if (!panel || !harness.waitFor([&] { return panel->model().tab() >= 0; }, wait))
            return nullptr;
        return harness.findIn<QTableView>(window, QStringLiteral("?Browse:1"));
    }
    // Tests that expect no window pass a short wait, since proving an absence always uses up the
    // whole of it.
    QWidget *fieldWindow(int wait = WindowHarness::timeout)
    {
        return harness.find(QStringLiteral("BrowseAUDITField"), wait);
    }
    void closeWindow(QWidget *window)
    {
        harness.click(harness.findIn<QPushButton>(window, QStringLiteral("?Close")));
        // The window closes through the event loop. Without this wait the next search by name
        // could still find the old one.
        harness.waitFor([&] { return !window->isVisible(); });
    }
    // Under TREV_SCREENSHOTS, the window as the user sees it.
    static void shoot(QWidget *window, const char *name)
    {
        if (const QString folder = qEnvironmentVariable("TREV_SCREENSHOTS"); !folder.isEmpty())
            window->grab().save(folder + u'/' + QString::fromLatin1(name));
    }
    // Joins the trimmed columns 4 and 6 of each row, counted from zero. A row with IN and an empty
    // column 6 gives "IN/", and a restore gives "IN/BrowseAuditRec".
    static QStringList listed(QTableView *list)
    {
        QStringList rows;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            rows << list->model()->index(r, 4).data().toString().trimmed() + u'/' +
                        list->model()->index(r, 6).data().toString().trimmed();
        return rows;
    }
    // Searches only the rows the model holds now, so the department must be on the page already
    // shown. A name that is not there fails the test but does not stop it.
    void highlightDepartment(win::BrowsePanel *browse, const QString &name)
    {
        for (int r = 0; r < browse->model().rowCount(); ++r)
            if (browse->model().textAt(r, 1).trimmed() == name) {
                browse->list()->setCurrentIndex(browse->model().index(r, 0));
                // The model's highlight follows the list's current index, and the keys sent next
                // depend on it.
                EXPECT_TRUE(harness.waitFor([&] { return highlightedName(browse) == name; }));
                return;
            }
        ADD_FAILURE() << name.toStdString();
    }
};

TEST_F(DepartmentAuditKeysTest, BrowseListsThatDepartmentsEntriesOnly)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    highlightDepartment(browse, QStringLiteral("ALMOXARIFADO"));
    inspectionKey(browse->list(), Qt::Key_R);
    QTableView *list = recordWindow();
    ASSERT_TRUE(list);
    // The one row is the department's own insertion, written when SetUp added it. The supplier
    // entry with the same key must not be listed.
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("IN/")});
    EXPECT_EQ(harness.findIn<QLineEdit>(list->window(), QStringLiteral("?LOC:SearchKey"))
                  ->text()
                  .trimmed(),
              QStringLiteral("000010"));
    closeWindow(list->window());
    // The browse goes on where it was.
    EXPECT_EQ(highlightedName(browse), QStringLiteral("ALMOXARIFADO"));
    // openBrowse stores an answer only when the procedure ends, so -1 means the browse is still
    // running under the closed audit window.
    EXPECT_EQ(procedureAnswer, -1);
}

TEST_F(DepartmentAuditKeysTest, RestoreIsOfferedOnlyWithTheSecurityRight)
{
    for (const int word : {1, 1 | securityRight}) {
        // The word is set before the browse opens, so each round runs with its own rights from the
        // start: first 1, then 4097.
        grantMenu(word);
        win::BrowsePanel *browse = openBrowse();
        ASSERT_TRUE(browse);
        inspectionKey(browse->list(), Qt::Key_R);
        QTableView *list = recordWindow();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->model()->rowCount(), 1);
        QWidget *window = list->window();
        EXPECT_TRUE(
            harness.findIn<QPushButton>(window, QStringLiteral("?ConsultaRegistro"))->isEnabled());
        EXPECT_EQ(
            harness.findIn<QPushButton>(window, QStringLiteral("?RecuperaRegistro"))->isEnabled(),
            word != 1)
            << word;
        closeWindow(window);
        // The next round looks for windows of the same names, so none of this round may be left
        // open.
        ASSERT_TRUE(harness.closeAll());
    }
}

TEST_F(DepartmentAuditKeysTest, FieldWindowOpensOnTheBrowsesPanelFieldsOnly)
{
    struct PanelCase
    {
        const char *field;
        bool opens;
    };
    const PanelCase cases[] = {
        {"CPFCGC", true}, {"SITUACAO", true}, {"Avulso_Cadastrado", true}, {"CIDADER", true}};
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    highlightDepartment(browse, QStringLiteral("COMPRAS"));
    for (const PanelCase &c : cases) {
        QWidget *control = browse->findChild<QWidget *>(objectNameOf(c.field));
        inspectionKey(control, Qt::Key_A);
        // A case that expects no window gets the short wait, the others the full one.
        QWidget *window = fieldWindow(c.opens ? WindowHarness::timeout : 300);
        ASSERT_EQ(window != nullptr, c.opens) << c.field;
        // The window shows the field name without the question mark of the control, hence the text
        // from position 1 on.
        EXPECT_EQ(harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:FieldName"))->text(),
                  objectNameOf(c.field).mid(1));
        // The record is named by its plain code here, 20 for COMPRAS, not by the padded form that
        // the record window shows.
        EXPECT_EQ(harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:RecordID"))->text(),
                  QStringLiteral("20"));
        closeWindow(window);
    }
    // On the list itself nothing opens.
    inspectionKey(browse->list(), Qt::Key_A);
    EXPECT_FALSE(fieldWindow(300));
}

TEST_F(DepartmentAuditKeysTest, FormFieldWindowNamesTheFocusedFieldOnly)
{
    callForm(2, 10);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    auto *name = qobject_cast<QLineEdit *>(form->control(QStringLiteral("?CLI:NOMECLIENTE")));
    ASSERT_TRUE(name);
    inspectionKey(name, Qt::Key_A);
    QWidget *window = fieldWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:FieldName"))->text(),
              QStringLiteral("CLI:NOMECLIENTE"));
    EXPECT_EQ(harness.findIn<QLineEdit>(window, QStringLiteral("?LOC:FileName"))->text(),
              QStringLiteral("CLIENTES"));
    EXPECT_EQ(harness.findIn<QTableWidget>(window, QStringLiteral("?List1"))->rowCount(), 1);
    shoot(window, "BrowseAUDITField.png");
    closeWindow(window);
    // The result of the wait is not used: if the text never comes, the comparison below fails and
    // prints what the field holds.
    harness.waitFor([&] { return name->text() == u"ALMOXARIFADO"; });
    // The field is shown again as the form holds it.
    EXPECT_EQ(name->text(), QStringLiteral("ALMOXARIFADO"));
    // Not on a field of the table: nothing.
    inspectionKey(form->findChild<QPushButton *>(QStringLiteral("?OK")), Qt::Key_A);
    EXPECT_FALSE(fieldWindow(300));
}

TEST_F(DepartmentAuditKeysTest, RestoreFromAnOpenChangeFormKeepsItsTypedValues)
{
    // A replaced record is gone from where the form read it: its OK is refused with
    // the record access warning, and "No" to trying again leaves the restored one.
    struct RestoreCase
    {
        bool replace;        // else renumbered
        const char *current; // the department's name when the form reads it
        QStringList afterOk;
        bool warned;
    };
    // In the first case the form reads ALMOXARIFADO, the typed ALMOX CENTRAL gives way to the
    // restored record, and row 10 ends as ALMOXARIFADO. In the second the table holds DEPOSITO,
    // the restored copy goes to code 21, one above the highest code 20, and the form's OK writes
    // ALMOX CENTRAL to row 10.
    const RestoreCase cases[] = {
        {true, "ALMOXARIFADO", {"10/ALMOXARIFADO/PR//ATIVO", "20/COMPRAS/SP//ATIVO"}, false},
        // The restored copy takes the next code; its name must not clash with the
        // department's own (a unique key).
        {false,
         "DEPOSITO",
         {"10/ALMOX CENTRAL/PR//ATIVO", "20/COMPRAS/SP//ATIVO", "21/ALMOXARIFADO/PR//ATIVO"},
         false},
    };
    for (const RestoreCase &c : cases) {
        SCOPED_TRACE(c.replace ? "replace" : "renumber");
        // The department as this case finds it (the entries keep the first name).
        {
            rt::Context writer;
            rt::ContextScope scope(writer);
            ASSERT_TRUE(CLIENTES.open());
            auto &cli = CLIENTES.rec();
            // The key field is filled before the get, which looks the record up by it. The first
            // case writes back the name that is already there.
            cli.CODIGOCLIENTE = 10;
            ASSERT_TRUE(CLIENTES.get(cli.CHAVE_01));
            cli.NOMECLIENTE = QString::fromLatin1(c.current);
            ASSERT_TRUE(CLIENTES.put());
            CLIENTES.close();
        }
        // The checks below ask whether a caption has appeared, so one left over from the earlier
        // case would satisfy them too soon.
        recorder.messages.clear();
        recorder.answers.clear();
        // This answer picks the path: Yes replaces department 10 and No leads on to the question
        // about renumbering.
        recorder.answers[QStringLiteral("Substituir?")] =
            c.replace ? win::Button::Yes : win::Button::No;
        recorder.answers[QStringLiteral("Apagar e substituir")] = win::Button::Yes;
        recorder.answers[QStringLiteral("Renumerar para recuperar")] = win::Button::Yes;
        recorder.answers[QStringLiteral("Erro de Atualização de Registro")] = win::Button::No;
        // Both are taken after the rename above, so that its own effects are not counted as part
        // of the restore.
        const QStringList before = departments();
        const int entriesBefore = int(auditEntries().size());

        rt::Context &formContext = callForm(2, 10);
        win::FormPanel *form = formPanel();
        ASSERT_TRUE(form);
        form->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
        retype(QStringLiteral("?CLI:NOMECLIENTE"), QStringLiteral("ALMOX CENTRAL"));
        inspectionKey(form->control(QStringLiteral("?CLI:NOMECLIENTE")), Qt::Key_R);
        QTableView *list = recordWindow();
        ASSERT_TRUE(list);
        const int rows = list->model()->rowCount();
        // The form's save-and-move buttons reach the inspection window, which does
        // nothing with 2000 and only moves its list with 2008. Seen after the window's
        // own handler, 2008 marks the point where both have been dealt with.
        QList<int> delivered;
        auto *inspection = win::Window::containing(list);
        ASSERT_TRUE(inspection);
        // Connected before the two posts, so that neither can be missed.
        const QMetaObject::Connection seen = QObject::connect(
            inspection, &win::Window::posted, inspection, [&](int event) { delivered << event; });
        toolbar(formContext, 2000);
        toolbar(formContext, 2008);
        ASSERT_TRUE(harness.waitFor([&] { return delivered.contains(2008); }));
        // The slot writes to a list that lives only for this round of the loop, so it is cut off
        // before the list goes.
        QObject::disconnect(seen);
        // The typed name is still only in the form: had 2000 reached it, row 10 would differ here.
        EXPECT_EQ(departments(), before);

        harness.click(
            harness.findIn<QPushButton>(list->window(), QStringLiteral("?RecuperaRegistro")));
        ASSERT_TRUE(harness.waitFor([&] {
            return recorder.captions().contains(QStringLiteral("Operação aceita"));
        })) << recorder.captions().join(u',').toStdString();
        // The trigger's entry of the restore: listed when the record kept its key.
        ASSERT_TRUE(harness.waitFor(
            [&] { return list->model()->rowCount() == rows + (c.replace ? 1 : 0); }));
        // Both cases add one entry to the file. When renumbered it belongs to code 21, so the list
        // for code 10 keeps its row count.
        EXPECT_EQ(int(auditEntries().size()), entriesBefore + 1);
        if (c.replace) {
            EXPECT_EQ(listed(list).last(), QStringLiteral("IN/BrowseAuditRec"));
            shoot(list->window(), "BrowseAuditRecord.png");
        }
        closeWindow(list->window());
        // The form takes its window back; the OK below finds it as it was typed.
        harness.waitFor([&] {
            // Looks without waiting. A form that is gone ends the wait at once and is reported by
            // the check that follows.
            auto *own = formPanel(0) ? win::Window::containing(formPanel(0)) : nullptr;
            return !own || !own->isWaiting();
        });
        EXPECT_TRUE(formPanel(0)); // no save-and-move happened meanwhile
        EXPECT_EQ(
            qobject_cast<QLineEdit *>(form->control(QStringLiteral("?CLI:NOMECLIENTE")))->text(),
            QStringLiteral("ALMOX CENTRAL"));

        harness.click(form->findChild<QPushButton *>(QStringLiteral("?OK")));
        if (c.replace) {
            // The record now stands at another position: the store finds it by its key,
            // says another station changed it and shows it; the next OK stores.
            ASSERT_TRUE(harness.waitFor([&] {
                return recorder.captions().contains(QStringLiteral("Registro Não Foi Atualizado"));
            })) << recorder.captions().join(u',').toStdString();
            auto *name =
                qobject_cast<QLineEdit *>(form->control(QStringLiteral("?CLI:NOMECLIENTE")));
            // The second OK must come after the stored values are shown, because it is these and
            // not the typed name that row 10 is expected to hold.
            ASSERT_TRUE(harness.waitFor([&] {
                return name->text() == QStringLiteral("ALMOXARIFADO");
            })) << name->text().toStdString();
            harness.click(form->findChild<QPushButton *>(QStringLiteral("?OK")));
        }
        ASSERT_TRUE(formClosed());
        EXPECT_EQ(recorder.captions().contains(QStringLiteral("Erro de Acesso ao Registro")),
                  c.warned);
        EXPECT_EQ(departments(), c.afterOk);
        ASSERT_TRUE(harness.closeAll());
    }
}
