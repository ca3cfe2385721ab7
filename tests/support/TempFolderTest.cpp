/*
 * Makes a CreateRoot on the fixture's temporary folder, once that folder proves valid.
 */
#include "TempFolderTest.h"

void TempFolderTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid()) << "could not create a temporary folder";
    m_root.emplace(m_dir.path());
}
