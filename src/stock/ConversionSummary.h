#pragma once

#include <QString>
#include <QStringList>

namespace stock {

// A conversion's CONVLOG:RESUMO: its counts, then the products it changed as far as the
// line holds them, " …" where `changed` names more than are listed.
QString listedSummary(QString counts, const QStringList &products, qint64 changed);

} // namespace stock
