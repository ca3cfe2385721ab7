#include "SupplierFixture.h"

#include "data/files/REPRESEN.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using data::REPRESEN;

namespace {

const QString representativeFormName = QStringLiteral("CadastraRepresentantes");

// The mail address of a stored representative: "street/district/city/state/country/zip".
QString storedMail(quint32 code)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    if (!REPRESEN.open())
        return QStringLiteral("<not open>");
    auto &r = REPRESEN.rec();
    r.CODIGOREPRESENT = code;
    QString mail = QStringLiteral("<none>");
    if (REPRESEN.get(r.CHAVE_01))
        mail = QStringList{r.ENDERECOC.clipped(), r.BAIRROC.clipped(), r.CIDADEC.clipped(),
                           r.ESTADOC.clipped(),   r.PAISC.clipped(),   r.CEP_C.clipped()}
                   .join(u'/');
    REPRESEN.close();
    return mail;
}

// A representative with a full commercial address (country included) and whatever
// part of the mail address the case gives.
void addWithAddress(quint32 code, const QString &mailStreet, const QString &mailCity)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(REPRESEN.open());
    auto &r = REPRESEN.rec();
    r.clear();
    r.CODIGOREPRESENT = code;
    r.NOMEREPRESENT = QStringLiteral("Rep %1").arg(code);
    r.DATACADASTRO = "80000";
    r.ENDERECOR = "Rua das Flores, 10";
    r.BAIRROR = "Jardim Botânico";
    r.CIDADER = "São José dos Pinhais"; // 20 characters, more than the mail city's entry shows
    r.ESTADOR = "TO";
    r.PAISR = "Brasil";
    r.CEP_R = "83005000";
    r.ENDERECOC = mailStreet;
    r.CIDADEC = mailCity;
    ASSERT_TRUE(REPRESEN.add()) << qPrintable(files::error());
    REPRESEN.close();
}

// Whether the record is as stored at the start: the other station's name is kept.
QString storedName(quint32 code)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    if (!REPRESEN.open())
        return QStringLiteral("<not open>");
    REPRESEN.rec().CODIGOREPRESENT = code;
    const QString name =
        REPRESEN.get(REPRESEN.rec().CHAVE_01)
            ? REPRESEN.rec().NOMEREPRESENT.clipped() + u'/' + REPRESEN.rec().DATACADASTRO.clipped()
            : QStringLiteral("<none>");
    REPRESEN.close();
    return name;
}

struct MailDefaultCase
{
    const char *label;
    const char *mailStreet, *mailCity;
    bool visitMailStreet;
    const char *expected;
};

} // namespace

