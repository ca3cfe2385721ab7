#pragma once

#include <QString>
#include <cstdint>

namespace shell {

// The process-wide selection ranges every selection window, report and process shares,
// with their start values.
struct SelectionRanges
{
    static inline int32_t Numero1 = 0, Numero2 = 0, Numero3 = 0, Numero4 = 0, Numero5 = 0,
                          Numero6 = 0, Numero14 = 0;
    static inline int32_t Data1 = 0, Data2 = 0;
    static inline QString Produto1;
    static inline QString Produto2 = QString(15, u'Z');
    static inline QString NomeFornecedor1;
    static inline QString NomeFornecedor2 = QString(40, u'Z');
    static inline QString NomeRepresentante1;
    static inline QString NomeRepresentante2 = QString(40, u'Z');
    static inline QString NomeProduto_1;    // GLO:NomeProduto_1
    static inline QString NomeProduto_2;    // GLO:NomeProduto_2
    static inline uint8_t SoCodigoNome = 0; // GLO:SoCodigoNome
};

// Makes the process-wide globals known to filters by name ("Produto2",
// "GLO:NomeEstacao"). One table: a later window adds its globals to it.
void bindProgramGlobals();

} // namespace shell
