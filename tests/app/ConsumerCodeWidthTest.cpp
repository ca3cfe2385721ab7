/*
 * Drives the EPI deliveries browse through the program's own menu, lists and form, and checks
 * under which department F2 stores a delivery. SetUp fills a data folder with rows and closes the
 * files again before a frame is opened. The test then highlights a department, waits until the
 * consumer list has followed, presses F2 and takes either the refusal box or the form. What counts
 * in the end is the content of the EPI file, read back after each case. Steps wait on visible
 * state, since a key sent before the lists have settled would test the wrong row.
 */
#include "ProgramFrameFixture.h"
#include "StoredRows.h"

#include "epi/DeliveryBrowse.h"
#include "shell/ProcedureWindow.h"
#include "shell/frame/MainFrame.h"

#include "data/files/CLIENTES.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <map>

namespace {

// Consumers and deliveries keep a department's code in 16 bits, departments in 32: the
// program started as its start-up runs it, department 999924 (whose low 16 bits are
// 16884) beside department 16884 with its consumer 1, and department 20 with consumer 2.
class ConsumerCodeWidthTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        // A fatal assertion inside a helper only leaves that helper; the wrapper makes SetUp stop
        // too. EPI is placed but gets no row here, so the test starts from an empty list of
        // deliveries.
        ASSERT_NO_FATAL_FAILURE(
            placeDataFiles({"FILIAIS", "CLIENTES", "HISTORIC", "EPI", "PRODUTO"}));
        ASSERT_NO_FATAL_FAILURE(enterFolder(folder()));
        registerStartProcedures();
        // Declared before the scope that refers to it, so the scope is destroyed first.
        rt::Context setup;
        rt::ContextScope scope(setup);
        for (files::DataFile *file : seeded())
            ASSERT_TRUE(file->open()) << qPrintable(file->label());
        data::FILIAIS.rec().clear();
        data::FILIAIS.rec().CODIGOFILIAL = 1;
        data::FILIAIS.rec().NOMEFILIAL = u"ALMOXARIFADO"_qs;
        ASSERT_TRUE(data::FILIAIS.add()) << qPrintable(files::error());
        // deliveriesOf waits for exactly three rows in the department list, so a department added
        // here changes that count too.
        for (const auto &[code, name] :
             {std::pair{20u, u"PORTARIA"_qs}, std::pair{999924u, u"SETOR GRANDE"_qs},
              std::pair{16884u, u"SETOR PEQUENO"_qs}}) {
            // The same record buffer serves every round; clearing it keeps values of the previous
            // row out of the next one.
            data::CLIENTES.rec().clear();
            data::CLIENTES.rec().CODIGOCLIENTE = code;
            data::CLIENTES.rec().NOMECLIENTE = name;
            ASSERT_TRUE(data::CLIENTES.add()) << qPrintable(files::error());
        }
        // Department 999924 gets no consumer on purpose: its list must come up empty. The names
        // are repeated in the map of highlight, which compares them in full.
        for (const auto &[department, code, name] :
             {std::tuple{16884, 1, u"JOAO DO SETOR PEQUENO"_qs},
              std::tuple{20, 2, u"MARIA DA PORTARIA"_qs}}) {
            auto &his = data::HISTORIC.rec();
            his.clear();
            his.GRUPOHISTORICO = department;
            his.CODIGOHISTORICO = code;
            his.NOMEHISTORICO = name;
            ASSERT_TRUE(data::HISTORIC.add()) << qPrintable(files::error());
        }
        // storeDelivery types this same CA, 1234, and a quantity of 1, well within the stock of
        // 50.
        auto &pro = data::PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = u"LUVA"_qs;
        pro.NOMEPRODUTO = u"LUVA DE VAQUETA"_qs;
        pro.EMBALAGEM = u"PR"_qs;
        pro.QUANTEMBALAGEM = 1;
        pro.CA = 1234;
        pro.ESTOQUEATUAL = *rt::Decimal::parse(u"50"_qs);
        pro.SITUACAO = u"ATIVO"_qs;
        ASSERT_TRUE(data::PRODUTO.add()) << qPrintable(files::error());
        for (files::DataFile *file : seeded())
            file->close();
    }
    static std::initializer_list<files::DataFile *> seeded()
    {
        // Static because an initializer_list only points at its array: the copy returned stays
        // valid as long as that array does, while a list built in the return statement would
        // dangle.
        static const std::initializer_list<files::DataFile *> files = {
            &data::FILIAIS, &data::CLIENTES, &data::HISTORIC, &data::PRODUTO};
        return files;
    }

    // A window of the frame's menu opened by Alt+A and the letters of its entries.
    bool fromMenu(shell::MainFrame *frame, std::initializer_list<Qt::Key> letters,
                  const QString &window)
    {
        QTest::keyClick(frame->windowHandle(), Qt::Key_A, Qt::AltModifier);
        // The active popup is looked up anew for each letter, because a letter may open a submenu
        // that then takes the keys.
        for (Qt::Key letter : letters) {
            QWidget *popup = nullptr;
            if (!h.waitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }))
                return false;
            QTest::keyClick(popup, letter);
            h.delivered();
        }
        return h.find(window) != nullptr && h.delivered();
    }

    // The deliveries browse opened from the menu, department `first` clicked in its
    // department list, then `code`, each time until the consumers listed follow it.
    epi::DeliveryBrowse *deliveriesOf(shell::MainFrame *frame, const QString &first,
                                      const QString &code)
    {
        if (!fromMenu(frame, {Qt::Key_3}, u"PesquisaMovimentoEPI"_qs))
            return nullptr;
        epi::DeliveryBrowse *browse = nullptr;
        // The browse is the procedure object behind a ProcedureWindow, so it is reached by casting
        // through all widgets. The lambda leaves its find in `browse`; the wait's own result is
        // not used, and a null pointer alone ends the search here.
        h.waitFor([&] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *window = qobject_cast<shell::ProcedureWindow *>(w))
                    if (auto *b = dynamic_cast<epi::DeliveryBrowse *>(&window->procedure()))
                        browse = b;
            return browse && browse->grandparentList() && browse->parentList() &&
                   browse->grandparentList()->model().rowCount() == 3;
        });
        if (!browse)
            return nullptr;
        return highlight(browse, first, code);
    }
    // Department `first` clicked in the browse's department list, then `code`, each time
    // until the consumers listed follow it.
    epi::DeliveryBrowse *highlight(epi::DeliveryBrowse *browse, const QString &first,
                                   const QString &code)
    {
        // The consumers each department lists.
        const std::map<QString, QStringList> consumers = {
            {u"20"_qs, {u"MARIA DA PORTARIA"_qs}},
            {u"16884"_qs, {u"JOAO DO SETOR PEQUENO"_qs}},
            {u"999924"_qs, {}}};
        // Clicking `first` before `code` makes the second wait meaningful. With 16884 then 999924,
        // the list must first show JOAO DO SETOR PEQUENO and then become empty, so an empty list
        // cannot be one that was never filled.
        for (const QString &department : {first, code}) {
            if (!clickRow(browse->grandparentList()->list(), browse->grandparentList()->model(),
                          department))
                return nullptr;
            win::BrowseModel &listed = browse->parentList()->model();
            // Column 1 is compared trimmed, and the whole list must match in order. A department
            // missing from the map makes at() throw.
            if (!h.waitFor([&] {
                    QStringList names;
                    for (int row = 0; row < listed.rowCount(); ++row)
                        names << listed.textAt(row, 1).trimmed();
                    return names == consumers.at(department);
                }))
                return nullptr;
        }
        return browse;
    }

    // A click on the row of `list` whose first column shows `code`.
    bool clickRow(QTableView *list, win::BrowseModel &model, const QString &code)
    {
        // Codes are compared as numbers, so padding does not matter. Text that is no number
        // converts to 0, hence codes looked for must not be 0.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.textAt(row, 0).trimmed().toLongLong() == code.toLongLong()) {
                // visualRect gives viewport coordinates, so the click goes to the viewport and not
                // to the table itself.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(model.index(row, 0)).center());
                return h.delivered();
            }
        return false;
    }

    // Types into an entry and leaves it by Tab.
    bool typeInto(const QString &entry, const QString &text)
    {
        auto *e = h.find<QLineEdit>(entry);
        // Clicks again on each pass until the entry has the focus, as one click may come before
        // the window is ready to take it.
        if (!e || !h.waitFor([&] {
                if (!e->hasFocus())
                    h.click(e);
                return e->hasFocus();
            }))
            return false;
        // Selects the old content so that the typed text replaces it instead of joining it.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        h.type(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        return h.delivered();
    }

    // The delivery the form was primed for completed and OK pressed; boxes answered Sim.
    void storeDelivery()
    {
        // The department and consumer entries are left untouched: the values the form was primed
        // with are what the test is about.
        ASSERT_TRUE(typeInto(u"?EPI:DATAENTREGA"_qs, u"10/03/2026"_qs));
        ASSERT_TRUE(typeInto(u"?EPI:CA"_qs, u"1234"_qs));
        ASSERT_TRUE(typeInto(u"?EPI:QUANTIDADE"_qs, u"1"_qs));
        ASSERT_TRUE(typeInto(u"?EPI:VALIDADE"_qs, u"12"_qs));
        ASSERT_TRUE(h.click(u"?OK"_qs));
        // Each pass presses Yes on the box shown, or Ok if that press fails, until the form has
        // gone. This way the number and order of boxes need not be known.
        ASSERT_TRUE(h.waitFor([&] {
            if (win::MessageBox *box = h.messageBox(0))
                h.press(box, win::Button::Yes) || h.press(box, win::Button::Ok);
            return WindowHarness::gone(u"CadastraMovimentoEPI"_qs);
        }));
    }

    // The deliveries stored, as "department/consumer".
    static QStringList storedDeliveries()
    {
        // The return type is spelled out so that the lambda hands back a reference to the file's
        // own key; plain deduction would copy it.
        return storedRows(
            data::EPI, [](auto &epi) -> const files::Key & { return epi.CHAVE_01; },
            [](auto &epi) {
                return u"%1/%2"_qs.arg(epi.CODIGOEMPRESA.value()).arg(epi.MATRICULA.value());
            });
    }

    // The text of the box shown now, or empty.
    QString boxText()
    {
        win::MessageBox *box = h.messageBox(0);
        if (!box)
            return {};
        auto *label = box->findChild<QLabel *>(u"Text"_qs);
        return label ? label->text() : QString();
    }
    // A box waited for, its text taken and answered OK.
    QString boxAnswered()
    {
        QString text;
        // The text is taken before the answer closes the box. If no box comes, it stays empty and
        // the caller's comparison fails.
        h.waitFor([&] { return !(text = boxText()).isEmpty(); });
        h.answer(win::Button::Ok);
        return text;
    }
    static void screenShot(const QString &name)
    {
        // Does nothing unless the variable names a folder and the run is on X11; window 0 stands
        // for the whole screen.
        const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
        if (!shots.isEmpty() && QGuiApplication::platformName() == u"xcb")
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(name));
    }
};

