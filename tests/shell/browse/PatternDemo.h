#pragma once

#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/FormDeclaration.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <set>

// The demo of the browse and form options: representatives listed by a case-sensitive
// name (first letter), by code with an entry locator and numeric steps, and by code
// with an incremental locator; a filtered switch over `patternTags`; a form that
// numbers its inserts and needs the "Tela" right. Manufacturers by a name that
// ignores case, first letter and incremental.
namespace patterndemo {

inline std::set<qint64> patternTags;           // positions of the tagged representatives
inline std::function<void()> patternAfterRead; // the numbering's other station
inline std::function<int()> patternSearch;     // what "&Procura" does and answers

const win::BrowseDeclaration &representatives();
const win::FormDeclaration &representativeForm();
const win::BrowseDeclaration &manufacturers();

QCoro::Task<> PesquisaPadraoRepresentantes();
QCoro::Task<> CadastraPadraoRepresentantes();
QCoro::Task<> PesquisaPadraoFabricantes();

} // namespace patterndemo
