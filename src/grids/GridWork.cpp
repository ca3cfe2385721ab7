/*
 * Puts WORK_6 in the run's own folder, then creates it there.
 */
#include "grids/GridWork.h"

#include "data/files/WORK_6.h"

namespace grids {

GridWork::GridWork() : m_folder({&data::WORK_6})
{
    data::WORK_6.createIfMissing();
}

} // namespace grids
