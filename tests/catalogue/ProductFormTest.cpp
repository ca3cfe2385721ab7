/*
 * Drives the product form the way a user would, with key presses, clicks and recorded message
 * windows, and checks what reaches the product, stock position and opening files. The fixture runs
 * the form as a coroutine beside the test body, and the helpers at the top enter contexts of their
 * own to seed files or read them back. Results return through formAnswer, the message recorder and
 * the stored records. A test starts a form, waits for its panel, types and clicks, and lets the
 * form end before it relies on the saved data. One further test covers the bar code rules with no
 * window.
 */
#include "CatalogueFixture.h"

#include "catalogue/CadastraProdutos.h"
#include "catalogue/ProductBarCode.h"

#include "shell/FileChooser.h"
#include "shell/NeatMessageOptions.h"
#include "shell/ShellGlobals.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/ALIQUOTA.h"
#include "data/files/FILIAIS.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "platform/rt/DayDate.h"
#include "qbe/TagSetStore.h"
#include "stock/RebuildLock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "Typist.h"

using data::PRODUTO;

namespace {

// One name serves to find the panel, to wait for its end and to set the login's rights, so the
// three uses have to agree.
const QString productFormName = QStringLiteral("CadastraProdutos");

// ASSERT_TRUE returns from the function it stands in, which is why the seeding helpers return
// void. A failure here is recorded, but the calling test still runs on.
void addProductRoom(quint32 code)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::FILIAIS.open());
    data::FILIAIS.rec().clear();
    data::FILIAIS.rec().CODIGOFILIAL = code;
    data::FILIAIS.rec().NOMEFILIAL = "CENTRAL";
    ASSERT_TRUE(data::FILIAIS.add());
    data::FILIAIS.close();
}

// The company's state and the ICMS rates known per state.
void setCompanyState(const QString &state, const std::vector<std::pair<QString, QString>> &rates)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::USUARIO.open() && data::ALIQUOTA.open());
    data::USUARIO.rec().clear();
    data::USUARIO.rec().USUARIOESTADO = state;
    // This adds a further record and replaces none: after a second call the earlier profile is
    // still in the file, and so are the rates added before it.
    ASSERT_TRUE(data::USUARIO.add());
    for (const auto &[uf, icms] : rates) {
        data::ALIQUOTA.rec().clear();
        data::ALIQUOTA.rec().ESTADO = uf;
        data::ALIQUOTA.rec().ICMS = rt::Decimal::parse(icms).value();
        ASSERT_TRUE(data::ALIQUOTA.add());
    }
    data::USUARIO.close();
    data::ALIQUOTA.close();
}

// What `row` makes of the product stored under this code in stock room 1.
QString storedProductAs(const QString &code, const std::function<QString()> &row)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    if (!PRODUTO.open())
        return QStringLiteral("<not open>");
    auto &pro = PRODUTO.rec();
    pro.clear();
    // The lookup takes its key from the buffer, so room and code are both filled in on a cleared
    // record before get() is called.
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = code;
    const QString found = PRODUTO.get(pro.CHAVE_01) ? row() : QStringLiteral("<none>");
    PRODUTO.close();
    return found;
}

// "rate/bar code/status" of the product stored under this code in stock room 1.
QString storedProduct(const QString &code)
{
    return storedProductAs(code, [] {
        const auto &pro = PRODUTO.rec();
        // The rate's text keeps its two decimals, so a product without a rate reads "0.00" and not
        // "0".
        return pro.ALIQUO_IMP.value().toString() + u'/' + pro.CODIGO_BARRAS.clipped() + u'/' +
               pro.SITUACAO.clipped();
    });
}

// "group/name/package/bar code" of the product stored under this code in stock room 1.
QString typedProduct(const QString &code)
{
    return storedProductAs(code, [] {
        const auto &pro = PRODUTO.rec();
        // An empty field keeps its place between the slashes: a product with no group and no
        // package reads "0/Arruela//789000000002".
        return QString::number(pro.CODIGOGRUPO.value()) + u'/' + pro.NOMEPRODUTO.clipped() + u'/' +
               pro.EMBALAGEM.clipped() + u'/' + pro.CODIGO_BARRAS.clipped();
    });
}

