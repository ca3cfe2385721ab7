/*
 * Drives the supplier form through its window and then reads the data files back for what it
 * stored. A form case fills the files first, calls the form with request 1 to insert or 2 to
 * change, waits for the panel, types and presses a button. The files are compared after
 * formEnded() has seen the form hand back its answer, 1 for OK and 2 for Cancel, because the form
 * runs on a context of its own beside the test. One case needs no form and checks the text built
 * for the correspondence address directly.
 */
#include "SupplierFixture.h"

#include "suppliers/CorrespondenceAddress.h"

#include "data/files/FORNECE.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/rt/Picture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using data::FORNECE;

namespace {

const QString supplierFormName = QStringLiteral("CadastraFornecedor");
const QString duplicateKey = QStringLiteral("Erro de Chave Duplicada");

// The stored fields that suppliers() does not return, as text. They show the record's own form of
// a value, such as a zip without its hyphen, rather than what the control displays.
struct StoredSupplier
{
    QString date, zip, mailAddress;
};

// Reads under a context of its own that is current only for this call. A file that does not open
// and a code that is not on file both give three empty strings, so a comparison fails instead of
// the test stopping here.
StoredSupplier storedSupplier(quint32 code)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    StoredSupplier s;
    if (!FORNECE.open())
        return s;
    // The key is looked up from the record's own fields, so the code has to be in place before the
    // get.
    FORNECE.rec().CODIGOFORNE = code;
    if (FORNECE.get(FORNECE.rec().CHAVE_01))
        s = {FORNECE.rec().DATACADASTRO.clipped(), FORNECE.rec().CEP_R.clipped(),
             FORNECE.rec().ENDERECOC.text()};
    FORNECE.close();
    return s;
}

// The supplier forms open at the moment.
QList<win::FormPanel *> openSupplierForms()
{
    QList<win::FormPanel *> forms;
    // Two forms can be open under one procedure name, so they are collected from all widgets of
    // the application. Qt gives that list in no particular order, and it can hold hidden forms,
    // hence the visibility check.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *panel = qobject_cast<win::FormPanel *>(w);
            panel && panel->isVisible() && panel->declaration().procedure == supplierFormName)
            forms << panel;
    return forms;
}

} // namespace

class SupplierFormTest : public SupplierFixture
{
protected:
    win::FormPanel *form(int wait = WindowHarness::timeout)
    {
        return formPanel(supplierFormName, wait);
    }
    // The form has ended and handed back its answer (see WindowHarness::ended).
    bool formEnded() { return harness.ended(supplierFormName, &formAnswer); }
    QString shown(const QString &control)
    {
        auto *edit = qobject_cast<QLineEdit *>(form()->control(control));
        return edit ? edit->text().trimmed() : QStringLiteral("<none>");
    }
};

TEST_F(SupplierFormTest, InsertNumbersFromTheHighestCodeWithTodayAsDigits)
{
    // On an empty file the number is 1, and a cancel takes the record out again.
    callSupplierForm(1, 0);
    ASSERT_TRUE(form());
    EXPECT_EQ(shown(QStringLiteral("?FOR:CODIGOFORNE")), QStringLiteral("000001"));
    // The new record is on file as soon as the form shows its number, still without name and tax
    // number, hence "1//". That is how the number is reserved, and why Cancel has a record to
    // remove.
    EXPECT_EQ(suppliers(), QStringList{QStringLiteral("1//")});
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 2);
    EXPECT_TRUE(suppliers().isEmpty());

    // The highest code is now 41, so the next insert gets 41 + 1 = 42, shown with six digits.
    addSupplier(41, QStringLiteral("ACME"));
    callSupplierForm(1, 0);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(shown(QStringLiteral("?FOR:CODIGOFORNE")), QStringLiteral("000042"));
    // One value serves both checks below: the date shown through the picture and the digits stored
    // in the record.
    const int32_t today = rt::today();
    EXPECT_EQ(shown(QStringLiteral("?FOR:DATACADASTRO")),
              rt::Picture::parse(QStringLiteral("@D06")).format(today));
    retype(f, QStringLiteral("?FOR:NOMEFORNE"), QStringLiteral("Casa das Ferragens"));
    retype(f, QStringLiteral("?FOR:CEP_R"), QStringLiteral("80010-000"));
    pressOk(f);
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(suppliers(),
              (QStringList{QStringLiteral("41/ACME/"), QStringLiteral("42/Casa das Ferragens/")}));
    const StoredSupplier stored = storedSupplier(42);
    EXPECT_EQ(stored.date, rt::dayToDigits(today));
    EXPECT_EQ(stored.zip, QStringLiteral("80010000")); // the digits, shown through the picture
}

