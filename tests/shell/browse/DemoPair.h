#pragma once

#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/FormDeclaration.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>

// The demo pair every browse and form test runs: a browse of manufacturers with a
// name tab, a code tab and a tab limited to one representative, and their form with
// two tabs and a lookup into the representatives.
namespace demo {

inline uint32_t representativeLimit = 0;    // the range limit of the third tab
inline QString representativeName;          // the local the lookup's choice shows
inline bool representativeRequired = false; // the form's representative entry is required

const win::BrowseDeclaration &manufacturers();
const win::FormDeclaration &manufacturerForm();
const win::BrowseDeclaration &representatives();

QCoro::Task<> PesquisaDemoFabricantes();
QCoro::Task<> CadastraDemoFabricantes();
QCoro::Task<> PesquisaDemoRepresentantes();

} // namespace demo