// Every stock position as "room/product/day balance cost", in record order.
QStringList positions()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    // A failed open gives a list with one entry, so a test that expects no positions can't pass
    // because of it.
    if (!data::POSESTOK.open())
        return {QStringLiteral("<not open>")};
    QStringList found;
    // This is a reference to the file's buffer, so after next() the same name shows the record
    // just read.
    auto &pose = data::POSESTOK.rec();
    data::POSESTOK.setRecordOrder();
    while (data::POSESTOK.next())
        found << QStringLiteral("%1/%2/%3 %4 %5 %6")
                     .arg(pose.CODIGOFILIAL.value())
                     .arg(pose.CODIGOPRODUTO.clipped())
                     .arg(pose.ULTIMAATUALIZACAO.value())
                     .arg(pose.SALDO.value().toString(), pose.PRECOCUSTO.value().toString(),
                          pose.PRECOCUSTOMEDIO.value().toString());
    data::POSESTOK.close();
    return found;
}

// Counts the records of the opening file. A failed open gives -1, which keeps it distinct from an
// empty file's 0.
int64_t openings()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    if (!data::ABERTURA.open())
        return -1;
    const int64_t count = data::ABERTURA.records();
    data::ABERTURA.close();
    return count;
}

// Expected answers of isNone and isShort for one text. Both false means a bar code that passes the
// length rule.
struct BarCodeCase
{
    const char *text;
    bool none, tooShort;
};

} // namespace

// Runs the product form in stock room 1. Since the form is a coroutine, callProductForm returns
// while it is still open; formEnded then waits for it and leaves its answer in formAnswer.
class ProductFormTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // The helpers look products up under room 1, so the form has to work in that room too, and
        // the room needs a record of its own.
        shell::ShellGlobals::filialAtual = 1;
        addProductRoom(1);
    }
    void TearDown() override
    {
        CatalogueFixture::TearDown();
        // The lock's clock and the current room are static and outlive the fixture object, so both
        // are put back for the tests that follow.
        stock::RebuildLock::setClock({});
        shell::ShellGlobals::filialAtual = 0;
    }
    // The product form on a context of its own: insert on a cleared buffer.
    void callProductForm(int request)
    {
        // Reset before the start, so that the answer of an earlier form in the same test can't be
        // taken for this one's. Request 1 inserts a product and 8 opens the form in search mode.
        formAnswer = WindowHarness::unanswered;
        harness.start([this, request]() -> QCoro::Task<> {
            data::FileUse::take(PRODUTO);
            PRODUTO.rec().clear();
            // The coroutine is suspended here while the form is open, and the test body goes on
            // typing and clicking meanwhile. The answer is stored and the file released after the
            // form has ended.
            formAnswer = co_await win::call(request, catalogue::CadastraProdutos);
            data::FileUse::release(PRODUTO);
        });
    }
    // Finds the form's panel, waiting up to the given time. With 0 it tells whether the form is
    // open right now, which is how the tests check that a refused save has left it standing.
    win::FormPanel *form(int wait = WindowHarness::timeout)
    {
        return formPanel(productFormName, wait);
    }
    // A new product with this code and name, saved with OK.
    void insertProduct(const QString &code, const QString &name)
    {
        // Comes back right after the click on OK, so the caller has to wait with formEnded()
        // before reading the file. The bar code, group and package are left to the form.
        callProductForm(1);
        win::FormPanel *f = form();
        ASSERT_TRUE(f);
        retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), code);
        retype(f, QStringLiteral("?PRO:NOMEPRODUTO"), name);
        harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK")));
    }
    // The form has ended and handed back its answer (see WindowHarness::ended); a
    // form that stays says why.
    bool formEnded()
    {
        const bool ended = harness.ended(productFormName, &formAnswer);
        // The wait for the end has already run out here, so the panel is looked for without a
        // further wait. The failure text joins the form's own message line with the last message
        // window.
        if (!ended && form(0))
            ADD_FAILURE() << "still open: "
                          << form(0)
                                 ->findChild<QLabel *>(QStringLiteral("?FormMessage"))
                                 ->text()
                                 .toStdString()
                          << " / "
                          << (recorder.messages.isEmpty()
                                  ? std::string()
                                  : recorder.messages.last().text.toStdString());
        return ended;
    }
};

