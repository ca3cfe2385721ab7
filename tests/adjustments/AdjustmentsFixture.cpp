/*
 * Prepares the data, the login and the lookups that the adjustment tests run on, and gives them
 * the means to drive the form and read its results. SetUp fills a folder of its own with
 * empty-handed state: data files, two rooms, a user with rights, and simple procedures in place of
 * the two lookups. Tests then seed records, start the form through callForm(), type with retype()
 * and finish with pressOk(). Seeding and reading use a context of their own, so they leave the
 * open form's record buffers alone; formStock() enters the form's context on purpose. TearDown
 * closes the windows before it undoes the shared settings.
 */
#include "AdjustmentsFixture.h"

#include "adjustments/AdjustmentsProcedures.h"
#include "adjustments/CadastraAcertoBalanco.h"

#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "data/FileUse.h"
#include "data/files/ACERTBAL.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using data::ACERTBAL;
using data::FILIAIS;
using data::PRODUTO;

void AdjustmentsFixture::SetUp()
{
    // The base comes first, since the folder and the security data used below are its work.
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    // Both ini folders point into the test's folder, which keeps settings from outside the test
    // away from it.
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    ASSERT_NO_FATAL_FAILURE(
        placeDataFiles({"ACERTBAL", "PRODUTO", "FILIAIS", "LASTLANC", "POSESTOK"}));
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::bindProgramGlobals();
    shell::ShellGlobals::enterTab = 0;
    // Room 1 is the working room, the one the product lookup searches.
    shell::ShellGlobals::filialAtual = 1;

    const int16_t user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    // The administrator is logged in only to grant ANA her rights to the form. The tests
    // themselves run under ANA's login, whose handle goes into the shell's globals.
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("CadastraAcertoBalanco"), 0b11));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    // A handle of 0 means that the login failed, and the form would then be tested without a user.
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);

    adjustments::registerProcedures();
    // Answers the way a lookup does: resposta 1 with the chosen room left in the record, or 2 when
    // nothing was picked. A chosenRoom of 0 plays the user who cancels.
    win::NamedProcedures::add(QStringLiteral("PesquisaTrevolandimes"), [this]() -> QCoro::Task<> {
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = chosenRoom;
        const bool found = chosenRoom && FILIAIS.get(FILIAIS.rec().CHAVE_01);
        rt::Context::current().resposta = found ? 1 : 2;
        co_return;
    });
    // The real lookup lists the working room's products.
    win::NamedProcedures::add(QStringLiteral("PesquisaProdutos"), [this]() -> QCoro::Task<> {
        // Follows the shell's working room and not chosenRoom, so a product can be picked that the
        // form's room does not have. An empty chosenProduct plays the cancelled lookup.
        PRODUTO.rec().clear();
        PRODUTO.rec().CODIGOFILIAL = quint32(shell::ShellGlobals::filialAtual);
        PRODUTO.rec().CODIGOPRODUTO = chosenProduct;
        const bool found = !chosenProduct.isEmpty() && PRODUTO.get(PRODUTO.rec().CHAVE_01);
        rt::Context::current().resposta = found ? 1 : 2;
        co_return;
    });

    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(FILIAIS.open());
    // Room 1 is CENTRAL and room 2 FILIAL; tests recognise the chosen room by these names.
    for (quint32 room : {1u, 2u}) {
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = room;
        FILIAIS.rec().NOMEFILIAL = room == 1 ? "CENTRAL" : "FILIAL";
        ASSERT_TRUE(FILIAIS.add());
    }
    FILIAIS.close();
}

void AdjustmentsFixture::TearDown()
{
    // Open windows still use the login, the services and the files, so they have to be closed
    // before any of these goes.
    EXPECT_TRUE(harness.closeAll());
    win::BrowseServices::restoreDefaults();
    shell::ShellGlobals::loginHandle = 0;
    shell::ShellGlobals::filialAtual = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    // Undone before the base's TearDown, in the reverse order of SetUp, because the current folder
    // is the one the base provided.
    m_current.reset();
    SecurityFixture::TearDown();
}

// The text must be a valid number, since the parsed value is taken without a check.
rt::Decimal AdjustmentsFixture::d(const char *text)
{
    return rt::Decimal::parse(QString::fromLatin1(text)).value();
}

void AdjustmentsFixture::addProduct(const AdjustedProduct &p)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(PRODUTO.open());
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = p.room;
    pro.CODIGOPRODUTO = p.code;
    pro.NOMEPRODUTO = QStringLiteral("PRODUTO ") + p.code;
    pro.EMBALAGEM = "CX";
    // The package size is a whole number in the file, so a fraction given here would be cut off.
    pro.QUANTEMBALAGEM = quint32(p.packageSize.toString().toDouble());
    pro.ESTOQUEATUAL = p.stock;
    pro.PONTOCRITICO = p.critical;
    pro.PRECOCUSTO = p.cost;
    pro.PRECOCUSTOMEDIO = p.cost;
    ASSERT_TRUE(PRODUTO.add());
    PRODUTO.close();
}

