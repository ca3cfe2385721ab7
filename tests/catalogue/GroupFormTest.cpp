/*
 * Drives the group form through insert, change and delete on the data files and checks what is
 * stored afterwards. Each test starts from groups 10 and 20 and one product of group 20, calls the
 * form, works its controls and then reads the files back through stored(). Messages raised by the
 * form end up in the fixture's recorder; a preset answer has to be in place before the step that
 * raises its message. The form's own result arrives in formAnswer once answered() has returned
 * true.
 */
#include "CatalogueFixture.h"

#include "catalogue/CadastraGrupos.h"

#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "platform/win/Procedure.h"
#include "platform/win/browse/FormPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

namespace {

using data::GRUPO;

const QString duplicateKey = QStringLiteral("Erro de Chave Duplicada");
const QString updateFailed = QStringLiteral("Erro de Operação de Atualização");
const QString updateRetry = QStringLiteral("Erro de Atualização de Registro");
const QString deleteConfirmation = QStringLiteral("Confirmação de Exclusão");

// Two groups and a product of the second, on the catalogue's data folder.
class GroupFormTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        addGroup(10, QStringLiteral("FERRAMENTAS"));
        addGroup(20, QStringLiteral("EPI"));
        addProduct(20);
    }

    // Sets the branch, code and group alone; the other fields stay as clear() left them. It
    // returns void because the ASSERT macros can only be used in such functions. The context is
    // local, so it ends with the function, before a form is called.
    static void addProduct(quint32 group)
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::PRODUTO.open());
        auto &pro = data::PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = "LUVA";
        pro.CODIGOGRUPO = group;
        ASSERT_TRUE(data::PRODUTO.add()) << qPrintable(files::error());
        data::PRODUTO.close();
    }
    // Every group as "code/name", in record order; the product's group code last.
    static std::string stored()
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        QStringList rows;
        // An ASSERT cannot be used in a function that returns a value. The text matches no
        // expected list, so a file that does not open still fails the caller's comparison.
        if (!GRUPO.open() || !data::PRODUTO.open())
            return "<not open>";
        GRUPO.setRecordOrder();
        // With the records of SetUp the result is "10/FERRAMENTAS 20/EPI produto:20". Record order
        // puts a group added later after these two.
        while (GRUPO.next())
            rows << QStringLiteral("%1/%2")
                        .arg(GRUPO.rec().CODIGOGRUPO.value())
                        .arg(GRUPO.rec().NOMEGRUPO.clipped());
        data::PRODUTO.setRecordOrder();
        while (data::PRODUTO.next())
            rows << QStringLiteral("produto:%1").arg(data::PRODUTO.rec().CODIGOGRUPO.value());
        GRUPO.close();
        data::PRODUTO.close();
        return rows.join(u' ').toStdString();
    }

    // Calls the form on the group of this code (request 1: the cleared buffer, as the
    // browse leaves it).
    void callForm(int request, quint32 code)
    {
        // The lambda reads the group by its code through CHAVE_01, with watch() called just ahead
        // of get(). The code is captured by value because the lambda is handed on to the fixture.
        CatalogueFixture::callForm(catalogue::CadastraGrupos, request, [code] {
            GRUPO.rec().CODIGOGRUPO = code;
            GRUPO.watch();
            return GRUPO.get(GRUPO.rec().CHAVE_01);
        });
    }
    // With a wait of 0 the form is looked up as things stand now. Checks that it has closed use
    // that, since the default would wait for a form that is not coming.
    win::FormPanel *form(int wait = WindowHarness::timeout)
    {
        return formPanel(QStringLiteral("CadastraGrupos"), wait);
    }
    // Replaces the text by keystrokes, as a user does: Backspace removes the selection, and Return
    // completes the entry. An empty text therefore leaves the field blank. A missing form or a
    // control that is not a line edit fails the assertion, with the control's name in the report.
    void retype(const char *control, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(
            form() ? form()->control(QString::fromLatin1(control)) : nullptr);
        ASSERT_TRUE(edit) << control;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    bool answered() { return formAnswered(); }
};

