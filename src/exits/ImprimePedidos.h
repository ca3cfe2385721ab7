#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace report {
class Band;
}

namespace exits {

struct ExitOrder;

// The exit order of the stock room, order number and order series given (the exits
// browse passes its highlighted exit's): preview first when the company profile says
// so (GLO:PrevisaoOrcamento), else straight to the printer; each exit twice with
// GLO:ImprimeDuasVias. The answer is left in GLO:Resposta. False when the printer
// refused the pages (the user has been told why).
QCoro::Task<bool> ImprimePedidos(qint32 stockRoom, qint32 orderNumber, QString series);

// The detail band of one order, with the stock room's name and person in charge as
// the FILIAIS buffer holds them.
report::Band exitOrderBand(const ExitOrder &order, const QString &roomName,
                           const QString &inCharge);

} // namespace exits
