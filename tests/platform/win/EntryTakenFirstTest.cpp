#include "CloseBox.h"
#include "TempFolderTest.h"
#include "WindowHarness.h"

#include "platform/files/Files.h"
#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/browse/FormPanel.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct PartRecord : files::Record<PartRecord>
{
    files::LongField CODIGO{this, "CODIGO"};
    files::StringField NOME{this, "NOME", 20};
    files::LongField GRUPO{this, "GRUPO"};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGO}, files::Primary};
};

struct GroupRecord : files::Record<GroupRecord>
{
    files::LongField CODIGO{this, "CODIGO"};
    files::StringField NOME{this, "NOME", 20};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGO}, files::Primary};
};

files::File<PartRecord> PECA{"PECA", "PEC"};
files::File<GroupRecord> GRUPO{"GRUPO", "GRU"};

// What an action saw of the record when it ran: the code in the buffer.
std::optional<qint32> lookupSaw, keySaw;

// The groups' lookup: it picks group 7 at once.
QCoro::Task<> pickGroup()
{
    win::ProcedureScope scope(u"PesquisaGrupos"_qs);
    lookupSaw = PECA.rec().CODIGO.value();
    GRUPO.rec().CODIGO = 7;
    if (GRUPO.get(GRUPO.rec().CHAVE_01))
        scope.response = 1;
    co_return;
}

const win::FormDeclaration &partForm()
{
    static const win::FormDeclaration d = [] {
        win::FormDeclaration d;
        d.procedure = u"CadastraPecas"_qs;
        d.file = &PECA;
        d.files = {&GRUPO};
        d.closeCheck = win::CloseCheck::AskAbandon;
        const auto field = [](const char *name, const char *prompt, const char *picture) {
            win::FormField f;
            f.name = u"?PEC:"_qs + QString::fromLatin1(name);
            f.prompt = QString::fromUtf8(prompt);
            f.field = PECA.fieldIndex(QString::fromLatin1(name));
            f.picture = QString::fromLatin1(picture);
            return f;
        };
        win::FormField group = field("GRUPO", "&Grupo:", "@n_6");
        win::FormLookup groups;
        groups.file = &GRUPO;
        groups.keyField = GRUPO.fieldIndex(u"CODIGO"_qs);
        groups.find = [] { return GRUPO.get(GRUPO.rec().CHAVE_01); };
        groups.browse = pickGroup;
        groups.copy = {{groups.keyField, group.field}};
        groups.button = u"?LookupButton"_qs;
        group.lookup = groups;
        d.fields = {field("CODIGO", "Código:", "@n_6"), field("NOME", "&Nome:", "@s20"), group};
        return d;
    }();
    return d;
}

QCoro::Task<> partFormProcedure()
{
    co_await win::FormPanel::procedure(partForm());
}

// The part 55 opened for a change, as its list calls its form.
QCoro::Task<> changePart()
{
    const bool opened = PECA.open();
    PECA.rec().CODIGO = 55;
    if (opened && PECA.get(PECA.rec().CHAVE_01))
        co_await win::call(2, partFormProcedure);
    PECA.close();
}

} // namespace

// Whatever starts an action of a form takes the code being typed first: a valid one is in
// the record when the action runs, a refused one is shown back with the keyboard kept and
// stops the action, whether it is started by a click on OK, Cancela's letter, an F-key of
// the window, the close box or the "..." of another entry's lookup.
class EntryTakenFirstTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        PECA.setName(pathOf(u"PECA"_qs));
        GRUPO.setName(pathOf(u"GRUPO"_qs));
        rt::Context setup;
        rt::ContextScope scope(setup);
        ASSERT_TRUE(PECA.create() && GRUPO.create());
        ASSERT_TRUE(GRUPO.open());
        GRUPO.rec().clear();
        GRUPO.rec().CODIGO = 7;
        GRUPO.rec().NOME = u"FERRAGENS"_qs;
        ASSERT_TRUE(GRUPO.add());
        GRUPO.close();
        frame->resize(900, 700);
        frame->open();
    }
    void TearDown() override { ASSERT_TRUE(h.closeAll()); }

    // The part file holds only 55/OFICINA again.
    static void resetParts()
    {
        rt::Context setup;
        rt::ContextScope scope(setup);
        ASSERT_TRUE(PECA.open());
        PECA.setKeyOrder(PECA.rec().CHAVE_01);
        while (PECA.next())
            ASSERT_TRUE(PECA.deleteRecord());
        PECA.rec().clear();
        PECA.rec().CODIGO = 55;
        PECA.rec().NOME = u"OFICINA"_qs;
        ASSERT_TRUE(PECA.add());
        PECA.close();
    }
    // The parts stored, as "code/name/group".
    static QStringList parts()
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        QStringList rows;
        if (!PECA.open())
            return {u"<not open>"_qs};
        PECA.setKeyOrder(PECA.rec().CHAVE_01);
        while (PECA.next())
            rows << u"%1/%2/%3"_qs.arg(PECA.rec().CODIGO.value())
                        .arg(PECA.rec().NOME.clipped())
                        .arg(PECA.rec().GRUPO.value());
        PECA.close();
        return rows;
    }

    // The form open over part 55, with an F-key of its own (F5: it notes the code it sees)
    // and the keyboard in the frame.
    win::Window *openForm()
    {
        context = &h.start(changePart);
        auto *form = h.find<win::Window>(u"CadastraPecas"_qs);
        if (!form)
            return nullptr;
        auto *key = new QShortcut(QKeySequence(Qt::Key_F5), form);
        key->setContext(Qt::WindowShortcut);
        form->on(key, &QShortcut::activated, [] { keySaw = PECA.rec().CODIGO.value(); });
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get()))
            return nullptr;
        return form;
    }
    // `text` typed over the code, as a clerk's click and Ctrl+A leave it selected.
    QLineEdit *typeCode(win::Window *form, const QString &text)
    {
        auto *code = h.findIn<QLineEdit>(form, u"?PEC:CODIGO"_qs);
        if (!code || !h.click(code) || !h.waitFor([&] { return code->hasFocus(); }))
            return nullptr;
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(code, text);
        return code->text() == text ? code : nullptr;
    }
    // The form left by its Cancela, its question answered Sim.
    bool leave(win::Window *form)
    {
        const QPointer<win::Window> watched = form;
        return h.waitFor([&] {
            if (win::MessageBox *box = h.messageBox(0)) {
                h.press(box, win::Button::Yes);
                return false;
            }
            if (watched && watched->isOpen())
                h.click(h.findIn(watched, u"?Cancel"_qs));
            return !win::Contexts::isRunning(context);
        });
    }

    std::unique_ptr<win::Frame> frame = std::make_unique<win::Frame>();
    WindowHarness h;
    rt::Context *context = nullptr;
};

