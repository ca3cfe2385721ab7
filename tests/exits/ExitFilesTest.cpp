#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"

#include <gtest/gtest.h>

// Nothing in either file keeps two exits (or two items) with one key apart: the
// numbers come from the stock room, and a document's items share its key.
TEST(ExitFilesTest, EveryKeyOfTheExitFilesAdmitsDuplicates)
{
    for (files::DataFile *file :
         std::initializer_list<files::DataFile *>{&data::VENDAS, &data::MOVVENDA}) {
        for (const files::KeyInfo &key : file->layout().keys)
            EXPECT_FALSE(key.unique())
                << file->label().toStdString() << ":" << key.name.toStdString();
    }
    EXPECT_EQ(data::VENDAS.layout().recordSize, 508);
    EXPECT_EQ(data::MOVVENDA.layout().recordSize, 115);
    EXPECT_EQ(data::VENDAS.layout().keys.size(), 17u);
    EXPECT_EQ(data::MOVVENDA.layout().keys.size(), 4u);
}