TEST_F(GroupFormTest, ARepeatedCodeNamesTheKeyAndKeepsTheFormOpen)
{
    callForm(1, 0);
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->window()->windowTitle(), QStringLiteral("Incluindo GRUPO"));
    retype("?GRU:CODIGOGRUPO", QStringLiteral("10"));
    retype("?GRU:NOMEGRUPO", QStringLiteral("OUTRO"));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    // The warning has to be recorded before messages.last() is read below; on an empty list there
    // is no last message.
    ASSERT_TRUE(harness.waitFor([&] { return recorder.captions().contains(duplicateKey); }));
    EXPECT_TRUE(recorder.messages.last().text.endsWith(QStringLiteral("Código do grupo")));
    // The warning is the refusal's last step; the form is read as it stands after it.
    ASSERT_TRUE(form(0));
    // The form stays open with what was typed.
    const auto text = [&](const char *name) {
        return qobject_cast<QLineEdit *>(form()->control(QString::fromLatin1(name)))
            ->text()
            .trimmed()
            .toStdString();
    };
    // The entry shows the code filled to five digits, so a typed 10 reads back as 00010.
    EXPECT_EQ(text("?GRU:CODIGOGRUPO"), "00010");
    EXPECT_EQ(text("?GRU:NOMEGRUPO"), "OUTRO");
    EXPECT_EQ(stored(), "10/FERRAMENTAS 20/EPI produto:20");
}

TEST_F(GroupFormTest, ACodeAndANameAreRequired)
{
    struct RequiredGroupCase
    {
        const char *code, *name;
        const char *expected; // what is stored afterwards
    };
    // The rounds share one set of files. The accepted group 30 comes last because it stays stored;
    // placed earlier, it would appear in the expected text of the rounds after it.
    const RequiredGroupCase cases[] = {
        {"0", "SEM CODIGO", "10/FERRAMENTAS 20/EPI produto:20"},
        {"30", "", "10/FERRAMENTAS 20/EPI produto:20"},
        {"30", "LIMPEZA", "10/FERRAMENTAS 20/EPI 30/LIMPEZA produto:20"},
    };
    // Cancelling a form that has been typed in raises this question. Yes gives up the entry, which
    // lets the refused rounds end.
    recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes; // abandon
    for (const RequiredGroupCase &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        callForm(1, 0);
        ASSERT_TRUE(form());
        retype("?GRU:CODIGOGRUPO", QString::fromLatin1(c.code));
        retype("?GRU:NOMEGRUPO", QString::fromLatin1(c.name));
        ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
        // Looks the form up afresh on each call, since it may close between two polls. The result
        // is empty both for a closed form and for one without a message, so the wait below tests
        // for the closed form separately.
        const auto refusal = [&] {
            auto *message =
                form(0) ? form(0)->findChild<QLabel *>(QStringLiteral("?FormMessage")) : nullptr;
            return message ? message->text() : QString();
        };
        // Refused, the form says why and stays open; accepted, it closes.
        ASSERT_TRUE(harness.waitFor([&] { return !form(0) || !refusal().isEmpty(); }));
        if (form(0)) {
            EXPECT_TRUE(refusal().startsWith(QStringLiteral("Preencha o campo obrigatório")));
            ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
        }
        ASSERT_TRUE(answered());
        EXPECT_EQ(stored(), c.expected);
    }
}

TEST_F(GroupFormTest, RenumberingOntoAnotherGroupsCodeWarnsTwiceAndWritesNothing)
{
    // No declines the second attempt, so the form ends with answer 2 and group 10 keeps its code.
    recorder.answers[updateRetry] = win::Button::No;
    callForm(2, 10);
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->window()->windowTitle(), QStringLiteral("Alterando GRUPO"));
    retype("?GRU:CODIGOGRUPO", QStringLiteral("20"));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(answered());
    EXPECT_EQ(formAnswer, 2);
    EXPECT_EQ(recorder.captions(), (QStringList{updateFailed, updateRetry}));
    EXPECT_EQ(stored(), "10/FERRAMENTAS 20/EPI produto:20");
}

// The delete neither stops at the product that refers to group 20 nor changes it: "produto:20"
// remains while "20/EPI" is gone.
TEST_F(GroupFormTest, AGroupInUseIsDeletedAndItsProductsKeepTheCode)
{
    recorder.answers[deleteConfirmation] = win::Button::Ok;
    callForm(3, 20);
    ASSERT_TRUE(answered());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_FALSE(form(0));
    EXPECT_EQ(stored(), "10/FERRAMENTAS produto:20");
}

TEST_F(GroupFormTest, OkWithoutAChangeWritesNothingAndAnswersOne)
{
    callForm(2, 10);
    ASSERT_TRUE(form());
    addGroup(30, "ENTRE A LEITURA E O OK"); // the file changes, this record does not
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(answered());
    EXPECT_EQ(formAnswer, 1);
    // Neither a question nor a warning may come up, although a record was added after the form had
    // read its own.
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(stored(), "10/FERRAMENTAS 20/EPI 30/ENTRE A LEITURA E O OK produto:20");
}

} // namespace