// A proposal is "789" followed by nine digits taken from the product code. Letters and punctuation
// are dropped, a longer run is cut after its ninth digit and a shorter one is filled with zeros on
// the left. So "X12" leaves 12, which becomes 000000012 and gives 789000000012, while a code with
// no digits gives nine zeros.
TEST(ProductBarCode, ProposalAndLengthRules)
{
    EXPECT_EQ(catalogue::barcode::proposed(QStringLiteral("AB-12/345.678-9")),
              QStringLiteral("789123456789"));
    EXPECT_EQ(catalogue::barcode::proposed(QStringLiteral("ABC")), QStringLiteral("789000000000"));
    EXPECT_EQ(catalogue::barcode::proposed(QStringLiteral("X12")), QStringLiteral("789000000012"));
    EXPECT_EQ(catalogue::barcode::proposed(QStringLiteral("12345678901234")),
              QStringLiteral("789123456789"));
    // Twelve zeros count as no bar code, just as blank text does, and neither of the two is
    // reported as short. The other cases stand on both sides of the limit, at eleven and twelve
    // characters.
    const BarCodeCase cases[] = {
        {"", true, false},
        {"000000000000", true, false},
        {"789", false, true},
        {"78912345678", false, true},   // eleven
        {"789123456789", false, false}, // twelve
        {"1234567890AB", false, false}, // only the length is tested
    };
    for (const BarCodeCase &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(catalogue::barcode::isNone(text), c.none) << c.text;
        EXPECT_EQ(catalogue::barcode::isShort(text), c.tooShort) << c.text;
    }
    // Twelve digits are drawn; letters and no bar code draw nothing.
    EXPECT_EQ(catalogue::barcode::drawnDigits(QStringLiteral("789123456789")),
              QStringLiteral("789123456789"));
    EXPECT_TRUE(catalogue::barcode::drawnDigits(QStringLiteral("1234567890AB")).isEmpty());
    EXPECT_TRUE(catalogue::barcode::drawnDigits(QStringLiteral("000000000000")).isEmpty());
}

struct StateRateCase
{
    const char *state;
    const char *expected;
};

TEST_F(ProductFormTest, NewProductTakesTheCompanyStatesRateAndAProposedBarCode)
{
    // SP's 18.00 is there as a rival: the product must get 12.00 because the company's state is
    // PR.
    setCompanyState(QStringLiteral("PR"), {{QStringLiteral("PR"), QStringLiteral("12.00")},
                                           {QStringLiteral("SP"), QStringLiteral("18.00")}});
    insertProduct(QStringLiteral("AB-12/345.678-9"), QStringLiteral("Luva de raspa"));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(storedProduct(QStringLiteral("AB-12/345.678-9")),
              QStringLiteral("12.00/789123456789/ATIVO"));

    // The last profile record names a state without a rate: 0.
    setCompanyState(QStringLiteral("AC"), {});
    insertProduct(QStringLiteral("B2"), QStringLiteral("Bota"));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(storedProduct(QStringLiteral("B2")), QStringLiteral("0.00/789000000002/ATIVO"));

    // 18.00 stays only where the state's rate is 18.00.
    setCompanyState(QStringLiteral("SP"), {});
    // The last call passed no rates, so the 18.00 expected here comes from the SP record written
    // at the start of this test.
    insertProduct(QStringLiteral("C3"), QStringLiteral("Capacete"));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(storedProduct(QStringLiteral("C3")), QStringLiteral("18.00/789000000003/ATIVO"));
}

TEST_F(ProductFormTest, ShortBarCodeIsRefusedAndARepeatedCodeNamesTheKey)
{
    // Takes the key of room 1 and A1, which the second form then tries to use again.
    insertProduct(QStringLiteral("A1"), QStringLiteral("Arruela"));
    ASSERT_TRUE(formEnded());

    callProductForm(1);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    f->window()->activateWindow(); // a value is taken as the focus leaves it
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    // The message's own look, as the message window is asked for it: bold on white.
    QString look;
    // The look is held in static options, so it is read inside the callback, at the moment the
    // message is put, and kept in a local for the check below.
    recorder.onMessage = [&](const win::Message &m) {
        if (m.caption == u"Aviso")
            look = QStringLiteral("%1 %2 %3")
                       .arg(shell::NeatMessageOptions::fontStyle())
                       .arg(shell::NeatMessageOptions::useColor())
                       .arg(shell::NeatMessageOptions::color());
    };
    // Eleven digits, one fewer than the length rule asks for. Retyping also moves the focus on,
    // and that is when the form tests the value.
    retype(f, QStringLiteral("?PRO:CODIGO_BARRAS"), QStringLiteral("78912345678"));
    ASSERT_TRUE(
        harness.waitFor([&] { return recorder.captions().contains(QStringLiteral("Aviso")); }));
    EXPECT_EQ(recorder.messages.last().text, catalogue::barcode::shortMessage);
    EXPECT_EQ(recorder.messages.last().icon, win::Icon::Question);
    // 700 is the bold weight, 1 means the colour is in use, and 16777215 is 0xFFFFFF, white.
    EXPECT_EQ(look, QStringLiteral("700 1 16777215"));
    // The callback refers to the local variable look, so it is taken out before that variable goes
    // out of scope.
    recorder.onMessage = nullptr;
    // The field has to be blank again, or the product code entered next would find a bar code in
    // place and propose none. A1 has the single digit 1, hence 789000000001.
    retype(f, QStringLiteral("?PRO:CODIGO_BARRAS"), QString());
    retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), QStringLiteral("A1"));
    // A product code with the bar code left blank proposes one, shown in its control.
    EXPECT_EQ(qobject_cast<QLineEdit *>(f->control(QStringLiteral("?PRO:CODIGO_BARRAS")))
                  ->text()
                  .trimmed(),
              QStringLiteral("789000000001"));
    retype(f, QStringLiteral("?PRO:NOMEPRODUTO"), QStringLiteral("Outra arruela"));
    harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor(
        [&] { return recorder.captions().contains(QStringLiteral("Erro de Chave Duplicada")); }));
    EXPECT_TRUE(
        recorder.messages.last().text.endsWith(QStringLiteral("Filial + Código do produto")))
        << recorder.messages.last().text.toStdString();
    // The warning is the refusal's last step: the form and the file are read after it.
    ASSERT_TRUE(form(0));
    EXPECT_EQ(storedProduct(QStringLiteral("A1")), QStringLiteral("0.00/789000000001/ATIVO"));
}

