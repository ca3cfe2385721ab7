/*
 * Builds the small consumer database and the search form that the query-by-example tests run on.
 * QbeFileTest creates the file afresh for each test, in a context of its own, and tests fill it
 * through addConsumer. An engine gets its searchable fields from consumerQbe when it is used
 * alone, or from demoQbeFields when demoQbeSetup describes a whole form. The record, the form
 * declaration and both registrations all refer to the same file and field names, so a rename in
 * one must be carried through the others.
 */
#pragma once

#include "../audit/QtPrinters.h"
#include "TempFolderTest.h"
#include "platform/files/Files.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileBinding.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/FormDeclaration.h"
#include "qbe/QBEClass.h"
#include "qbe/QbeFormProcedure.h"

#include <memory>
#include <optional>

// A consumer file as the search reads it.
struct QbeConsumerRecord : files::Record<QbeConsumerRecord>
{
    files::UShortField GRUPOHISTORICO{this, "GRUPOHISTORICO"};
    files::UShortField CODIGOHISTORICO{this, "CODIGOHISTORICO"};
    files::StringField NOMEHISTORICO{this, "NOMEHISTORICO", 40};
    files::LongField ADMISSAO{this, "ADMISSAO"};
    files::StringField CARGO{this, "CARGO", 40};

    // Group and code together identify a record, so a test adding several consumers must vary at
    // least one of them. Names may repeat, because CHAVE_03 allows duplicates.
    files::Key CHAVE_01{this, "CHAVE_01", {GRUPOHISTORICO, CODIGOHISTORICO}, files::Primary};
    files::Key CHAVE_03{this, "CHAVE_03", {NOMEHISTORICO}, files::Dup | files::NoCase};
};

inline files::File<QbeConsumerRecord> QBE_HISTORIC{"HISTORIC", "HIS"};

// The consumer file in a temporary folder, in a context of the test's own, bound
// for filters; `consumerQbe` registers its fields as the consumer form does.
class QbeFileTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The context must be current before the file is named, created and opened, and the file
        // is bound for filters only once it is open. TearDown undoes these steps in reverse.
        m_context = std::make_unique<rt::Context>();
        m_scope.emplace(*m_context);
        QBE_HISTORIC.setName(pathOf("HISTORIC"));
        ASSERT_TRUE(QBE_HISTORIC.create()) << files::error().toStdString();
        ASSERT_TRUE(QBE_HISTORIC.open()) << files::error().toStdString();
        m_bind.emplace();
        files::DataFileBinding::bind(QBE_HISTORIC);
    }
    void TearDown() override
    {
        files::DataFileBinding::unbind(QBE_HISTORIC);
        m_bind.reset();
        QBE_HISTORIC.close();
        m_scope.reset();
        m_context.reset();
    }

    static void addConsumer(int grupo, int codigo, const QString &nome, int admissao = 0,
                            const QString &cargo = {})
    {
        auto &r = QBE_HISTORIC.rec();
        // Successive calls fill the same record buffer, so it is cleared first; otherwise a field
        // of the previous consumer could stay in the new one.
        r.clear();
        r.GRUPOHISTORICO = grupo;
        r.CODIGOHISTORICO = codigo;
        r.NOMEHISTORICO = nome;
        r.ADMISSAO = admissao;
        r.CARGO = cargo;
        ASSERT_TRUE(QBE_HISTORIC.add()) << files::error().toStdString();
    }

    // Registers four of the record's five fields, numbered 1 to 4 without a gap. CODIGOHISTORICO
    // is left out, so these engines take no criterion on the code.
    static void consumerQbe(qbe::QBEClass &q)
    {
        q.init(QStringLiteral("CadastraHistoricos"), qbe::QBEClass::Defaults{9, 1, 1, 1, 1, 1, 11});
        q.addField("HISTORIC", "HIS", "GrupoHistorico", "HISTORIC.GrupoHistorico", "@n5", "",
                   qbe::NumberKind, true, 1);
        q.addField("HISTORIC", "HIS", "NomeHistorico", "HISTORIC.NomeHistorico", "@s40", "",
                   qbe::StringKind, true, 2);
        q.addField("HISTORIC", "HIS", "Admissao", "HISTORIC.Admissao", "@d06", "", qbe::DateKind,
                   true, 3);
        q.addField("HISTORIC", "HIS", "Cargo", "HISTORIC.Cargo", "@s40", "", qbe::StringKind, true,
                   4);
    }

    std::unique_ptr<rt::Context> m_context;
    std::optional<rt::ContextScope> m_scope;
    std::optional<files::expr::BindScope> m_bind;
};

