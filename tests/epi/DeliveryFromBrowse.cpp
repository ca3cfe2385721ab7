/*
 * Fills the record buffers the delivery form starts from, awaits the form and closes both files
 * after its answer.
 */
#include "DeliveryFromBrowse.h"

#include "epi/DeliveryForm.h"
#include "epi/EpiBrowseNote.h"

#include "data/files/EPI.h"
#include "data/files/HISTORIC.h"
#include "platform/rt/Context.h"
#include "platform/win/Procedure.h"

using data::EPI;
using data::HISTORIC;

QCoro::Task<int> deliveryFromBrowse(int request, qint64 position, quint32 department,
                                    quint32 consumer)
{
    EPI.open();
    HISTORIC.open();
    auto &his = HISTORIC.rec();
    his.clear();
    his.GRUPOHISTORICO = department;
    his.CODIGOHISTORICO = consumer;
    HISTORIC.get(his.CHAVE_01);
    EPI.rec().clear();
    if (request == 1) {
        EPI.rec().CODIGOEMPRESA = department;
        EPI.rec().MATRICULA = consumer;
    } else {
        // watch() stands before the read, so the record that getPosition brings in is the one
        // watched; the browse note is set only for requests other than 1.
        EPI.watch();
        EPI.getPosition(position);
        epi::epiBrowseNote() = {rt::Context::current().id(), 1};
    }
    const int answer = co_await win::call(request, epi::CadastraMovimentoEPI);
    EPI.close();
    HISTORIC.close();
    co_return answer;
}
