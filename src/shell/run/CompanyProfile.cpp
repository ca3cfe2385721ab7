#include "shell/run/CompanyProfile.h"

#include "shell/ShellGlobals.h"

#include "data/files/USUARIO.h"

namespace shell::run {

void readCompanyProfile()
{
    using data::USUARIO;
    USUARIO.setRecordOrder();
    bool found = USUARIO.getPosition(1);
    if (!found) {
        USUARIO.setRecordOrder();
        while (USUARIO.next())
            found = true; // the last record read stays in the buffer
    }
    // An empty profile would blank the company on every page: the name stays.
    if (found)
        ShellGlobals::reportHeaderName = USUARIO.rec().USUARIOEMPRESA.clipped().left(40);
}

} // namespace shell::run
