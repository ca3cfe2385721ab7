/*
 * Builds one list of pointers to the program's data file objects, so that code can walk them
 * without naming each. The list is made on the first call, and the same vector is handed out on
 * later ones. It holds addresses only: it opens nothing and owns nothing, so the file objects must
 * stay alive as long as it is used.
 */
#include "data/DeclaredFiles.h"

#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/ALIQUOTA.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/AuditNew.h"
#include "data/files/AuditRec.h"
#include "data/files/CANCELA1.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTPAG.h"
#include "data/files/CONTREC.h"
#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"
#include "data/files/DynaLbls.h"
#include "data/files/EMPRESAS.h"
#include "data/files/EPI.h"
#include "data/files/FABRICAN.h"
#include "data/files/FERIADOS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/HISTORIC.h"
#include "data/files/HelpFile.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "data/files/NATSERV.h"
#include "data/files/NOTASEQ.h"
#include "data/files/PAGAMEN.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/Paths.h"
#include "data/files/QBECRIT_.h"
#include "data/files/QBESET_.h"
#include "data/files/QuickHelpFile.h"
#include "data/files/RECEBER.h"
#include "data/files/REPRESEN.h"
#include "data/files/RunTimeF.h"
#include "data/files/TAB_IMPO.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"
#include "data/files/WORK_6.h"
#include "data/files/XMLCAD.h"

namespace data {

const std::vector<files::DataFile *> &declaredFiles()
{
    // Order matters to a caller that walks the list: CLIENTES to EPI stand as in
    // FileRegistry::registrations(), then come eight files that are not registered, HelpFile to
    // XMLCAD, and last CONVLOG, ABERTURA and CONVPROG, which are registered. A position past EPI
    // therefore does not tell whether a file is registered.
    static const std::vector<files::DataFile *> files{
        &CLIENTES, &TAB_IMPO, &FORNECE,  &USUARIO,  &PRODUTO,  &HISTORIC,      &LASTLANC,
        &ACERTBAL, &ALIQUOTA, &COMPRAS,  &CONTPAG,  &EMPRESAS, &CONTREC,       &FABRICAN,
        &FILIAIS,  &GRUPO,    &FERIADOS, &MOVENTRA, &MOVVENDA, &NATSERV,       &PAGAMEN,
        &RECEBER,  &VENDAS,   &POSESTOK, &NOTASEQ,  &REPRESEN, &DynaLbls,      &MesControls,
        &Messages, &CANCELA1, &Audit,    &AuditRec, &RunTimeF, &AuditNew,      &AuditBck,
        &EPI,      &HelpFile, &Paths,    &QBECRIT_, &QBESET_,  &QuickHelpFile, &WORK_3,
        &WORK_6,   &XMLCAD,   &CONVLOG,  &ABERTURA, &CONVPROG,
    };
    return files;
}

} // namespace data