TEST_F(ProductFormTest, RightsHideTheStockTheCriticalPointAndTheStatus)
{
    using namespace catalogue::productRights;
    // Fifteen bits set stand for a login with the rights tested here. A case clears one of them,
    // so a hidden control can be put down to that one right.
    const unsigned every = 0x7fff;
    // The state's rate (none here: 0) was set after the copy: Cancel asks first.
    recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    // The stock right is written with its full name because the using directive alone would leave
    // it ambiguous with the stock namespace.
    const std::pair<unsigned, const char *> cases[] = {
        {every & ~catalogue::productRights::stock, "?PRO:ESTOQUEATUAL"},
        {every & ~criticalPoint, "?PRO:PONTOCRITICO"},
        {every & ~status, "?PRO:SITUACAO"},
    };
    for (const auto &[word, hidden] : cases) {
        // The rights are set before the form is started, and a fresh form is opened for this case
        // so that nothing carries over from the one before.
        loginWith(productFormName, int(word));
        callProductForm(1);
        win::FormPanel *f = form();
        ASSERT_TRUE(f);
        // The result of the wait is not tested. If it runs out, the loop below names the control
        // whose visibility is wrong.
        harness.waitFor([&] {
            for (const char *name : {"?PRO:ESTOQUEATUAL", "?PRO:PONTOCRITICO", "?PRO:SITUACAO"})
                if (f->control(QString::fromLatin1(name))->isVisible() !=
                    (std::string(name) != hidden))
                    return false;
            return true;
        });
        for (const char *name : {"?PRO:ESTOQUEATUAL", "?PRO:PONTOCRITICO", "?PRO:SITUACAO"})
            EXPECT_EQ(f->control(QString::fromLatin1(name))->isVisible(),
                      std::string(name) != hidden)
                << name << " without " << hidden;
        ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
        ASSERT_TRUE(formEnded());
    }
    // Without "OK" the button is disabled.
    loginWith(productFormName, int(every & ~ok));
    callProductForm(1);
    ASSERT_TRUE(form());
    EXPECT_FALSE(form()->findChild<QPushButton *>(QStringLiteral("?OK"))->isEnabled());
}

TEST_F(ProductFormTest, DittoTakesTheCodeOfTheProductSavedLast)
{
    insertProduct(QStringLiteral("X9"), QStringLiteral("Parafuso"));
    ASSERT_TRUE(formEnded());
    callProductForm(1);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    auto *code = qobject_cast<QLineEdit *>(f->control(QStringLiteral("?PRO:CODIGOPRODUTO")));
    // Focus and key presses reach the field as they would for a user once the window is active, so
    // the test waits for that before it sends the key.
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    code->setFocus();
    // Ctrl with the apostrophe is the ditto key. It fills the control that has the focus with that
    // field's value from the product saved last, so the focus must be in the code first.
    QTest::keyClick(code, Qt::Key_Apostrophe, Qt::ControlModifier);
    harness.waitFor([&] { return code->text().trimmed() == u"X9"; });
    EXPECT_EQ(code->text().trimmed(), QStringLiteral("X9"));
}

