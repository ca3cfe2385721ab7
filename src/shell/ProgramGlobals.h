#pragma once

#include "shell/PickedBounds.h"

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
    static inline QString Cliente1; // the label runs' name range
    static inline QString Cliente2 = QString(40, u'Z');
    static inline QString NomeProduto_1;    // GLO:NomeProduto_1
    static inline QString NomeProduto_2;    // GLO:NomeProduto_2
    static inline uint8_t SoCodigoNome = 0; // GLO:SoCodigoNome
    static inline uint8_t Etiqueta = 0;     // GLO:Etiqueta, first label position
    static inline uint8_t Copias = 0;       // GLO:Copias, sender labels to print
    static inline QString DataRelatorio;    // day number of the run, as text
    static inline QString HoraRelatorio;    // clock of the run, as text
};

// A run's own copy of the ranges, taken when it starts and bound by the same names in
// the context's current scope, so another window changing a range leaves the run alone.
struct SelectionCopy
{
    SelectionCopy();
    void bindInCurrentScope();

    int32_t Numero1, Numero2, Numero3, Numero4, Numero5, Numero6, Numero14;
    int32_t Data1, Data2;
    QString Produto1, Produto2, NomeFornecedor1, NomeFornecedor2, NomeRepresentante1,
        NomeRepresentante2, NomeProduto_1, NomeProduto_2, Cliente1, Cliente2;
    uint8_t SoCodigoNome, Etiqueta, Copias;
    QString DataRelatorio, HoraRelatorio;
    PickedBounds picked; // the name bounds a lookup filled, as they stood at the copy
};

// Makes the process-wide globals known to filters by name ("Produto2",
// "GLO:NomeEstacao"). One table: a later window adds its globals to it.
void bindProgramGlobals();

} // namespace shell
