/*
 * Checks how audit field numbers turn into byte offsets and sizes within a record image. Numbers
 * start at 1 and follow the declaration, with groups and overlays counted too. Selecting a file by
 * name sets it for the current context, and later offset and size calls work on it; the overloads
 * that take a layout need no selection.
 */
#include "data/audit/AuditFieldLayout.h"
#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include <gtest/gtest.h>

namespace {

using namespace data;

// fieldIndex counts from 0, the audit functions from 1.
int fieldNumber(files::DataFile &file, const char *name)
{
    return file.fieldIndex(QString::fromLatin1(name)) + 1;
}

TEST(AuditFieldLayoutTest, OffsetsAndSizesInProducts)
{
    rt::Context context;
    rt::ContextScope scope(context);
    AuditFileByName(u"produto");
    ASSERT_EQ(AuditSelectedFile(), &PRODUTO);
    EXPECT_EQ(AuditFieldOffset(1), 0);
    EXPECT_EQ(fieldNumber(PRODUTO, "PRO:CODIGOFORNE"), 4);
    // Field 1 is the key GROUP, 4 bytes of room and 15 of code. Its two members are fields 2 and
    // 3, so the supplier is field 4 and starts at byte 19.
    EXPECT_EQ(AuditFieldOffset(4), 19);
    // Packed decimals hold two digits a byte plus half a byte for the sign: 11 digits take 6 bytes
    // and 5 digits take 3.
    EXPECT_EQ(AuditFieldSize(fieldNumber(PRODUTO, "PRO:PRECOVENDA"), true), 6);    // DECIMAL(11,2)
    EXPECT_EQ(AuditFieldSize(fieldNumber(PRODUTO, "PRO:ALIQUO_IMP"), true), 3);    // DECIMAL(5,2)
    EXPECT_EQ(AuditFieldSize(fieldNumber(PRODUTO, "PRO:PONTOCRITICO"), false), 6); // DECIMAL(11,4)
    EXPECT_EQ(AuditFieldSize(1, true), 19); // the GROUP of stock room and code
    // There is no field 0, and its size is 0.
    EXPECT_EQ(AuditFieldSize(0, true), 0);
}

// In the audited files every field that is not laid over another sits where the
// record image has it.
TEST(AuditFieldLayoutTest, OffsetsMatchTheRecordImagesOfTheAuditedFiles)
{
    rt::Context context;
    rt::ContextScope scope(context);
    for (files::DataFile *file :
         {static_cast<files::DataFile *>(&PRODUTO), static_cast<files::DataFile *>(&FORNECE),
          static_cast<files::DataFile *>(&EMPRESAS), static_cast<files::DataFile *>(&CLIENTES)}) {
        AuditFileByName(file->label());
        const auto &fields = file->layout().fields;
        int last = 0;
        for (int i = 0; i < int(fields.size()); ++i) {
            EXPECT_EQ(AuditFieldOffset(i + 1), fields[i].offset)
                << file->label().toStdString() << " " << fields[i].name.toStdString();
            last = i + 1;
        }
        // The last field, with all its elements, must end where the record ends; otherwise bytes
        // at the tail would go uncounted.
        EXPECT_EQ(AuditFieldOffset(last) + AuditFieldSize(last, true), file->layout().recordSize)
            << file->label().toStdString();
    }
}

// The trailing notes give each field's number and place. A group's count says how many of the next
// fields are its members.
struct ShapesRecord : files::Record<ShapesRecord>
{
    files::LongField A{this, "A"};                               // 1: 0
    files::GroupField PAIR{this, "PAIR", 2, files::dim(3)};      // 2: 4, 3 x 6 bytes
    files::LongField P1{this, "P1"};                             // 3: after the array
    files::ShortField P2{this, "P2"};                            // 4
    files::StringField A_S{this, "A_S", 4, files::over(A)};      // 5: laid over A
    files::DecimalField V{this, "V", 7, 2, files::dim(2)};       // 6: 22, 2 x 4 bytes
    files::GroupField G{this, "G", 2};                           // 7: 30, counted through
    files::ByteField G1{this, "G1"};                             // 8: 30
    files::StringField G2{this, "G2", 5};                        // 9: 31
    files::GroupField OVER_G{this, "OVER_G", 1, files::over(G)}; // 10: laid over G
    files::LongField OG1{this, "OG1"};                           // 11: inside it
    files::ByteField Z{this, "Z"};                               // 12: 36
};

TEST(AuditFieldLayoutTest, ArraysGroupsAndOverlays)
{
    const auto &layout = ShapesRecord::recordLayout();
    // A member of an arrayed GROUP gets the offset after the whole array.
    const int expected[] = {0, 4, 22, 22, 22, 22, 30, 30, 31, 36, 36, 36};
    for (int field = 1; field <= 12; ++field)
        EXPECT_EQ(AuditFieldOffset(layout, field), expected[field - 1]) << field;
    // With false the size is that of one element, with true that of the whole array.
    EXPECT_EQ(AuditFieldSize(layout, 2, false), 6);
    EXPECT_EQ(AuditFieldSize(layout, 2, true), 18);
    EXPECT_EQ(AuditFieldSize(layout, 6, false), 4);
    EXPECT_EQ(AuditFieldSize(layout, 6, true), 8);
}

TEST(AuditFieldLayoutTest, SelectionIsKeptPerContextAndOnlyAuditedFilesReplaceIt)
{
    rt::Context first;
    rt::Context second;
    {
        rt::ContextScope scope(first);
        EXPECT_EQ(AuditSelectedFile(), nullptr);
        // With no file selected the offset is 0 for a field of any number.
        EXPECT_EQ(AuditFieldOffset(4), 0);
        AuditFileByName(u"FORNECE ");
        // XMLCAD is not an audited file, so FORNECE stays selected. The blank after FORNECE above
        // did not matter.
        AuditFileByName(u"XMLCAD");
        EXPECT_EQ(AuditSelectedFile(), &FORNECE);
    }
    {
        rt::ContextScope scope(second);
        // This call selects its file as well, as the next line shows.
        EXPECT_FALSE(AuditFieldIsDateTime(u"CLI:CODIGOCLIENTE", u"Clientes"));
        EXPECT_EQ(AuditSelectedFile(), &CLIENTES);
    }
    rt::ContextScope scope(first);
    EXPECT_EQ(AuditSelectedFile(), &FORNECE);
}

} // namespace