TEST_F(ProductFormTest, DittoRepeatsTheReadOnlyStockAndCostOfTheProductSavedLast)
{
    {
        // The inner block ends this context before the form is started.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(PRODUTO.open());
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = "A1";
        pro.NOMEPRODUTO = "ARRUELA";
        // Stock and cost are written straight to the file because the form shows both as
        // read-only. The average cost stays unset, which matters for the checks on A2 at the end.
        pro.ESTOQUEATUAL = rt::Decimal::parse(QStringLiteral("7.5")).value();
        pro.PRECOCUSTO = rt::Decimal::parse(QStringLiteral("12.34")).value();
        ASSERT_TRUE(PRODUTO.add());
        PRODUTO.close();
    }
    // Saving a change makes it the product saved last.
    callForm(catalogue::CadastraProdutos, 2, [] {
        // Request 2 changes an existing record, so the buffer is loaded with A1 by its key. The
        // returned value tells whether it was found.
        data::FileUse::take(PRODUTO);
        PRODUTO.rec().clear();
        PRODUTO.rec().CODIGOFILIAL = 1;
        PRODUTO.rec().CODIGOPRODUTO = "A1";
        return PRODUTO.get(PRODUTO.rec().CHAVE_01);
    });
    ASSERT_TRUE(form());
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());

    callProductForm(1);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    for (const char *name : {"?PRO:ESTOQUEATUAL", "?PRO:PRECOCUSTO"}) {
        auto *edit = qobject_cast<QLineEdit *>(f->control(QString::fromLatin1(name)));
        // Being read-only keeps typing out of these two fields, so a value that turns up in A2 can
        // have come from the ditto key alone.
        ASSERT_TRUE(edit && edit->isReadOnly()) << name;
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Apostrophe, Qt::ControlModifier);
    }
    retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), QStringLiteral("A2"));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());
    rt::Context reader;
    rt::ContextScope scope(reader);
    ASSERT_TRUE(PRODUTO.open());
    PRODUTO.rec().clear();
    PRODUTO.rec().CODIGOFILIAL = 1;
    PRODUTO.rec().CODIGOPRODUTO = "A2";
    ASSERT_TRUE(PRODUTO.get(PRODUTO.rec().CHAVE_01));
    // The stock field carries four decimals, so the 7.5 that was stored reads back as 7.5000.
    EXPECT_EQ(PRODUTO.rec().ESTOQUEATUAL.value().toString(), QStringLiteral("7.5000"));
    EXPECT_EQ(PRODUTO.rec().PRECOCUSTO.value(),
              rt::Decimal::parse(QStringLiteral("12.34")).value());
    // With no average of its own the stock opens at its cost price, the product's average.
    EXPECT_EQ(PRODUTO.rec().PRECOCUSTOMEDIO.value(),
              rt::Decimal::parse(QStringLiteral("12.34")).value());
    // The list checked next has one entry, for A2. A1 was added straight to the file and then
    // saved as a change, and no position was opened for it.
    PRODUTO.close();
    // Saved with a stock: the day's position opens with it, so a rebuild starts there.
    EXPECT_EQ(positions(),
              QStringList{QStringLiteral("1/A2/%1 7.5000 12.34 12.34").arg(rt::today())});
}

TEST_F(ProductFormTest, AProductWithAStockWaitsForAnotherStationsRebuildOfItsRoom)
{
    stock::RebuildLock::setClock([] { return int64_t(5000); }); // the run stays live
    stock::RebuildLock run;
    // Room 1 is the room the form works in. Taking the lock under another station's name makes the
    // form meet a rebuild that isn't its own.
    ASSERT_TRUE(run.acquire(1, QStringLiteral("OUTRA#9")));
    formAnswer = WindowHarness::unanswered;
    // callProductForm would clear the buffer, so this test starts the form itself. Stock and cost
    // are read-only in the form and have to be in the record before it opens; without a stock the
    // save would not show the wait for the lock.
    harness.start([this]() -> QCoro::Task<> {
        data::FileUse::take(PRODUTO);
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.ESTOQUEATUAL = rt::Decimal::parse(QStringLiteral("7.5")).value();
        pro.PRECOCUSTO = rt::Decimal::parse(QStringLiteral("12.34")).value();
        formAnswer = co_await win::call(1, catalogue::CadastraProdutos);
        data::FileUse::release(PRODUTO);
    });
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), QStringLiteral("A2"));
    retype(f, QStringLiteral("?PRO:NOMEPRODUTO"), QStringLiteral("Arruela"));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] {
        return !recorder.messages.isEmpty() &&
               recorder.messages.last().text == stock::RebuildLock::busyMessage();
    }));
    // The warning is the refusal's last step: the form is read after it.
    ASSERT_TRUE(form(0));
    EXPECT_EQ(qobject_cast<QLineEdit *>(f->control(QStringLiteral("?PRO:CODIGOPRODUTO")))
                  ->text()
                  .trimmed(),
              QStringLiteral("A2"));
    // The refusal has to come before anything is written: product, stock position and opening must
    // all be missing, not just the last of them.
    EXPECT_EQ(typedProduct(QStringLiteral("A2")), QStringLiteral("<none>"));
    EXPECT_EQ(positions(), QStringList{});
    EXPECT_EQ(openings(), 0);

    // Once the run has ended the same form saves the product and its opening.
    run.release();
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(typedProduct(QStringLiteral("A2")), QStringLiteral("0/Arruela//789000000002"));
    EXPECT_EQ(positions(),
              QStringList{QStringLiteral("1/A2/%1 7.5000 12.34 12.34").arg(rt::today())});
    EXPECT_EQ(openings(), 1);
}