TEST_F(EntryTakenFirstTest, EveryActionTakesTheTypedCodeFirstAndARefusalStopsIt)
{
    enum class Outcome
    {
        Stored,  // OK: the record stored, the form closed
        Asked,   // the close check asks about the change
        Noted,   // F5 or the lookup ran and saw the code
        Nothing, // the action did not run
    };
    struct Action
    {
        const char *what;
        Outcome valid; // what follows "56"; " 1 2" is refused: Nothing
        std::function<void(win::Window *)> start;
    };
    QWindow *keys = frame->windowHandle();
    const Action actions[] = {
        {"a click on OK", Outcome::Stored,
         [&](win::Window *form) { h.click(h.findIn(form, u"?OK"_qs)); }},
        {"Cancela's letter", Outcome::Asked,
         [&](win::Window *) { QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier); }},
        {"an F-key of the window", Outcome::Noted,
         [&](win::Window *) { QTest::keyClick(keys, Qt::Key_F5); }},
        {"the close box", Outcome::Asked, [&](win::Window *form) { clickCloseBox(form); }},
        {"the group's \"...\"", Outcome::Noted,
         [&](win::Window *form) { h.click(h.findIn(form, u"?LookupButton"_qs)); }},
    };
    for (const Action &action : actions) {
        for (const QString &typed : {u"56"_qs, u" 1 2"_qs}) {
            SCOPED_TRACE(
                u"%1 over \"%2\""_qs.arg(QString::fromUtf8(action.what), typed).toStdString());
            ASSERT_NO_FATAL_FAILURE(resetParts());
            lookupSaw.reset();
            keySaw.reset();
            const QPointer<win::Window> form = openForm();
            ASSERT_TRUE(form);
            const QPointer<QLineEdit> code = typeCode(form, typed);
            ASSERT_TRUE(code);
            action.start(form);
            ASSERT_TRUE(h.delivered());
            ASSERT_TRUE(h.delivered()); // a close is asked about a turn later
            const Outcome expected = typed == u"56"_qs ? action.valid : Outcome::Nothing;
            if (expected == Outcome::Stored) {
                ASSERT_TRUE(h.ended(*context));
                EXPECT_EQ(parts(), QStringList{u"56/OFICINA/0"_qs});
                continue;
            }
            EXPECT_EQ(parts(), QStringList{u"55/OFICINA/0"_qs});
            ASSERT_TRUE(form && form->isOpen() && code) << "the form closed";
            win::MessageBox *box = h.messageBox(0);
            if (expected == Outcome::Asked) {
                ASSERT_NE(box, nullptr) << "no question on the typed code";
                EXPECT_TRUE(box->message().text.startsWith(u"Aviso 23"_qs));
                ASSERT_TRUE(h.press(box, win::Button::No));
                ASSERT_TRUE(h.delivered());
                ASSERT_TRUE(form && form->isOpen() && code) << "Não closed the form";
            } else {
                EXPECT_EQ(box, nullptr);
            }
            if (expected == Outcome::Noted) {
                const std::optional<qint32> saw =
                    action.valid == Outcome::Noted && lookupSaw ? lookupSaw : keySaw;
                EXPECT_EQ(saw, std::optional<qint32>(56));
            } else {
                EXPECT_FALSE(lookupSaw || keySaw) << "the action ran";
            }
            if (expected == Outcome::Nothing) {
                // Refused: the code it holds shown again, the keyboard kept there.
                EXPECT_EQ(code->text(), u"55"_qs);
                EXPECT_TRUE(h.waitFor([&] { return code->hasFocus(); }));
            } else {
                EXPECT_EQ(code->text(), u"56"_qs);
            }
            ASSERT_TRUE(leave(form));
        }
    }
}
