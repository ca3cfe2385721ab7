#include "purchases/PurchasesProcedures.h"

#include "platform/win/NamedProcedures.h"

#include <gtest/gtest.h>

// The frame's menu and the buttons of the imported NF-e list start these by name.
TEST(PurchasesProcedures, EveryImportWindowAndTheViewerAreFoundByName)
{
    purchases::registerProcedures();
    for (const char *name : {"ImportaNFe", "ImportaNFeLote", "ImportaNFeProcesso", "ArvoreXML",
                             "PesquisaNfeImportada"})
        EXPECT_TRUE(win::NamedProcedures::find(QString::fromLatin1(name))) << name;
}