TEST_F(ProductFormTest, SearchModeHidesTheLookupAndPictureButtons)
{
    callProductForm(8);
    // The ?QbeWork button belongs to the search mode, so waiting for it makes sure that mode is up
    // before the controls are examined.
    ASSERT_TRUE(harness.find(QStringLiteral("?QbeWork")));
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    // isHidden() tells whether the control itself was hidden, while isVisible() would also be
    // false for a control on a tab page that isn't in front. The result of the wait is left to the
    // checks below, which name the control at fault.
    harness.waitFor([&] {
        for (const char *name :
             {"?LookupButton", "?LookupButton:2", "?LookupButton:3", "?LookupButton:4"}) {
            QWidget *control = f->findChild<QWidget *>(QString::fromLatin1(name));
            if (!control || !control->isHidden())
                return false;
        }
        return true;
    });
    for (const char *name :
         {"?LookupButton", "?LookupButton:2", "?LookupButton:3", "?LookupButton:4"}) {
        QWidget *control = f->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(control) << name;
        EXPECT_TRUE(control->isHidden()) << name;
    }
    for (const char *name : {"?BuscaImagem", "?TRANSLATEDDATA", "?Image1"}) {
        // A control that was not created at all passes as well as one that is hidden.
        QWidget *control = f->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_TRUE(!control || control->isHidden()) << name;
    }
    // The criteria themselves stay.
    EXPECT_FALSE(f->control(QStringLiteral("?PRO:CODIGOPRODUTO"))->isHidden());
    EXPECT_FALSE(f->control(QStringLiteral("?PRO:PRECOCUSTO"))->isHidden());
}

// A validity date typed in search mode is a criterion of its own: tagging finds the
// products with that date and no other.
TEST_F(ProductFormTest, AValidityDateTypedInSearchModeFindsTheProductsWithIt)
{
    // The tag store is one instance for the whole process, so tags left by an earlier test have to
    // go first.
    qbe::TagSetStore::instance().clearSet(1, QStringLiteral("PRODUTO"));
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(PRODUTO.open());
        // makeDate takes month, day and year, so the first value is 15 March 2027, typed further
        // down as 15/03/2027.
        const int32_t march = rt::makeDate(3, 15, 2027), april = rt::makeDate(4, 1, 2027);
        // V2, with the other date, stands between the two matches. The expected true, false, true
        // therefore can't come from tagging a first run of records or the whole file.
        for (const auto &[code, validity] :
             {std::pair{"V1", march}, std::pair{"V2", april}, std::pair{"V3", march}}) {
            auto &pro = PRODUTO.rec();
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOPRODUTO = QString::fromLatin1(code);
            pro.NOMEPRODUTO = QStringLiteral("LUVA ") + QString::fromLatin1(code);
            pro.VALIDADE = validity;
            ASSERT_TRUE(PRODUTO.add());
        }
        PRODUTO.close();
    }
    callProductForm(8);
    ASSERT_TRUE(harness.find(QStringLiteral("?QbeWork")));
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    retype(f, QStringLiteral("?PRO:Validade"), QStringLiteral("15/03/2027"));
    ASSERT_TRUE(harness.click(QStringLiteral("?QbeWork")));
    // The click on ?QbeWork brings up a second window with the choice of action. If it doesn't
    // appear, the last recorded message is printed as the likely reason.
    QWidget *action = harness.find(QStringLiteral("QbeAction"));
    ASSERT_TRUE(action) << (recorder.messages.isEmpty()
                                ? std::string()
                                : recorder.messages.last().text.toStdString());
    ASSERT_TRUE(harness.click(harness.findIn<QPushButton>(action, QStringLiteral("?Select"))));
    ASSERT_TRUE(formEnded());
    // A search ended with ?Select answers 13, unlike the 1 of a product saved with OK.
    EXPECT_EQ(formAnswer, 13);
    QList<bool> tagged;
    // Tags are kept by record position, counted from 1, and the positions follow the order in
    // which V1, V2 and V3 were added.
    for (qint64 position = 1; position <= 3; ++position)
        tagged << qbe::TagSetStore::instance().isTagged(1, QStringLiteral("PRODUTO"), position);
    EXPECT_EQ(tagged, (QList<bool>{true, false, true}));
}