// The consumer form of the window tests: the code is not searched in its search mode.
inline const win::FormDeclaration &demoQbeDeclaration()
{
    // Built once, on first use, and kept until the program ends, so the address that demoQbeSetup
    // stores stays valid after that function returns.
    static const win::FormDeclaration d = [] {
        win::FormDeclaration f;
        f.procedure = QStringLiteral("CadastraDemoConsumidores");
        f.file = &QBE_HISTORIC;
        f.tabs = {QStringLiteral("Geral"), QStringLiteral("Cargo")};
        // Derives the control's name from the field's: CARGO gives ?HIS:CARGO, which is how the
        // tests look controls up. The prompt is read as UTF-8 because of its accents.
        const auto field = [](const char *name, const char *prompt, int tab, const char *picture) {
            win::FormField c;
            c.name = QStringLiteral("?HIS:") + QString::fromLatin1(name);
            c.prompt = QString::fromUtf8(prompt);
            c.tab = tab;
            c.field = QBE_HISTORIC.fieldIndex(QString::fromLatin1(name));
            c.picture = QString::fromLatin1(picture);
            return c;
        };
        f.fields = {field("GRUPOHISTORICO", "Departamento:", 0, "@n5"),
                    field("CODIGOHISTORICO", "Código:", 0, "@n5"),
                    field("NOMEHISTORICO", "Nome:", 0, "@s40"),
                    field("ADMISSAO", "Admissão:", 0, "@d06"), field("CARGO", "Cargo:", 1, "@s40")};
        return f;
    }();
    return d;
}

inline void demoQbeFields(qbe::QBEClass &q)
{
    q.init(QStringLiteral("CadastraDemoConsumidores"),
           qbe::QBEClass::Defaults{9, 1, 1, 1, 1, 1, 11});
    q.addField("HISTORIC", "HIS", "GrupoHistorico", "HISTORIC.GrupoHistorico", "@n5", "",
               qbe::NumberKind, true, 1);
    // The numbers follow each control's place in demoQbeDeclaration, so 2, the code, is skipped
    // and the name gets 3, where consumerQbe gives it 2.
    q.addField("HISTORIC", "HIS", "NomeHistorico", "HISTORIC.NomeHistorico", "@s40", "",
               qbe::StringKind, true, 3);
    q.addField("HISTORIC", "HIS", "Admissao", "HISTORIC.Admissao", "@d06", "", qbe::DateKind, true,
               4);
    q.addField("HISTORIC", "HIS", "Cargo", "HISTORIC.Cargo", "@s40", "", qbe::StringKind, true, 5);
}

// The consumer form's search mode, with these criteria windows (none: the program's).
inline qbe::QbeFormSetup demoQbeSetup(qbe::QbeCriteriaWindows *windows, int *savedX, int *savedY)
{
    qbe::QbeFormSetup setup;
    setup.declaration = &demoQbeDeclaration();
    setup.fields = demoQbeFields;
    setup.flags = {0, 1, 0, 0, 0}; // the code is not searched
    // These pointers are passed on as they are, so the windows object and both integers must
    // outlive the form that runs on this setup.
    setup.windows = windows;
    setup.savedX = savedX;
    setup.savedY = savedY;
    return setup;
}
