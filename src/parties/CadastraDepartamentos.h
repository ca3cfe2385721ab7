#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace win {
struct FormDeclaration;
}

namespace parties {

// One department: insert (also the browse's Copy), change, delete or view.
QCoro::Task<> CadastraDepartamentos();
const win::FormDeclaration &departmentForm();

// Code 0 stands for "no department" on the consumers.
inline const QString reservedCodeText =
    QStringLiteral("O código 0 é reservado para consumidores sem departamento.");

} // namespace parties
