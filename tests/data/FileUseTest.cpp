/*
 * Checks how the use of a data file is counted per context. The first take in a context opens the
 * file and later ones raise the count; the release that brings the count back to zero closes it.
 * The fixture installs an opener that counts its calls, which lets the tests tell a real opening
 * from a mere count. The last test goes back to the built-in opener to see in which folder the
 * storage appears.
 */
#include "data/FileUse.h"
#include "data/DataPathManager.h"
#include "data/FileRegistry.h"
#include "data/FileUseGuard.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "data/files/XMLCAD.h"

#include "CurrentFolder.h"
#include "TempFolderTest.h"

#include "platform/rt/Context.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using data::FileUse;

class FileUseTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        data::GRUPO.setName(pathOf("GRUPO"));
        // The temporary folder starts empty, so the first open fails and the file is created and
        // opened again. The function holds a pointer to the fixture, which is why TearDown takes
        // it away.
        FileUse::setOpener([this](files::DataFile &file) {
            ++opens;
            if (!file.open() && file.create())
                file.open();
        });
    }
    void TearDown() override { FileUse::setOpener({}); }

    int opens = 0;
};

TEST_F(FileUseTest, BrowseThenFormOnOneContextOpenTheFileOnce)
{
    rt::Context context;
    rt::ContextScope scope(context);
    FileUse::take(data::GRUPO); // the browse
    FileUse::take(data::GRUPO); // its form, on the same context
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(data::GRUPO.useCount(), 2);
    EXPECT_TRUE(data::GRUPO.isOpen());

    FileUse::release(data::GRUPO); // the form closes
    EXPECT_TRUE(data::GRUPO.isOpen());
    FileUse::release(data::GRUPO); // the browse closes
    EXPECT_FALSE(data::GRUPO.isOpen());
    EXPECT_EQ(data::GRUPO.useCount(), 0);

    // The count stays at 0 and does not become -1, which would upset the next take.
    FileUse::release(data::GRUPO); // one release too many changes nothing
    EXPECT_EQ(data::GRUPO.useCount(), 0);
}

TEST_F(FileUseTest, TwoContextsEachOpenTheirOwnInstance)
{
    rt::Context first, second;
    {
        rt::ContextScope scope(first);
        FileUse::take(data::GRUPO);
    }
    {
        rt::ContextScope scope(second);
        FileUse::take(data::GRUPO);
        EXPECT_EQ(data::GRUPO.useCount(), 1);
        EXPECT_TRUE(data::GRUPO.isOpen());
    }
    // Two openings, although neither context counted more than one use: the second take did not
    // profit from the file being open in the first context.
    EXPECT_EQ(opens, 2);
    {
        rt::ContextScope scope(first);
        EXPECT_EQ(data::GRUPO.useCount(), 1);
        FileUse::release(data::GRUPO);
        EXPECT_FALSE(data::GRUPO.isOpen());
    }
    rt::ContextScope scope(second);
    EXPECT_TRUE(data::GRUPO.isOpen());
    FileUse::release(data::GRUPO);
}

TEST_F(FileUseTest, GuardReleasesInItsOwnContext)
{
    rt::Context browse, other;
    // Declared outside the scopes so that it can be filled while one context is current and
    // emptied while another is.
    std::optional<data::FileUseGuard> guard;
    {
        rt::ContextScope scope(browse);
        guard.emplace(std::initializer_list<files::DataFile *>{&data::GRUPO});
        EXPECT_TRUE(data::GRUPO.isOpen());
    }
    rt::ContextScope scope(other);
    // The release must reach the context in which the guard was made, not the current one, and
    // must leave the current one as it was.
    guard.reset();
    EXPECT_EQ(&rt::Context::current(), &other);
    // The count is kept per context, so the browse's context has to be current again to read it.
    rt::ContextScope back(browse);
    EXPECT_FALSE(data::GRUPO.isOpen());
    EXPECT_EQ(data::GRUPO.useCount(), 0);
}

TEST_F(FileUseTest, LiteralNamesOpenInTheCurrentFolderRegisteredOnesInTheDataFolder)
{
    // Makes the temporary folder the current one, where literal names are resolved, while the data
    // path points to DADOS below it.
    CurrentFolder program(folder());
    data::DataPathManager manager;
    data::FileRegistry::registerAll(manager);
    manager.SetPathToData(pathOf("DADOS"));
    ASSERT_TRUE(manager.ApplyPath());

    rt::Context context;
    rt::ContextScope scope(context);
    FileUse::setOpener({});
    FileUse::take(data::XMLCAD);
    FileUse::take(data::PRODUTO);
    EXPECT_TRUE(data::XMLCAD.isOpen());
    EXPECT_TRUE(data::PRODUTO.isOpen());
    // XMLCAD has a literal name and brings up a database in the current folder; PRODUTO is
    // registered and brings one up in DADOS.
    EXPECT_TRUE(QFile::exists(pathOf("trevolandime.db3")));
    EXPECT_TRUE(QFile::exists(pathOf("DADOS/trevolandime.db3")));
    FileUse::release(data::PRODUTO);
    FileUse::release(data::XMLCAD);
}

} // namespace