TEST_F(ProductFormTest, PictureOfTheCurrentFolderIsKeptByItsName)
{
    QPixmap sample(16, 8);
    sample.fill(Qt::red);
    ASSERT_TRUE(sample.save(pathOf("luva.png")));
    // The hook takes the place of the file dialog and returns the full path. The form has to cut
    // it down to the bare name, because the picture lies in the current folder.
    shell::FileChooser::setHook(
        [this](const QString &, const QString &, const QString &) { return pathOf("luva.png"); });
    callProductForm(1);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    // The picture button is on the second tab page, which must be in front before the button can
    // be clicked.
    f->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.click(QStringLiteral("?BuscaImagem")));
    auto *path = qobject_cast<QLineEdit *>(f->control(QStringLiteral("?PRO:IMAGEMDIR")));
    harness.waitFor([&] { return path->text().trimmed() == u"luva.png"; });
    // The hook is static and its lambda holds this fixture's pointer, so it is removed as soon as
    // the picture has been chosen.
    shell::FileChooser::setHook(nullptr);
    EXPECT_EQ(path->text().trimmed(), QStringLiteral("luva.png"));
    auto *image = f->findChild<QLabel *>(QStringLiteral("?Image1"));
    ASSERT_TRUE(image);
    // A pixmap that isn't null shows that the file was really loaded, and not just its name
    // stored.
    EXPECT_FALSE(image->pixmap().isNull());
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb catalogue_tests
// --gtest_filter=*ProductFormScreenshot*
TEST_F(ProductFormTest, ProductFormScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    callProductForm(1);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), QStringLiteral("AB-12/345.678-9"));
    retype(f, QStringLiteral("?PRO:NOMEPRODUTO"), QStringLiteral("Luva de raspa cano longo"));
    retype(f, QStringLiteral("?PRO:EMBALAGEM"), QStringLiteral("PAR"));
    // Gives the window time to finish drawing the typed values before it is grabbed.
    harness.settle(300);
    EXPECT_TRUE(f->window()->grab().save(dir + QStringLiteral("/ProductForm.png")));
}

// A product typed in by keyboard only: the group accepted with Tab leaves the next keys
// in the product code, at a typist's and at a scanner's pace.
TEST_F(ProductFormTest, KeysAfterAGroupAcceptedWithTabGoToTheNextFields)
{
    // The group has to exist for the 7 to be accepted as the field is left.
    addGroup(7, QStringLiteral("FERRAGENS"));
    const std::pair<const char *, int> paces[] = {{"typist", typist::normalPace},
                                                  {"scanner", typist::scannerPace}};
    int n = 1;
    for (const auto &[pace, delay] : paces) {
        SCOPED_TRACE(pace);
        callProductForm(1);
        win::FormPanel *f = form();
        ASSERT_TRUE(f);
        QWidget *maker = f->control(QStringLiteral("?PRO:CODFABRICANTE"));
        // The form puts its first focus on the manufacturer. Keys sent before that would land
        // elsewhere and shift the whole sequence by a field.
        ASSERT_TRUE(harness.waitFor([&] { return f->window()->focusWidget() == maker; }));
        // The code takes the number and n moves on, so the check below uses n - 1. In the first
        // round the code is BANCO1, n becomes 2, and 1 padded to nine digits gives the bar code
        // 789000000001.
        const QString code = QStringLiteral("BANCO%1").arg(n++);
        // Two Tabs go from the manufacturer to the group, 7 is typed there, and the next Tabs lead
        // through code, name and package. A key lost or sent astray at the group would show in the
        // stored product code.
        typist::type(f, QStringLiteral("\t\t7\t%1\tPARAFUSO SEXTAVADO\tUN\t").arg(code), delay);
        harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK")));
        ASSERT_TRUE(formEnded());
        EXPECT_EQ(typedProduct(code),
                  QStringLiteral("7/PARAFUSO SEXTAVADO/UN/789%1").arg(n - 1, 9, 10, QChar(u'0')));
    }
}