// Both forms are open together. The first holds 8 through the record it has already added, so the
// second finds 8 as the highest code and takes 9.
TEST_F(SupplierFormTest, TwoStationsInsertingAtOnceGetTwoNumbers)
{
    addSupplier(7, QStringLiteral("ACME"));
    callSupplierForm(1, 0);
    win::FormPanel *first = form();
    ASSERT_TRUE(first);
    callSupplierForm(1, 0);
    // form() could be satisfied by the first form, which is still open, so the wait is for a count
    // of two.
    ASSERT_TRUE(harness.waitFor([&] { return openSupplierForms().size() == 2; }));
    QStringList numbers;
    // The list is built once, before the first OK, so a form that closes during the loop does not
    // disturb the walk to the other.
    for (win::FormPanel *panel : openSupplierForms()) {
        numbers << qobject_cast<QLineEdit *>(panel->control(QStringLiteral("?FOR:CODIGOFORNE")))
                       ->text();
        // The name repeats the form's own number, so the stored list shows that neither form wrote
        // over the other's record.
        retype(panel, QStringLiteral("?FOR:NOMEFORNE"), QStringLiteral("Novo ") + numbers.last());
        pressOk(panel);
    }
    // The forms come in no fixed order, so the numbers are sorted before they are compared.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("000008"), QStringLiteral("000009")}));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(suppliers(), (QStringList{QStringLiteral("7/ACME/"), QStringLiteral("8/Novo 000008/"),
                                        QStringLiteral("9/Novo 000009/")}));
}

TEST_F(SupplierFormTest, OnlyARepeatedTaxNumberIsRefused)
{
    // Supplier 1 has the tax number to be repeated and supplier 2 has none, so the inserts below
    // take the codes 3 and 4.
    addSupplier(1, QStringLiteral("ACME"), QStringLiteral("12.345.678/0001-90"));
    addSupplier(2, QStringLiteral("Sem CNPJ"));

    // A second supplier without a tax number is stored.
    callSupplierForm(1, 0);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    retype(f, QStringLiteral("?FOR:NOMEFORNE"), QStringLiteral("Também sem CNPJ"));
    pressOk(f);
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);

    // ACME's tax number again: warning 24 names it, and the form keeps what was typed.
    callSupplierForm(1, 0);
    f = form();
    ASSERT_TRUE(f);
    retype(f, QStringLiteral("?FOR:NOMEFORNE"), QStringLiteral("Outra ACME"));
    retype(f, QStringLiteral("?FOR:CPFCGC"), QStringLiteral("12.345.678/0001-90"));
    pressOk(f);
    ASSERT_TRUE(harness.waitFor([&] { return recorder.captions().contains(duplicateKey); }));
    EXPECT_TRUE(recorder.messages.last().text.endsWith(QStringLiteral("CNPJ/CPF")))
        << recorder.messages.last().text.toStdString();
    // The warning is the refusal's last step; the typing and OK below need the form still open.
    ASSERT_TRUE(form(0));
    EXPECT_EQ(shown(QStringLiteral("?FOR:NOMEFORNE")), QStringLiteral("Outra ACME"));
    // A number nobody else has lets the same form finish. It is stored as 4, the code it was given
    // when it opened, so the refusal used up no number.
    retype(f, QStringLiteral("?FOR:CPFCGC"), QStringLiteral("98.765.432/0001-10"));
    pressOk(f);
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(suppliers(),
              (QStringList{QStringLiteral("1/ACME/12.345.678/0001-90"),
                           QStringLiteral("2/Sem CNPJ/"), QStringLiteral("3/Também sem CNPJ/"),
                           QStringLiteral("4/Outra ACME/98.765.432/0001-10")}));
}

// Supplier 5 becomes 9 while supplier 6 and its purchase 200 stay as they are. The untouched 6 in
// the results shows that the new code goes only to the purchases and items of the supplier that
// was changed.
TEST_F(SupplierFormTest, ANewCodeReachesThePurchasesAndTheirItems)
{
    addSupplier(5, QStringLiteral("ACME"));
    addSupplier(6, QStringLiteral("Outro"));
    addPurchase(5, 100);
    addPurchase(6, 200);
    callSupplierForm(2, 5);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    retype(f, QStringLiteral("?FOR:CODIGOFORNE"), QStringLiteral("9"));
    pressOk(f);
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    // Suppliers come in code order, so ACME moves behind Outro once its code is 9.
    EXPECT_EQ(suppliers(), (QStringList{QStringLiteral("6/Outro/"), QStringLiteral("9/ACME/")}));
    EXPECT_EQ(purchaseSuppliers(), (QStringList{QStringLiteral("9"), QStringLiteral("6")}));
    EXPECT_EQ(itemSuppliers(), (QStringList{QStringLiteral("9"), QStringLiteral("6")}));
    // The change is in the audit trail under the new code.
    EXPECT_TRUE(auditEntries().contains(QStringLiteral("AL/ 000009")));
}