class RepresentativeFormTest : public SupplierFixture
{
protected:
    win::FormPanel *form(int wait = WindowHarness::timeout)
    {
        return formPanel(representativeFormName, wait);
    }
    // The form has ended and handed back its answer (see WindowHarness::ended).
    bool formEnded() { return harness.ended(representativeFormName, &formAnswer); }
    void activate(win::FormPanel *f)
    {
        f->window()->activateWindow(); // focus moves only in the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    }
};

TEST_F(RepresentativeFormTest, BlankMailFieldsTakeTheCommercialAddress)
{
    const MailDefaultCase cases[] = {
        // Reaching the mail street fills the six fields, the country too.
        {"focus", "", "", true,
         "Rua das Flores, 10/Jardim Botânico/São José dos Pinhais/TO/Brasil/83005000"},
        // OK alone fills five: the country stays blank.
        {"ok", "", "", false,
         "Rua das Flores, 10/Jardim Botânico/São José dos Pinhais/TO//83005000"},
        // What was typed stays; only the blank parts are filled.
        {"typed", "Caixa Postal 7", "Curitiba", false,
         "Caixa Postal 7/Jardim Botânico/Curitiba/TO//83005000"},
    };
    quint32 code = 1;
    for (const MailDefaultCase &c : cases) {
        addWithAddress(code, QString::fromUtf8(c.mailStreet), QString::fromUtf8(c.mailCity));
        callRepresentativeForm(2, code);
        win::FormPanel *f = form();
        ASSERT_TRUE(f) << c.label;
        if (c.visitMailStreet) {
            activate(f);
            // The clerk turns to the tab and clicks into the mail street.
            ASSERT_TRUE(
                harness.clickInto(f->sheet(), 1, f->control(QStringLiteral("?REP:ENDERECOC"))));
            ASSERT_TRUE(harness.delivered());
            // The mail city entry shows 15 characters but keeps all 20.
            EXPECT_EQ(qobject_cast<QLineEdit *>(f->control(QStringLiteral("?REP:CIDADEC")))
                          ->text()
                          .trimmed(),
                      QStringLiteral("São José dos Pi"));
            EXPECT_EQ(qobject_cast<QComboBox *>(f->control(QStringLiteral("?REP:ESTADOC")))
                          ->currentText(),
                      QStringLiteral("TO"));
        }
        pressOk(f);
        ASSERT_TRUE(formEnded()) << c.label;
        EXPECT_EQ(formAnswer, 1) << c.label;
        EXPECT_EQ(storedMail(code), QString::fromUtf8(c.expected)) << c.label;
        ++code;
    }
}

TEST_F(RepresentativeFormTest, NameIsUniqueInItsLetterCaseAndCodeZeroIsRefused)
{
    addRepresentative(1, QStringLiteral("Carlos Lima"));

    // Code 0 would be left out of the code key: refused before anything is written.
    callRepresentativeForm(1, 0);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    retype(f, QStringLiteral("?REP:NOMEREPRESENT"), QStringLiteral("Ana Souza"));
    pressOk(f);
    harness.waitFor([&] {
        return !form(0) || f->findChild<QLabel *>(QStringLiteral("?FormMessage"))
                               ->text()
                               .contains(QStringLiteral("Código"));
    });
    ASSERT_TRUE(form(0));
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("?FormMessage"))
                    ->text()
                    .contains(QStringLiteral("Código")));

    // The same name in the same case: warning 24 names "Nome", the form stays open.
    retype(f, QStringLiteral("?REP:CODIGOREPRESENT"), QStringLiteral("2"));
    retype(f, QStringLiteral("?REP:NOMEREPRESENT"), QStringLiteral("Carlos Lima"));
    pressOk(f);
    ASSERT_TRUE(harness.waitFor(
        [&] { return recorder.captions().contains(QStringLiteral("Erro de Chave Duplicada")); }));
    EXPECT_TRUE(recorder.messages.last().text.endsWith(QStringLiteral("Nome")))
        << recorder.messages.last().text.toStdString();
    // The warning is the refusal's last step; the typing and OK below need the form still open.
    ASSERT_TRUE(form(0));

    // In another letter case it is another name.
    retype(f, QStringLiteral("?REP:NOMEREPRESENT"), QStringLiteral("CARLOS LIMA"));
    pressOk(f);
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(representatives(),
              (QStringList{QStringLiteral("1/Carlos Lima"), QStringLiteral("2/CARLOS LIMA")}));
}

TEST_F(RepresentativeFormTest, UntouchedChangeWritesNothingAndNewOneIsDatedToday)
{
    addWithAddress(5, QStringLiteral("Caixa Postal 7"), QStringLiteral("Curitiba"));
    {
        // A complete mail address: OK has nothing to fill.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(REPRESEN.open());
        REPRESEN.rec().CODIGOREPRESENT = 5;
        ASSERT_TRUE(REPRESEN.get(REPRESEN.rec().CHAVE_01));
        REPRESEN.rec().BAIRROC = "Centro";
        REPRESEN.rec().ESTADOC = "PR";
        REPRESEN.rec().CEP_C = "80000000";
        ASSERT_TRUE(REPRESEN.put());
        REPRESEN.close();
    }
    callRepresentativeForm(2, 5);
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    {
        // Another station renames it meanwhile; a write from the form would meet it.
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(REPRESEN.open());
        REPRESEN.rec().CODIGOREPRESENT = 5;
        ASSERT_TRUE(REPRESEN.get(REPRESEN.rec().CHAVE_01));
        REPRESEN.rec().NOMEREPRESENT = "Renomeado";
        ASSERT_TRUE(REPRESEN.put());
        REPRESEN.close();
    }
    pressOk(f);
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(storedName(5), QStringLiteral("Renomeado/80000"));

    // A new representative is dated before the form's copy: Cancel asks nothing.
    callRepresentativeForm(1, 0);
    f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->window()->windowTitle(), QStringLiteral("Registro será incluído"));
    EXPECT_FALSE(qobject_cast<QLineEdit *>(f->control(QStringLiteral("?REP:DATACADASTRO")))
                     ->text()
                     .trimmed()
                     .isEmpty());
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 2);
    EXPECT_TRUE(recorder.messages.isEmpty());
}
