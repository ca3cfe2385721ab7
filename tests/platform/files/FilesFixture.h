/*
 * Supplies the file tests with two record layouts, two global files and a fixture that starts each
 * test with a newly created, open ITEM in its own context. SetUp points both files at the test's
 * folder; LOG gets only its name, so a test that uses it must create it. The file objects outlive
 * the tests, so whatever a test sets on them has to be reset or set anew.
 */
#pragma once

#include "TempFolderTest.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// The keys are built from the fields, and members are initialised in declaration order, so the
// fields must stay above the keys.
struct ItemRecord : files::Record<ItemRecord>
{
    files::LongField CODIGO{this, "CODIGO"};
    files::StringField NOME{this, "NOME", 20};
    files::StringField GRUPO{this, "GRUPO", 5};
    files::DecimalField PRECO{this, "PRECO", 9, 2};
    files::StringField CA{this, "CA", 6};
    files::MemoField OBS{this, "OBS", 100};

    files::Key CHAVE_01{this, "CHAVE_01", {CODIGO}, files::Primary};
    files::Key CHAVE_02{this, "CHAVE_02", {NOME}, files::NoCase};
    // Ordered by group, then by falling price. Dup is needed because addItem gives items the same
    // group and price by default.
    files::Key CHAVE_03{this, "CHAVE_03", {GRUPO, files::descending(PRECO)}, files::Dup};
    files::Key CHAVE_04{this, "CHAVE_04", {CA}, files::Opt};
    files::Key INDICE_01{this, "INDICE_01", {}, files::Dup | files::Index};
};

// A log that the hooks of ITEM write to.
struct LogRecord : files::Record<LogRecord>
{
    files::StringField OPERACAO{this, "OPERACAO", 2};
    files::LongField CODIGO{this, "CODIGO"};
    files::LongField ANTERIOR{this, "ANTERIOR"};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGO}, files::Dup};
};

// Inline, so that all sources using this header share the same two objects.
inline files::File<ItemRecord> ITEM{"ITEM", "ITE"};
inline files::File<LogRecord> LOG{"LOG", "LOG"};

// Each test runs in a context of its own, so that its connections and instances go
// with it; ITEM lives in the test's temporary folder.
class FilesTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_context = std::make_unique<rt::Context>();
        m_scope.emplace(*m_context);
        ITEM.setName(pathOf("ITEM"));
        LOG.setName(pathOf("LOG"));
        ASSERT_TRUE(ITEM.create()) << files::error().toStdString();
        ASSERT_TRUE(ITEM.open()) << files::error().toStdString();
    }
    void TearDown() override
    {
        m_scope.reset();
        m_context.reset();
        // Hooks left on the shared ITEM would run in the next test too.
        ITEM.setHooks(nullptr);
    }

    static bool addItem(int codigo, const QString &nome, const QString &grupo = QStringLiteral("G"),
                        const char *preco = "0", const QString &ca = {})
    {
        auto &r = ITEM.rec();
        // Keeps values of the previous record out of fields not set below, such as OBS.
        r.clear();
        r.CODIGO = codigo;
        r.NOME = nome;
        r.GRUPO = grupo;
        r.PRECO = rt::Decimal::parse(std::string_view(preco)).value();
        r.CA = ca;
        return ITEM.add();
    }

    std::unique_ptr<rt::Context> m_context;
    std::optional<rt::ContextScope> m_scope;
};

// Runs `work` with `context` current.
template <class F> auto in(rt::Context &context, F work)
{
    rt::ContextScope scope(context);
    return work();
}
