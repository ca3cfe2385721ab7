#pragma once

#include <QString>
#include <QStringList>

namespace stock {

// A conversion's CONVLOG:RESUMO: its counts, then the products it changed as far as the
// line holds them.
QString listedSummary(QString counts, const QStringList &products);

} // namespace stock
