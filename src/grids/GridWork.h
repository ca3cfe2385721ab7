#pragma once

#include "shell/run/WorkFolder.h"

namespace grids {

// The work file of one grid run: WORK_6, empty, in a folder of the run's own for as
// long as the object lives, so two grids never mix their records. Its end closes and
// removes the file.
class GridWork
{
public:
    GridWork();
    bool isValid() const { return m_folder.isValid(); }

private:
    shell::run::WorkFolder m_folder;
};

} // namespace grids