// Writes the adjustment alone. The product's stock is not moved, so a test has to seed a stock
// that already includes the quantity, and the cost and the total stay cleared.
void AdjustmentsFixture::addAdjustment(quint32 sequence, quint32 room, const QString &code,
                                       int32_t day, const char *type, const char *quantity)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(ACERTBAL.open());
    auto &ace = ACERTBAL.rec();
    ace.clear();
    ace.SEQUENCIA = sequence;
    ace.CODIGOFILIAL = quint16(room);
    ace.CODIGOPRODUTO = code;
    ace.DATAMOVIMENTO = day;
    ace.TIPOMOVIMENTO = QString::fromLatin1(type);
    ace.QUANTIDADE = d(quantity);
    ASSERT_TRUE(ACERTBAL.add());
    ACERTBAL.close();
}

// Adds a day to the file the form compares its date with; without such a record it accepts
// whatever date is typed.
void AdjustmentsFixture::addPostingDate(int32_t day)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::LASTLANC.open());
    data::LASTLANC.rec().clear();
    data::LASTLANC.rec().ULTIMAATUALIZACAO = day;
    ASSERT_TRUE(data::LASTLANC.add());
    data::LASTLANC.close();
}

AdjustedProduct AdjustmentsFixture::product(quint32 room, const QString &code)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    AdjustedProduct p;
    p.room = room;
    p.code = QStringLiteral("<none>");
    if (!PRODUTO.open())
        return p;
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = room;
    pro.CODIGOPRODUTO = code;
    if (PRODUTO.get(pro.CHAVE_01)) {
        p.code = code;
        p.stock = pro.ESTOQUEATUAL.value();
        p.critical = pro.PONTOCRITICO.value();
        p.cost = pro.PRECOCUSTO.value();
    }
    PRODUTO.close();
    return p;
}

QStringList AdjustmentsFixture::adjustments()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    if (!ACERTBAL.open())
        return {QStringLiteral("<not open>")};
    // Reads in the order of the key that callForm() finds a sequence number by, so the rows come
    // by number: "1/1/PE/E/3.0000/7.50/2.50" is number, room, product, type, quantity, total and
    // cost.
    ACERTBAL.setKeyOrder(ACERTBAL.rec().CHAVE_02);
    while (ACERTBAL.next()) {
        const auto &ace = ACERTBAL.rec();
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                    .arg(ace.SEQUENCIA.value())
                    .arg(ace.CODIGOFILIAL.value())
                    .arg(ace.CODIGOPRODUTO.clipped(), ace.TIPOMOVIMENTO.clipped(),
                         ace.QUANTIDADE.value().toString(), ace.VALORTOTAL.value().toString(),
                         ace.PRECOCUSTO.value().toString());
    }
    ACERTBAL.close();
    return rows;
}

rt::Context &AdjustmentsFixture::callForm(int request, quint32 sequence)
{
    // Reset before the start, so that the answer of an earlier form in the same test is not taken
    // for this one's.
    formAnswer = WindowHarness::unanswered;
    rt::Context &context = harness.start([this, request, sequence]() -> QCoro::Task<> {
        data::FileUse::take(ACERTBAL);
        ACERTBAL.rec().clear();
        // Request 1 starts from a cleared record. The others read the stored adjustment first, as
        // the form works on the record it finds in the buffer.
        if (request != 1) {
            ACERTBAL.rec().SEQUENCIA = sequence;
            ACERTBAL.watch();
            ACERTBAL.get(ACERTBAL.rec().CHAVE_02);
        }
        // Resumes only when the form has closed, so the file stays in use for as long as the form
        // is up.
        formAnswer = co_await win::call(request, adjustments::CadastraAcertoBalanco);
        data::FileUse::release(ACERTBAL);
    });
    // Kept for formStock(), which therefore works only for a form opened through callForm().
    formContext = &context;
    return context;
}

// Null when the window does not appear within the wait, so callers assert the result before they
// use it.
win::FormPanel *AdjustmentsFixture::form(int wait)
{
    QWidget *window = harness.find(formName, wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

rt::Decimal AdjustmentsFixture::formStock()
{
    // Record buffers belong to a context. Without this scope the stock would come from the test's
    // own buffer and not from the form's.
    rt::ContextScope scope(*formContext);
    return PRODUTO.rec().ESTOQUEATUAL.value();
}

void AdjustmentsFixture::retype(const QString &control, const QString &text)
{
    win::FormPanel *f = form();
    auto *edit = qobject_cast<QLineEdit *>(f ? f->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    QTest::mouseClick(edit, Qt::LeftButton); // the clerk moves there (its entered step acts)
    ASSERT_TRUE(harness.waitFor([&] { return edit->hasFocus(); })) << qPrintable(control);
    // Emptying the field first lets an empty text clear it, as the test with a blank date needs.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Leaving the field is what makes the form take the entry and run its checks.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Only clicks. Whether the form closes or refuses is for the caller to wait for, through
// formEnded() or a message.
void AdjustmentsFixture::pressOk()
{
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    ASSERT_TRUE(harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK"))));
}

// Empty when nothing has been recorded, so it can be compared at any time, also right after the
// messages were cleared.
QString AdjustmentsFixture::lastMessage() const
{
    return recorder.messages.isEmpty() ? QString() : recorder.messages.last().text;
}
