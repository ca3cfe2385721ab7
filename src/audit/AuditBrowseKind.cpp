/*
 * Describes the lists over audit records as data: the entry list of the audit and backup files,
 * the restore history of one entry, and the entries of one inspected record. Each function fills a
 * declaration with the file, its tabs and its columns, and reads no records itself. Field and key
 * names are looked up in the file, so they must match its own names. Values that change while a
 * list is open come in as functions, not as fixed values.
 */
#include "audit/AuditBrowseKind.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/AuditRec.h"

namespace audit {

const AuditBrowseKind &AuditBrowseKind::audit()
{
    // The values follow the order of AuditBrowseKind's members: file, procedure, title, width,
    // height, settings number, compression header, history, list status. A member added in the
    // middle of the struct must be added here and in backup() at the same place. The object is
    // built at the first call and then kept, so references to it stay valid while browses run.
    static const AuditBrowseKind kind{&data::Audit,
                                      QStringLiteral("BrowseAUDIT"),
                                      QStringLiteral("Pesquisa arquivo AUDIT"),
                                      637,
                                      232,
                                      10,
                                      QStringLiteral("Compressão"),
                                      true,
                                      QStringLiteral("Pesquisando Registros")};
    return kind;
}

// Uses the same record type over another file, with its own procedure name and settings number, 9
// against the audit browse's 10. `history` is false, which drops the AuditRec list and gives the
// entry list more rows.
const AuditBrowseKind &AuditBrowseKind::backup()
{
    static const AuditBrowseKind kind{&data::AuditBck,
                                      QStringLiteral("BrowseAUDITBck"),
                                      QStringLiteral("Pesquisa Arquivo AUDITBACK"),
                                      637,
                                      234,
                                      9,
                                      QStringLiteral("Status de compressão"),
                                      false,
                                      QStringLiteral("Pesquisando registros")};
    return kind;
}

namespace {

win::BrowseColumn auditColumn(const QString &header, int field, const char *picture, int width,
                              Qt::Alignment alignment = Qt::AlignLeft)
{
    win::BrowseColumn c;
    c.header = header;
    c.field = field;
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// Gives the key's position in the file's layout, the number by which a tab refers to it.
int keyNumber(const files::DataFile &file, const char *name)
{
    return file.layout().keyIndex(QString::fromLatin1(name));
}

} // namespace

// Serves both kinds, since their files share one record type: the indexes are looked up in the
// kind's own file. The order of the tabs is also the order of the auditLocators table in
// AuditBrowse.cpp, so a tab cannot be moved here alone.
win::BrowseDeclaration auditEntryList(const AuditBrowseKind &kind)
{
    files::File<data::AuditRecord> &file = *kind.file;
    const auto field = [&file](const char *name) {
        return file.fieldIndex(QString::fromLatin1(name));
    };
    win::BrowseDeclaration d;
    d.procedure = kind.procedure;
    d.title = kind.title;
    d.listStatus = kind.listStatus;
    d.file = &file;
    d.iniNumber = kind.iniNumber;
    // The list offers no updates of its own; viewing and restoring belong to the separate buttons
    // of AuditEntryControls.
    d.insertButton = d.changeButton = d.deleteButton = d.selectButton = false;
    d.helpButton = false;
    d.setsUpdateToolbar = false;
    d.closeText = QStringLiteral("Saída");
    // The history list shares the window's height, so there are 6 rows with it and 11 without.
    d.rows = kind.history ? 6 : 11;

    const auto tab = [&](const char *text, const char *key, win::ThumbKind thumb) {
        win::BrowseTab t;
        t.text = QString::fromUtf8(text);
        t.key = keyNumber(file, key);
        t.thumb = thumb;
        t.textStepFlags = 9; // letters of both cases
        return t;
    };
    // The thumb kind agrees with the locator of the same tab: Text where the locator takes text,
    // Numeric for the numbers and the date.
    d.tabs = {tab("Número Interno", "BYINTNUMBER", win::ThumbKind::Numeric),
              tab("Nome do Arquivo", "BYFILENAMEDATETIME", win::ThumbKind::Text),
              tab("Data", "BYDATETIME", win::ThumbKind::Numeric),
              tab("Usuário", "BYUSER", win::ThumbKind::Numeric),
              tab("Operação", "BYOPERATION", win::ThumbKind::Text),
              tab("Chave de Pesquisa", "BYSEARCHKEY", win::ThumbKind::Text)};
    d.columns = {
        auditColumn(QStringLiteral("ID"), field("InternalNumber"), "@n8", 60, Qt::AlignRight),
        auditColumn(QStringLiteral("Nome Arquivo"), field("FileName"), "@s20", 100),
        auditColumn(QStringLiteral("Data"), field("Date"), "@d06", 86),
        auditColumn(QStringLiteral("Hora"), field("Time"), "@t4", 70),
        auditColumn(QStringLiteral("Usuário"), field("User"), "@n6", 64, Qt::AlignRight),
        auditColumn(QStringLiteral("Operação"), field("Operation"), "@s2", 70),
        auditColumn(kind.compressionHeader, field("COMPRESSIONFLAG"), "@n1", 90, Qt::AlignRight),
        auditColumn(QStringLiteral("Estação"), field("STATION"), "@s20", 90),
        auditColumn(QStringLiteral("Procedure"), field("PROCEDURENAME"), "@s14", 100),
        auditColumn(QStringLiteral("Chave de Pesquisa"), field("SearchKey"), "@s20", 120)};
    return d;
}

// The defaults give the audit browse's own list: an empty procedure becomes "BrowseAUDIT",
// settings number 0 becomes 10 and an empty list name becomes "List". Because 0 means "not given",
// it cannot be used as a real settings number. Another window passes its own values to keep its
// settings apart.
win::BrowseDeclaration restoreHistoryList(std::function<files::expr::Value()> entryNumber,
                                          const QString &procedure, int iniNumber,
                                          const QString &listName)
{
    const auto field = [](const char *name) {
        return data::AuditRec.fieldIndex(QString::fromLatin1(name));
    };
    win::BrowseDeclaration d;
    d.procedure = procedure.isEmpty() ? AuditBrowseKind::audit().procedure : procedure;
    d.iniNumber = iniNumber != 0 ? iniNumber : AuditBrowseKind::audit().iniNumber;
    d.file = &data::AuditRec;
    d.listName = listName.isEmpty() ? QStringLiteral("List") : listName;
    d.rows = 3;
    // A single tab without a label, limited to the rows whose InternalNumber equals the value of
    // `entryNumber`. With entry 120 highlighted, the list holds the AuditRec rows numbered 120;
    // with no entry highlighted the audit browse supplies 0.
    win::BrowseTab byEntry;
    byEntry.key = keyNumber(data::AuditRec, "BYINTNUMBER");
    byEntry.rangeField = QStringLiteral("AUDREC:InternalNumber");
    byEntry.rangeValue = std::move(entryNumber);
    d.tabs = {byEntry};
    // The last column has width 0, so the entry's number belongs to the list but takes no room on
    // the screen.
    d.columns = {
        auditColumn(QStringLiteral("Usuário"), field("User"), "@n6", 60, Qt::AlignRight),
        auditColumn(QStringLiteral("Data"), field("Date"), "@d06", 80),
        auditColumn(QStringLiteral("Hora"), field("Time"), "@t4", 64),
        auditColumn(QStringLiteral("Forçado"), field("Forced"), "@n1", 60, Qt::AlignRight),
        auditColumn(QStringLiteral("Renumerado"), field("Renumbered"), "@n1", 80, Qt::AlignRight),
        auditColumn(QStringLiteral("InternalNumber"), field("InternalNumber"), "@n8", 0)};
    return d;
}

// Reads the live audit file, not the backup, and like the entry list offers no updates. It has one
// tab, so its rows are chosen by the filter and the held values, not by the user.
win::BrowseDeclaration recordInspectionList(std::function<std::vector<files::expr::Value>()> held)
{
    files::File<data::AuditRecord> &file = data::Audit;
    const auto field = [&file](const char *name) {
        return file.fieldIndex(QString::fromLatin1(name));
    };
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("BrowseAuditRecord");
    d.title = QStringLiteral("Tela de Inspeção de Registros");
    d.file = &file;
    // Differs from the 10 and 9 of the two audit browses, which keeps the three sets of settings
    // apart.
    d.iniNumber = 8;
    d.insertButton = d.changeButton = d.deleteButton = d.selectButton = false;
    d.helpButton = false;
    d.setsUpdateToolbar = false;
    d.closeText = QStringLiteral("Saída");
    d.rows = 6;
    win::BrowseTab byEntry;
    byEntry.text = QStringLiteral("Nº Interno");
    byEntry.key = keyNumber(file, "BYSEARCHKEY");
    // Both conditions are needed: records of different files can have the same search key, such as
    // "1" in two files, and only the file name tells their entries apart.
    byEntry.filter = QStringLiteral(
        "AUD:SearchKey = BRW2::Sort1:Save:AUD:SearchKey AND AUD:FileName = LOC:FileName");
    byEntry.heldValues = std::move(held);
    d.tabs = {byEntry};
    d.columns = {auditColumn(QStringLiteral("Nº Interno"), field("InternalNumber"), "@n8", 70,
                             Qt::AlignRight),
                 auditColumn(QStringLiteral("Data"), field("Date"), "@d06", 86),
                 auditColumn(QStringLiteral("Hora"), field("Time"), "@t4", 70),
                 auditColumn(QStringLiteral("Usuário"), field("User"), "@n6", 64, Qt::AlignRight),
                 auditColumn(QStringLiteral("Op."), field("Operation"), "@s2", 40),
                 auditColumn(QStringLiteral("Estação"), field("STATION"), "@s20", 120),
                 auditColumn(QStringLiteral("Procedure:"), field("PROCEDURENAME"), "@s14", 110)};
    return d;
}

} // namespace audit
