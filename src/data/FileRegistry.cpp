/*
 * Holds the table of files known to the data-path manager and feeds it to the manager. registerAll
 * walks the rows from first to last and makes one AddFile call for each, passing the file object,
 * its label, its default name and the no-default flag. The table is a static built on first use
 * and holds plain pointers to file objects and string literals, so it owns none of them. Adding a
 * file takes an include and a row here; declaredFiles() is a separate list that needs its own
 * entry.
 */
#include "data/FileRegistry.h"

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

// Three kinds of row occur. Flag on goes with a blank default name, as for FORNECE. Flag off goes
// with a blank name for CLIENTES and RunTimeF, and with a name of its own for the rest: AuditRec
// has the label AuditRec but the default AudRec. The two mensagens.db3 names must agree with
// MessageLog::databaseName and the separator in MessageLog::nameIn, because moveEarlierRows
// expects both tables to carry names in that database already.
const std::vector<FileRegistry::Registration> &FileRegistry::registrations()
{
    // In the order the start-up registers them. A blank default name with the
    // no-default flag off gives the label text, as the flag would.
    static const std::vector<Registration> list{
        {&CLIENTES, "CLIENTES", "", false},
        {&TAB_IMPO, "TAB_IMPO", "", true},
        {&FORNECE, "FORNECE", "", true},
        {&USUARIO, "USUARIO", "", true},
        {&PRODUTO, "PRODUTO", "", true},
        {&HISTORIC, "HISTORIC", "", true},
        {&LASTLANC, "LASTLANC", "", true},
        {&ACERTBAL, "ACERTBAL", "", true},
        {&ALIQUOTA, "ALIQUOTA", "", true},
        {&COMPRAS, "COMPRAS", "", true},
        {&CONTPAG, "CONTPAG", "", true},
        {&EMPRESAS, "EMPRESAS", "", true},
        {&CONTREC, "CONTREC", "", true},
        {&FABRICAN, "FABRICAN", "", true},
        {&FILIAIS, "FILIAIS", "", true},
        {&GRUPO, "GRUPO", "", true},
        {&FERIADOS, "FERIADOS", "", true},
        {&MOVENTRA, "MOVENTRA", "", true},
        {&MOVVENDA, "MOVVENDA", "", true},
        {&NATSERV, "NATSERV", "", true},
        {&PAGAMEN, "PAGAMEN", "", true},
        {&RECEBER, "RECEBER", "", true},
        {&VENDAS, "VENDAS", "", true},
        {&POSESTOK, "POSESTOK", "", true},
        {&NOTASEQ, "NOTASEQ", "", true},
        {&REPRESEN, "REPRESEN", "", true},
        {&DynaLbls, "DynaLbls", "", true},
        // The message log apart from the data files (MessageLog.h): its default name
        // counts, so the no-default flag is off.
        {&MesControls, "MesContr", "mensagens.db3\\!MesContr", false},
        {&Messages, "Messages", "mensagens.db3\\!Messages", false},
        {&CANCELA1, "CANCELA1", "", true},
        {&Audit, "Audit", "", true},
        {&AuditRec, "AuditRec", "AudRec", false},
        {&RunTimeF, "RunTimeF", "", false},
        {&AuditNew, "AuditNew", "auditnew.dat", false},
        {&AuditBck, "AuditBck", "", true},
        {&EPI, "EPI", "", true},
        {&CONVLOG, "CONVLOG", "", true},
        {&CONVPROG, "CONVPROG", "", true},
        {&ABERTURA, "ABERTURA", "", true},
    };
    return list;
}

void FileRegistry::registerAll(DataPathManager &manager)
{
    // The Latin-1 conversion turns each byte into one character, which is enough for the plain
    // ASCII literals in the table; a label with a character outside Latin-1 would come out wrong.
    for (const Registration &r : registrations())
        manager.AddFile(*r.file, QString::fromLatin1(r.labelText),
                        QString::fromLatin1(r.defaultName), r.noDefault);
}

} // namespace data