// 65535 is the largest value of 16 bits. The box must show this text character for character.
const QString departmentRefusal =
    u"O código do departamento 999924 passa de 65535, o maior código de departamento sob o "
    u"qual consumidores e entregas de EPI podem ser guardados."_qs;

// F2 on department 999924, just after department 16884's consumer was highlighted: no
// form primed with that consumer (16884 is 999924's low 16 bits), nothing stored; on
// department 20 the delivery goes to its consumer as before.
TEST_F(ConsumerCodeWidthTest, F2InTheDeliveriesBrowseStoresOnlyUnderTheHighlightedDepartment)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    struct Case
    {
        const char *before, *department;
        bool refused;
        QStringList stored;
    };
    epi::DeliveryBrowse *browse =
        deliveriesOf(frame, QString::fromLatin1("16884"), QString::fromLatin1("999924"));
    ASSERT_NE(browse, nullptr);
    // The cases share one data folder, so `stored` is the whole file after the case, not what the
    // case added. The refused one comes first and must leave the file empty; then 20/2 stands
    // alone.
    for (const Case &c :
         {Case{"16884", "999924", true, {}}, Case{"16884", "20", false, {u"20/2"_qs}}}) {
        SCOPED_TRACE(c.department);
        ASSERT_TRUE(
            highlight(browse, QString::fromLatin1(c.before), QString::fromLatin1(c.department)));
        QTest::keyClick(browse->window()->windowHandle(), Qt::Key_F2);
        QLineEdit *department = nullptr;
        // Waits for whichever comes first, the form or a box, so that a wrong outcome is reported
        // at once and not as a timeout.
        ASSERT_TRUE(h.waitFor([&] {
            department = h.find<QLineEdit>(u"?EPI:CODIGOEMPRESA"_qs, 0);
            return department || !boxText().isEmpty();
        }));
        if (c.refused) {
            screenShot(u"epi-f2-department-999924-refused.png"_qs);
            EXPECT_EQ(department, nullptr)
                << "primed with " << (department ? department->text().toStdString() : "");
            // A form that opened against expectation is still completed, so that the check of the
            // stored rows shows under which department the delivery went.
            if (department)
                ASSERT_NO_FATAL_FAILURE(storeDelivery());
            else
                EXPECT_EQ(boxAnswered().toStdString(), departmentRefusal.toStdString());
        } else {
            ASSERT_NE(department, nullptr);
            EXPECT_EQ(department->text().trimmed().toInt(), 20);
            ASSERT_NO_FATAL_FAILURE(storeDelivery());
        }
        EXPECT_EQ(storedDeliveries(), c.stored);
    }
}

} // namespace