// Entering a blank bar code primes "789" with the cursor after it: the nine digits left,
// typed at a scanner's pace, make the twelve; typed over the selected "789", all twelve.
TEST_F(ProductFormTest, ThePrimedBarCodeTakesTheDigitsTypedAfterIt)
{
    struct PrimedCase
    {
        const char *code;
        bool selectFirst;
        const char *typed;
    };
    // Neither product code contains a digit, so a bar code proposed from it would be 789000000000.
    // The stored value can therefore be told apart from a proposal and must come from the keys
    // typed.
    const PrimedCase cases[] = {{"NOVE", false, "123456789"}, {"DOZE", true, "789987654321"}};
    for (const PrimedCase &c : cases) {
        SCOPED_TRACE(c.code);
        callProductForm(1);
        win::FormPanel *f = form();
        ASSERT_TRUE(f);
        auto *bars = qobject_cast<QLineEdit *>(f->control(QStringLiteral("?PRO:CODIGO_BARRAS")));
        ASSERT_TRUE(bars);
        // The clerk types into the active window.
        f->window()->activateWindow();
        ASSERT_TRUE(harness.waitFor([&] { return QApplication::activeWindow() == f->window(); }));
        // Tab by Tab from the first field to the bar code, nothing typed on the way.
        for (int i = 0; i < 20 && f->window()->focusWidget() != bars; ++i)
            QTest::keyClick(f->window()->windowHandle(), Qt::Key_Tab);
        // The loop gives up after twenty Tabs, so a bar code field that can't be reached is
        // reported here and doesn't hang the test.
        ASSERT_EQ(f->window()->focusWidget(), bars);
        EXPECT_EQ(bars->text(), QStringLiteral("789"));
        EXPECT_FALSE(bars->hasSelectedText());
        EXPECT_EQ(bars->cursorPosition(), 3);
        // Shift+Home selects from the cursor at position 3 back to the start, so the first digit
        // typed replaces the primed "789". Without it the nine digits follow the prefix: 789 and
        // 123456789 make twelve.
        if (c.selectFirst)
            QTest::keyClick(f->window()->windowHandle(), Qt::Key_Home, Qt::ShiftModifier);
        typist::type(f, QString::fromLatin1(c.typed) + u'\t', typist::scannerPace);
        // The product code is entered after the bar code here, so the test also shows that a bar
        // code already typed is not overwritten by a proposal.
        retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), QString::fromLatin1(c.code));
        retype(f, QStringLiteral("?PRO:NOMEPRODUTO"), QStringLiteral("ETIQUETA"));
        harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK")));
        ASSERT_TRUE(formEnded());
        EXPECT_EQ(typedProduct(QString::fromLatin1(c.code)),
                  c.selectFirst ? QStringLiteral("0/ETIQUETA//789987654321")
                                : QStringLiteral("0/ETIQUETA//789123456789"));
    }
}

// With Enter as Tab, a scanner's code and Enter with no pause between keys: each code
// entry keeps the code and the focus is on the next field.
TEST_F(ProductFormTest, AScannedCodeWithEnterAsTabMovesOnFromEachCodeEntry)
{
    // Group 7 and manufacturer 3 must exist, so that their codes are accepted without a lookup
    // window.
    addGroup(7, QStringLiteral("FERRAGENS"));
    addManufacturer(3, QStringLiteral("TRES"));
    struct Scan
    {
        const char *entry, *code, *shown;
    };
    // The last column is the text after the field is left. The group is filled with zeros to five
    // places and the manufacturer to six, while the product code and the bar code stay as scanned.
    const Scan scans[] = {
        {"?PRO:CODIGOGRUPO", "7", "00007"},
        {"?PRO:CODFABRICANTE", "3", "000003"},
        {"?PRO:CODIGOPRODUTO", "BANCO9", "BANCO9"},
        {"?PRO:CODIGO_BARRAS", "789987654321", "789987654321"},
    };
    // The setting is made before the form is started, so that Enter moves on as Tab does from the
    // first scan.
    shell::ShellGlobals::enterTab = 1;
    callProductForm(1);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    ASSERT_TRUE(harness.delivered());
    for (const Scan &s : scans) {
        SCOPED_TRACE(s.entry);
        auto *entry = qobject_cast<QLineEdit *>(f->control(QString::fromLatin1(s.entry)));
        ASSERT_TRUE(entry);
        EXPECT_TRUE(typist::scan(entry, QString::fromLatin1(s.code))); // and on to the next
        EXPECT_EQ(entry->text().trimmed(), QString::fromLatin1(s.shown));
        EXPECT_EQ(f->window(), QApplication::activeWindow()) << "no lookup over the form";
    }
}
