/*
 * Checks that the link key values of a record, stored by the SaveLinkKeys functions, are kept
 * separately for each context and file. Each test reads a record, saves its keys and looks them up
 * through SavedLinkKeys::ofCurrentContext().
 */
#include "CascadeFixture.h"

#include "data/FileUse.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/integrity/CascadeMembers.h"
#include "data/integrity/SavedLinkKeys.h"

using namespace data;

namespace {

class LinkKeysTest : public CascadeFixture
{
};

// Gives 0 for a field that was not kept, so a check for 0 stands for "nothing saved".
qint64 savedNumber(files::DataFile &file, const char *field)
{
    return SavedLinkKeys::ofCurrentContext()
        .value(file, file.fieldIndex(QString::fromLatin1(field)))
        .number();
}

TEST_F(LinkKeysTest, EachContextKeepsItsOwnGroups)
{
    storeWorld();
    readForForm(VENDAS, "1/10/1/A/1");
    SaveLinkKeys_VENDAS();
    {
        rt::Context other;
        rt::ContextScope there(other);
        // The second context needs its own use of VENDAS, given back before that context ends.
        FileUse::take(VENDAS);
        readRow(VENDAS, "2/20/1/A/1");
        SaveLinkKeys_VENDAS();
        EXPECT_EQ(savedNumber(VENDAS, "VEN:CODIGOFILIAL"), 2);
        FileUse::release(VENDAS);
    }
    EXPECT_EQ(savedNumber(VENDAS, "VEN:CODIGOFILIAL"), 1);
    EXPECT_EQ(savedNumber(VENDAS, "VEN:CODIGOCLIENTE"), 10);
    const auto series = SavedLinkKeys::ofCurrentContext().value(
        VENDAS, VENDAS.fieldIndex(QStringLiteral("VEN:SERIE")));
    // The series comes back at its full width, with the trailing blank.
    EXPECT_EQ(series.bytes(), QByteArray("A "));
    // Fields outside the link key are not kept.
    EXPECT_EQ(savedNumber(VENDAS, "VEN:CODIGOVENDED"), 0);
}

TEST_F(LinkKeysTest, FilesWithoutChildrenKeepNothing)
{
    addProduct(1, "A");
    readForForm(PRODUTO, "1/A");
    SaveLinkKeys_PRODUTO();
    // PRODUTO is the parent of no relation, while HISTORIC has children.
    EXPECT_FALSE(SavedLinkKeys::ofCurrentContext().isSaved(PRODUTO));

    addConsumer(10, 3);
    readForForm(HISTORIC, "10/3");
    SaveLinkKeys_HISTORIC();
    EXPECT_TRUE(SavedLinkKeys::ofCurrentContext().isSaved(HISTORIC));
    EXPECT_EQ(savedNumber(HISTORIC, "HIS:CODIGOHISTORICO"), 3);
}

} // namespace
