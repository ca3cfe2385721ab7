/*
 * Pins the tables that describe how files are related and in which order cascaded deletes and
 * updates handle them. It reads only the descriptions, so it needs no data folder and no fixture.
 * A change to a relation, a key or the order of members has to be matched here.
 */
#include "data/integrity/RelationTable.h"
#include "data/files/HISTORIC.h"
#include "data/integrity/CascadeMemberTable.h"

#include "platform/files/DataFile.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace data;

TEST(RelationTableTest, LinksAreTheLeadingComponentsOfTheChildKey)
{
    const auto &table = RelationTable::instance();
    ASSERT_EQ(table.relations().size(), 14u);
    for (const auto &relation : table.relations()) {
        SCOPED_TRACE(qPrintable(relation.name()));
        const auto &layout = relation.child->layout();
        const auto components = layout.expandedComponents(relation.childKey().info());
        // The child key may have more components than the relation has links, but the links must
        // be its first ones, in the same order.
        ASSERT_GE(components.size(), relation.links.size());
        for (size_t i = 0; i < relation.links.size(); ++i) {
            // A field that is not found would be negative and, cast to size_t, would index far
            // outside the layout below, hence ASSERT.
            ASSERT_GE(relation.childFields[i], 0) << relation.links[i].child;
            ASSERT_GE(relation.parentFields[i], 0) << relation.links[i].parent;
            EXPECT_EQ(components[i].field, relation.childFields[i]) << relation.links[i].child;
            const auto childType = layout.fields[size_t(relation.childFields[i])].type;
            const auto parentType =
                relation.parent->layout().fields[size_t(relation.parentFields[i])].type;
            // Numeric types may differ between the two sides; only a string linked to a number is
            // refused.
            EXPECT_EQ(childType == files::FieldType::String,
                      parentType == files::FieldType::String);
        }
    }
}

TEST(RelationTableTest, OrderOfHandlingAndLinkKeys)
{
    const auto &table = RelationTable::instance();
    // Lists the children as "file/key" in the order the table returns them, which the comparisons
    // below include.
    auto children = [&](const char *parent) {
        QStringList names;
        for (const auto *r :
             table.relationsOf(*files::DataFile::byLabel(QString::fromLatin1(parent))))
            names << r->child->label() + u'/' + r->childKey().info().name;
        return names;
    };
    EXPECT_EQ(children("FILIAIS"),
              (QStringList{"COMPRAS/CHAVE_01", "PRODUTO/CHAVE_01", "VENDAS/CHAVE_01"}));
    EXPECT_EQ(children("CLIENTES"), (QStringList{"HISTORIC/CHAVE_01", "VENDAS/CHAVE_02"}));
    EXPECT_EQ(children("HISTORIC"), (QStringList{"EPI/CHAVE_01", "VENDAS/CHAVE_08"}));
    EXPECT_EQ(children("PRODUTO"), QStringList{});

    // One list of fields serves both children of HISTORIC, GRUPOHISTORICO first.
    EXPECT_EQ(table.linkKey(HISTORIC), (std::vector<int>{HISTORIC.fieldIndex(u"GRUPOHISTORICO"),
                                                         HISTORIC.fieldIndex(u"CODIGOHISTORICO")}));
    EXPECT_EQ(table.parents().size(), 8u);
}

TEST(RelationTableTest, MembersWithTheirPositionKeys)
{
    const auto &members = CascadeMemberTable::instance();
    // A member without a position key shows as "FILE=" with nothing after it.
    auto keys = [](const std::vector<CascadeMember> &list) {
        QStringList out;
        for (const auto &m : list)
            out << m.file->label() + u'=' + m.positionKeyName();
        return out;
    };
    EXPECT_EQ(
        keys(members.deleteMembers()),
        (QStringList{"VENDAS=VEN:CHAVE_01", "COMPRAS=COM:CHAVE_06", "HISTORIC=HIS:CHAVE_06",
                     "FORNECE=FOR:CHAVE_01", "FILIAIS=FIL:CHAVE_01", "CLIENTES=CLI:CHAVE_01",
                     "XMLCAD=XML:CHAVE_01", "USUARIO=", "REPRESEN=REP:CHAVE_01",
                     "Paths=PAT:KEYSORT", "PRODUTO=PRO:CHAVE_05", "POSESTOK=POSE:CHAVEPRODUTO",
                     "GRUPO=GRU:CHAVE_01", "FABRICAN=FAB:CHAVE_01", "EPI=EPI:CHAVEEMPRESAMATRICULA",
                     "DynaLbls=DYN:LABELNAMEKEY", "ACERTBAL=ACE:CHAVE_02"}));
    // This list cannot be derived from the delete list: VENDAS has a position key only there,
    // POSESTOK is missing here, and WORK_3, MOVVENDA and MOVENTRA are only here.
    EXPECT_EQ(keys(members.updateMembers()),
              (QStringList{"VENDAS=", "COMPRAS=COM:CHAVE_06", "HISTORIC=HIS:CHAVE_06",
                           "FORNECE=FOR:CHAVE_01", "FILIAIS=FIL:CHAVE_01", "CLIENTES=CLI:CHAVE_01",
                           "XMLCAD=XML:CHAVE_01", "WORK_3=", "USUARIO=", "REPRESEN=REP:CHAVE_01",
                           "Paths=", "PRODUTO=PRO:CHAVE_05", "MOVVENDA=", "MOVENTRA=", "GRUPO=",
                           "FABRICAN=", "EPI=", "DynaLbls=", "ACERTBAL=ACE:CHAVE_02"}));
    EXPECT_EQ(members.linkKeyMembers().size(), 21u);
}