// The five parts of a commercial address and the text expected from them, as UTF-8.
struct CorrespondenceCase
{
    const char *street, *district, *city, *state, *zip;
    const char *expected;
};

TEST(SupplierCorrespondenceAddress, LinesFromTheCommercialAddress)
{
    // 78 letters and the two characters of the line break make exactly 80, so nothing of the
    // district, city, state or zip can follow.
    const QString longStreet = QString(78, u'R');
    const CorrespondenceCase cases[] = {
        {"Rua XV de Novembro, 100   ", "Centro", "Curitiba", "PR", "80020310",
         "Rua XV de Novembro, 100\r\nCentro Curitiba PR\r\n80020-310"},
        // Blank parts leave their separators: the lines stay where the labels expect them.
        {"", "", "Curitiba", "", "", "\r\n Curitiba \r\n"},
    };
    for (const CorrespondenceCase &c : cases) {
        const QString text = suppliers::correspondenceAddress(
            QString::fromUtf8(c.street), QString::fromUtf8(c.district), QString::fromUtf8(c.city),
            QString::fromUtf8(c.state), QString::fromUtf8(c.zip));
        EXPECT_EQ(text.trimmed(), QString::fromUtf8(c.expected).trimmed()) << c.street;
    }
    // A long street leaves no room for the rest: the memo's 80 characters are kept.
    const QString cut = suppliers::correspondenceAddress(
        longStreet, QStringLiteral("Centro"), QStringLiteral("Curitiba"), QStringLiteral("PR"),
        QStringLiteral("80020310"));
    EXPECT_EQ(cut, longStreet + QStringLiteral("\r\n"));
}

// Supplier 3 goes to the correspondence tab with a blank address there and gets the proposal.
// Supplier 4 has typed one first, and filling in the commercial address afterwards must not
// replace it.
TEST_F(SupplierFormTest, CorrespondenceAddressIsProposedOnlyWhenBlank)
{
    addSupplier(3, QStringLiteral("ACME"));
    addSupplier(4, QStringLiteral("Outro"));
    for (const quint32 code : {3u, 4u}) {
        const bool typed = code == 4;
        callSupplierForm(2, code);
        win::FormPanel *f = form();
        ASSERT_TRUE(f);
        // Both addresses are multi-line edits, so they are typed into with plain key clicks.
        auto *street = qobject_cast<QPlainTextEdit *>(f->control(QStringLiteral("?FOR:ENDERECOR")));
        auto *mail = qobject_cast<QPlainTextEdit *>(f->control(QStringLiteral("?FOR:ENDERECOC")));
        ASSERT_TRUE(street && mail);
        f->window()->activateWindow(); // focus moves only in the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
        // The clerk reaches the correspondence address by turning to its tab, where it
        // is the first control.
        if (typed) {
            // Reached while the commercial address is blank: nothing to propose.
            ASSERT_TRUE(harness.clickTab(f->sheet(), 1));
            ASSERT_TRUE(harness.waitFor([&] { return mail->hasFocus(); }));
            // An empty text proves something only after the focus has arrived and the events it
            // set off have been handled.
            ASSERT_TRUE(harness.delivered());
            EXPECT_EQ(mail->toPlainText(), QString());
            QTest::keyClicks(mail, QStringLiteral("Caixa Postal 12"));
            ASSERT_TRUE(harness.clickTab(f->sheet(), 0));
        }
        ASSERT_TRUE(harness.click(street));
        ASSERT_TRUE(harness.waitFor([&] { return street->hasFocus(); }));
        QTest::keyClicks(street, QStringLiteral("Av. Brasil, 50"));
        retype(f, QStringLiteral("?FOR:BAIRROR"), QStringLiteral("Centro"));
        retype(f, QStringLiteral("?FOR:CIDADER"), QStringLiteral("Maringá"));
        retype(f, QStringLiteral("?FOR:CEP_R"), QStringLiteral("87013000"));
        ASSERT_TRUE(harness.clickTab(f->sheet(), 1));
        // The state is left blank, so its separator remains as the blank after Maringá, and the
        // zip 87013000 appears as 87013-000.
        const QString expected = typed
                                     ? QStringLiteral("Caixa Postal 12")
                                     : QStringLiteral("Av. Brasil, 50\nCentro Maringá \n87013-000");
        ASSERT_TRUE(harness.waitFor([&] { return mail->hasFocus(); }));
        ASSERT_TRUE(harness.delivered());
        EXPECT_EQ(mail->toPlainText(), expected) << typed;
        pressOk(f);
        ASSERT_TRUE(formEnded());
        // The edit gives line breaks as a single line feed while the record holds CR LF, so a copy
        // of the expected text is converted for the comparison.
        EXPECT_EQ(storedSupplier(code).mailAddress,
                  QString(expected).replace(u'\n', QStringLiteral("\r\n")));
    }
}
