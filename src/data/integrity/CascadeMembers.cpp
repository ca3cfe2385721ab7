/*
 * Gives each data file its own named functions, which pass the matching file object to the general
 * CascadeDelete, CascadeUpdate or SaveLinkKeys. No logic lives here: the position key comes from
 * CascadeMemberTable and the children from RelationTable. A delete or update function needs an
 * entry for its file in that member table, or the general routine returns 1 without touching a
 * record. A file added to one of the lists there therefore needs its function here and its
 * declaration in the header.
 */
#include "data/integrity/CascadeMembers.h"

#include "data/files/ACERTBAL.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTPAG.h"
#include "data/files/CONTREC.h"
#include "data/files/DynaLbls.h"
#include "data/files/EPI.h"
#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PAGAMEN.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/Paths.h"
#include "data/files/RECEBER.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"
#include "data/files/XMLCAD.h"
#include "data/integrity/CascadeRoutines.h"

namespace data {

// Hands on the task of CascadeDelete without co_await, so this function is no coroutine itself;
// the result arrives when the caller awaits the task.
QCoro::Task<int> CascadeDelete_VENDAS()
{
    return CascadeDelete(VENDAS);
}

QCoro::Task<int> CascadeDelete_COMPRAS()
{
    return CascadeDelete(COMPRAS);
}

QCoro::Task<int> CascadeDelete_HISTORIC()
{
    return CascadeDelete(HISTORIC);
}

QCoro::Task<int> CascadeDelete_FORNECE()
{
    return CascadeDelete(FORNECE);
}

QCoro::Task<int> CascadeDelete_FILIAIS()
{
    return CascadeDelete(FILIAIS);
}

QCoro::Task<int> CascadeDelete_CLIENTES()
{
    return CascadeDelete(CLIENTES);
}

// XMLCAD has a delete and an update function but none for link keys.
QCoro::Task<int> CascadeDelete_XMLCAD()
{
    return CascadeDelete(XMLCAD);
}

// The member table gives USUARIO no position key, so its record is read again by record position.
QCoro::Task<int> CascadeDelete_USUARIO()
{
    return CascadeDelete(USUARIO);
}

QCoro::Task<int> CascadeDelete_REPRESEN()
{
    return CascadeDelete(REPRESEN);
}

QCoro::Task<int> CascadeDelete_Paths()
{
    return CascadeDelete(Paths);
}

QCoro::Task<int> CascadeDelete_PRODUTO()
{
    return CascadeDelete(PRODUTO);
}

// POSESTOK has this function only, matching its single entry in the delete list.
QCoro::Task<int> CascadeDelete_POSESTOK()
{
    return CascadeDelete(POSESTOK);
}

QCoro::Task<int> CascadeDelete_GRUPO()
{
    return CascadeDelete(GRUPO);
}

QCoro::Task<int> CascadeDelete_FABRICAN()
{
    return CascadeDelete(FABRICAN);
}

QCoro::Task<int> CascadeDelete_EPI()
{
    return CascadeDelete(EPI);
}

QCoro::Task<int> CascadeDelete_DynaLbls()
{
    return CascadeDelete(DynaLbls);
}

QCoro::Task<int> CascadeDelete_ACERTBAL()
{
    return CascadeDelete(ACERTBAL);
}

// The record is read again by record position here, while the delete of VENDAS goes by CHAVE_01.
// The int is passed on as it is and becomes a bool in CascadeUpdate.
QCoro::Task<int> CascadeUpdate_VENDAS(int showRefreshNotice)
{
    return CascadeUpdate(VENDAS, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_COMPRAS(int showRefreshNotice)
{
    return CascadeUpdate(COMPRAS, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_HISTORIC(int showRefreshNotice)
{
    return CascadeUpdate(HISTORIC, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_FORNECE(int showRefreshNotice)
{
    return CascadeUpdate(FORNECE, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_FILIAIS(int showRefreshNotice)
{
    return CascadeUpdate(FILIAIS, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_CLIENTES(int showRefreshNotice)
{
    return CascadeUpdate(CLIENTES, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_XMLCAD(int showRefreshNotice)
{
    return CascadeUpdate(XMLCAD, showRefreshNotice);
}

// WORK_3 can only be updated through these functions; it has neither a delete nor a link-key one.
QCoro::Task<int> CascadeUpdate_WORK_3(int showRefreshNotice)
{
    return CascadeUpdate(WORK_3, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_USUARIO(int showRefreshNotice)
{
    return CascadeUpdate(USUARIO, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_REPRESEN(int showRefreshNotice)
{
    return CascadeUpdate(REPRESEN, showRefreshNotice);
}

// Paths is updated by record position, though its delete uses KEYSORT.
QCoro::Task<int> CascadeUpdate_Paths(int showRefreshNotice)
{
    return CascadeUpdate(Paths, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_PRODUTO(int showRefreshNotice)
{
    return CascadeUpdate(PRODUTO, showRefreshNotice);
}

// MOVVENDA, like MOVENTRA below, has no delete function, since neither is in the delete list.
QCoro::Task<int> CascadeUpdate_MOVVENDA(int showRefreshNotice)
{
    return CascadeUpdate(MOVVENDA, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_MOVENTRA(int showRefreshNotice)
{
    return CascadeUpdate(MOVENTRA, showRefreshNotice);
}

// GRUPO, FABRICAN, EPI and DynaLbls are updated by record position, though their deletes use a
// key.
QCoro::Task<int> CascadeUpdate_GRUPO(int showRefreshNotice)
{
    return CascadeUpdate(GRUPO, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_FABRICAN(int showRefreshNotice)
{
    return CascadeUpdate(FABRICAN, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_EPI(int showRefreshNotice)
{
    return CascadeUpdate(EPI, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_DynaLbls(int showRefreshNotice)
{
    return CascadeUpdate(DynaLbls, showRefreshNotice);
}

QCoro::Task<int> CascadeUpdate_ACERTBAL(int showRefreshNotice)
{
    return CascadeUpdate(ACERTBAL, showRefreshNotice);
}

// Runs at once, with nothing to await. It takes the link values from the buffer as it stands, so
// call it before the link fields are changed.
void SaveLinkKeys_VENDAS()
{
    SaveLinkKeys(VENDAS);
}

void SaveLinkKeys_COMPRAS()
{
    SaveLinkKeys(COMPRAS);
}

// RECEBER and PAGAMEN have no delete or update function; they only keep link keys.
void SaveLinkKeys_RECEBER()
{
    SaveLinkKeys(RECEBER);
}

void SaveLinkKeys_PAGAMEN()
{
    SaveLinkKeys(PAGAMEN);
}

void SaveLinkKeys_HISTORIC()
{
    SaveLinkKeys(HISTORIC);
}

void SaveLinkKeys_FORNECE()
{
    SaveLinkKeys(FORNECE);
}

void SaveLinkKeys_FILIAIS()
{
    SaveLinkKeys(FILIAIS);
}

void SaveLinkKeys_CLIENTES()
{
    SaveLinkKeys(CLIENTES);
}

void SaveLinkKeys_USUARIO()
{
    SaveLinkKeys(USUARIO);
}

void SaveLinkKeys_REPRESEN()
{
    SaveLinkKeys(REPRESEN);
}

void SaveLinkKeys_Paths()
{
    SaveLinkKeys(Paths);
}

void SaveLinkKeys_PRODUTO()
{
    SaveLinkKeys(PRODUTO);
}

void SaveLinkKeys_MOVVENDA()
{
    SaveLinkKeys(MOVVENDA);
}

void SaveLinkKeys_MOVENTRA()
{
    SaveLinkKeys(MOVENTRA);
}

void SaveLinkKeys_GRUPO()
{
    SaveLinkKeys(GRUPO);
}

void SaveLinkKeys_FABRICAN()
{
    SaveLinkKeys(FABRICAN);
}

void SaveLinkKeys_EPI()
{
    SaveLinkKeys(EPI);
}

void SaveLinkKeys_DynaLbls()
{
    SaveLinkKeys(DynaLbls);
}

// CONTREC and CONTPAG also have link-key functions only.
void SaveLinkKeys_CONTREC()
{
    SaveLinkKeys(CONTREC);
}

void SaveLinkKeys_CONTPAG()
{
    SaveLinkKeys(CONTPAG);
}

void SaveLinkKeys_ACERTBAL()
{
    SaveLinkKeys(ACERTBAL);
}

} // namespace data
