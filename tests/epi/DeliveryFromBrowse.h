#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

// The deliveries browse's side of opening the delivery form: the consumer in HISTORIC's
// buffer, the delivery cleared for him (request 1) or re-read watched at `position`
// (2 and 3), then the form on the current context. Returns the form's answer.
QCoro::Task<int> deliveryFromBrowse(int request, qint64 position, quint32 department,
                                    quint32 consumer);
