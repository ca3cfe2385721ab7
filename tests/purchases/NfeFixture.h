#pragma once

#include "TempFolderTest.h"

#include "platform/rt/Context.h"
#include "platform/rt/Decimal.h"
#include "purchases/NfeImport.h"

#include <QByteArray>
#include <QString>
#include <memory>

// An empty data folder with the files of the import, the triggers installed, one
// stock room (1, "DEPOSITO CENTRAL") and a context of the test's own on which the
// files are open and the procedure "ImportaNFe" is queued.
class NfeFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A real invoice of the shared samples.
    static QString sample(const QString &name);
    // Writes a file of the test's folder and returns its path.
    QString write(const QString &name, const QByteArray &bytes);

    purchases::NfeImportResult import(const QString &path, int stockRoom = 1)
    {
        return purchases::NfeImport::importFile(path, stockRoom);
    }

    // Every row of every table of the data folder, Audit included, as text.
    QString dump() const;
    int rows(const QString &table) const;

private:
    rt::Context m_context;
    std::unique_ptr<rt::ContextScope> m_scope;
};

// A decimal literal of the tests.
inline rt::Decimal dec(const char *text)
{
    return *rt::Decimal::parse(std::string_view(text));
}
