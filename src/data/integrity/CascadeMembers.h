/*
 * Declares, for each data file, the named functions through which procedures delete a record,
 * store a changed one or keep its link key. The delete and update functions return tasks, so the
 * caller must co_await them to get the result, and messages may be shown before they finish. The
 * link-key functions are plain calls. Not every file has all three kinds; the lists in
 * CascadeMemberTable.cpp match the sets declared here.
 */
#pragma once

#include <QCoro/QCoroTask>

// The delete, update and link-key routines of each data file that has them, by the
// names the procedures call. Results as CascadeDelete and CascadeUpdate give them.
namespace data {

QCoro::Task<int> CascadeDelete_VENDAS();
QCoro::Task<int> CascadeDelete_COMPRAS();
QCoro::Task<int> CascadeDelete_HISTORIC();
QCoro::Task<int> CascadeDelete_FORNECE();
QCoro::Task<int> CascadeDelete_FILIAIS();
QCoro::Task<int> CascadeDelete_CLIENTES();
QCoro::Task<int> CascadeDelete_XMLCAD();
QCoro::Task<int> CascadeDelete_USUARIO();
QCoro::Task<int> CascadeDelete_REPRESEN();
QCoro::Task<int> CascadeDelete_Paths();
QCoro::Task<int> CascadeDelete_PRODUTO();
// The only function for POSESTOK.
QCoro::Task<int> CascadeDelete_POSESTOK();
QCoro::Task<int> CascadeDelete_GRUPO();
QCoro::Task<int> CascadeDelete_FABRICAN();
QCoro::Task<int> CascadeDelete_EPI();
QCoro::Task<int> CascadeDelete_DynaLbls();
QCoro::Task<int> CascadeDelete_ACERTBAL();

// Any nonzero showRefreshNotice counts as true. It matters only for result 2, where it chooses the
// warning shown.
QCoro::Task<int> CascadeUpdate_VENDAS(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_COMPRAS(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_HISTORIC(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_FORNECE(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_FILIAIS(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_CLIENTES(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_XMLCAD(int showRefreshNotice);
// The only function for WORK_3.
QCoro::Task<int> CascadeUpdate_WORK_3(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_USUARIO(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_REPRESEN(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_Paths(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_PRODUTO(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_MOVVENDA(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_MOVENTRA(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_GRUPO(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_FABRICAN(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_EPI(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_DynaLbls(int showRefreshNotice);
QCoro::Task<int> CascadeUpdate_ACERTBAL(int showRefreshNotice);

// A procedure calls this while the buffer still holds the old link values, then changes them and
// calls the update function.
void SaveLinkKeys_VENDAS();
void SaveLinkKeys_COMPRAS();
// Neither RECEBER nor PAGAMEN has a delete or update function above.
void SaveLinkKeys_RECEBER();
void SaveLinkKeys_PAGAMEN();
void SaveLinkKeys_HISTORIC();
void SaveLinkKeys_FORNECE();
void SaveLinkKeys_FILIAIS();
void SaveLinkKeys_CLIENTES();
void SaveLinkKeys_USUARIO();
void SaveLinkKeys_REPRESEN();
void SaveLinkKeys_Paths();
void SaveLinkKeys_PRODUTO();
void SaveLinkKeys_MOVVENDA();
void SaveLinkKeys_MOVENTRA();
void SaveLinkKeys_GRUPO();
void SaveLinkKeys_FABRICAN();
void SaveLinkKeys_EPI();
void SaveLinkKeys_DynaLbls();
// The same holds for CONTREC and CONTPAG.
void SaveLinkKeys_CONTREC();
void SaveLinkKeys_CONTPAG();
void SaveLinkKeys_ACERTBAL();

} // namespace data
