/*
 * Reads USUARIO to its end into locals and sets the shared options only after the loop, so readers
 * never see an earlier record's values.
 */
#include "exits/ExitGlobals.h"

#include "data/FileUse.h"
#include "data/files/USUARIO.h"

namespace exits {

void readExitOrderOptions()
{
    using data::USUARIO;
    data::FileUse::take(USUARIO);
    uint8_t preview = 0;
    uint8_t twoCopies = 0;
    USUARIO.setRecordOrder();
    while (USUARIO.next()) {
        preview = USUARIO.rec().PREVISAOORCAMENTO;
        twoCopies = USUARIO.rec().IMPRIMEDUASVIAS;
    }
    data::FileUse::release(USUARIO);
    previsaoOrcamento = preview;
    imprimeDuasVias = twoCopies;
}

} // namespace exits
