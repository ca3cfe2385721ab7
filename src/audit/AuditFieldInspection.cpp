/*
 * Shows the audit history of one field of one record and writes a chosen old value back. prepare()
 * calls fill(), which reads m_rows and mirrors them one to one into the table, so a table row
 * number is also an index into m_rows. recover() relies on that: it takes the highlighted row, has
 * fieldEntryOf() build a field entry from the whole-record audit entry, passes it to
 * RestoreFieldEntry() and, on success, brings the caller's buffer, the browse and the list up to
 * date. The column format is restored in opened() and stored in closing() under one shared
 * declaration.
 */
#include "audit/AuditFieldInspection.h"

#include "audit/AuditEntryControls.h"
#include "audit/AuditedFile.h"
#include "audit/EntryImages.h"
#include "audit/FieldRestore.h"
#include "audit/ImageField.h"
#include "platform/files/BorrowedFile.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormControls.h"

#include "data/audit/AuditFieldLayout.h"
#include "data/audit/AuditSearchKey.h"
#include "data/files/Audit.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Picture.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/Message.h"
#include "platform/win/browse/ListFormat.h"
#include "shell/ProcedureWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

namespace audit {

namespace {

constexpr int fieldWindowWidth = 449, fieldWindowHeight = 217; // dialogue units

// One column of the history table; the array below gives both the table and the stored list format
// their headers and widths.
struct FieldColumn
{
    const char *header;
    int width;
};
// The order is fixed by fill(), which writes its texts by position and right-aligns columns 0 and
// 5 by number. A column moved or added here must be moved or added there too.
constexpr FieldColumn fieldColumns[] = {{"Audit #", 60}, {"Op.", 36},       {"Valor do Campo", 160},
                                        {"Data", 80},    {"Hora", 64},      {"Usuário", 56},
                                        {"Estação", 90}, {"Procedure", 100}};

QLineEdit *fieldShown(const char *name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    win::formcontrols::setReadOnly(edit, true);
    return edit;
}

// The field entry that gives `field` back the value it had in whole-record entry
// `number`: its bytes and the record's primary key, as the field restore reads them.
bool fieldEntryOf(int number, const QString &label, const QString &fieldName, int field,
                  data::AuditRecord &entry)
{
    const AuditedFile *audited = auditedFile(label);
    if (!audited)
        return false;
    // The index is checked against this layout before any offset is taken from it. recover()
    // counts on the check when it uses m_field again without one.
    const files::Layout &layout = audited->file->layout();
    if (field < 0 || field >= int(layout.fields.size()))
        return false;
    files::BorrowedFile borrowed(data::Audit);
    if (!borrowed.open())
        return false;
    auto &aud = data::Audit.rec();
    // get() looks up by what the record buffer holds, so the buffer is cleared and then given just
    // the entry number.
    aud.clear();
    aud.INTERNALNUMBER = number;
    if (!data::Audit.get(aud.BYINTNUMBER))
        return false;
    // A damaged image ends the attempt here, before any field bytes or key bytes are cut out of
    // it.
    const EntryImages images = LoadEntryImages(aud, 1);
    if (images.damaged)
        return false;
    // The offsets used below come from the layout of the record, so they are applied to the
    // record's part of the image.
    const QByteArray image = recordPart(images.image, layout.recordSize);
    // The entry starts as the audit record just read, assigned through the base class; the field
    // name, positions, value and key set below replace what the whole-record entry had there.
    static_cast<files::RecordBase &>(entry) = aud;
    const files::FieldInfo &info = layout.fields[size_t(field)];
    entry.FIELDNAME = fieldName;
    // Field numbers in the entry count from 1 while the layout index counts from 0: index 4 is
    // stored as 5.
    entry.FIELDORDINALPOS = int16_t(field + 1);
    entry.FIELDCARDINALPOS = 0;
    // An array field is taken whole: a size of 4 with dim 3 gives 12 bytes. A dim of 0 counts as
    // one element, so a plain field still gives its own size.
    entry.OLDVALUE = image.mid(info.offset, info.size * std::max(1, info.dim));
    const files::Key &primary = audited->primaryKey();
    // The key is named with the file's prefix, so prefix ABC and key name K give "ABC:K".
    entry.PKNAME = audited->file->prefix() + u':' + primary.info().name;
    // The key value is the bytes of the key's components joined in key order. The two layout
    // helpers take field numbers from 1, hence c.field + 1 in both calls.
    QByteArray key;
    for (const auto &c : layout.expandedComponents(primary.info()))
        key += image.mid(data::AuditFieldOffset(layout, c.field + 1),
                         data::AuditFieldSize(layout, c.field + 1, false));
    entry.PKVALUE = key;
    return true;
}

} // namespace

// File and field name are cut or padded to a fixed width: "PRODUTO" becomes 20 characters with 13
// blanks at the end. Code here that shows or compares them trims them first. `file` is kept by
// reference and must outlive the procedure.
AuditFieldInspection::AuditFieldInspection(const QString &picture, const QString &label,
                                           const QString &searchKey, const QString &fieldName,
                                           const files::DataFile &file, int field)
    : WindowProcedure(QStringLiteral("BrowseAUDITField")), m_picture(picture),
      m_fileName(label.left(20).leftJustified(20, u' ')), m_searchKey(searchKey),
      m_fieldName(fieldName.left(40).leftJustified(40, u' ')), m_file(file), m_field(field)
{
    addFile(data::Audit);
}

// Built on the first call and then shared. opened() and closing() both pass it to ListFormat, so
// the procedure name, number and list name must stay the same for a stored format to be found
// again.
const win::BrowseDeclaration &AuditFieldInspection::listDeclaration()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("BrowseAUDITField");
        d.iniNumber = 5;
        d.listName = QStringLiteral("List1");
        for (const FieldColumn &c : fieldColumns) {
            win::BrowseColumn column;
            column.header = QString::fromUtf8(c.header);
            column.width = c.width;
            d.columns.push_back(column);
        }
        return d;
    }();
    return d;
}

void AuditFieldInspection::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Tela de Inspeção de Campos"));
    auto *layout = new QVBoxLayout(&window);
    auto *names = new QGridLayout;
    const rt::Picture number = rt::Picture::parse(u"@n-14");
    names->addWidget(new QLabel(QStringLiteral("ID do Registro:"), &window), 0, 0);
    names->addWidget(
        fieldShown("?LOC:RecordID", number.format(RecordIdOf(m_searchKey)).trimmed(), &window), 0,
        1);
    names->addWidget(new QLabel(QStringLiteral("Nome do Arquivo:"), &window), 1, 0);
    names->addWidget(fieldShown("?LOC:FileName", m_fileName.trimmed(), &window), 1, 1);
    names->addWidget(new QLabel(QStringLiteral("Nome do Campo:"), &window), 2, 0);
    names->addWidget(fieldShown("?LOC:FieldName", m_fieldName.trimmed(), &window), 2, 1);
    layout->addLayout(names);

    m_list = new QTableWidget(0, int(std::size(fieldColumns)), &window);
    m_list->setObjectName(QStringLiteral("?List1"));
    // recover() works on the current row alone, so the cells cannot be edited and a click selects
    // one whole row.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionsMovable(true);
    QStringList headers;
    for (size_t c = 0; c < std::size(fieldColumns); ++c) {
        headers << QString::fromUtf8(fieldColumns[c].header);
        m_list->setColumnWidth(int(c), fieldColumns[c].width);
    }
    m_list->setHorizontalHeaderLabels(headers);
    layout->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    auto *recover = new QPushButton(&window);
    recover->setObjectName(QStringLiteral("?RecButton"));
    setButton(recover, QStringLiteral("Recuperar"));
    // Without this, Qt may let Enter press the button when it has the focus in a dialog, or make
    // it the dialog's default.
    recover->setAutoDefault(false);
    auto *close = new QPushButton(&window);
    close->setObjectName(QStringLiteral("?Close"));
    setButton(close, QStringLiteral("Saída"));
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(recover);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    window.on(close, &QPushButton::clicked, [this]() { this->close(); });
    // The coroutine's task is returned, so window.on() receives it instead of the lambda dropping
    // it.
    window.on(recover, &QPushButton::clicked, [this]() { return this->recover(); });
    window.resize(win::dialogUnits(window.fontMetrics(), fieldWindowWidth, fieldWindowHeight));
}

// Answers true even when the history has no rows; the table is then simply empty.
QCoro::Task<bool> AuditFieldInspection::prepare()
{
    fill();
    co_return true;
}

// Reads the whole history anew, so it serves both the first display and the refresh after a
// restore. It needs m_list, which createControls() makes.
void AuditFieldInspection::fill()
{
    m_rows = FieldHistory(m_fileName, m_searchKey, m_file, m_field, m_picture);
    const auto &rows = m_rows;
    const rt::Picture date = rt::Picture::parse(u"@d06");
    const rt::Picture time = rt::Picture::parse(u"@t4");
    m_list->setRowCount(int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const FieldHistoryRow &row = rows[r];
        // One text for each entry of fieldColumns, in the same order. A date of 0 is shown as
        // blank; the time has no such case and always goes through its picture.
        const QStringList texts{QString::number(row.entry),
                                row.operation,
                                row.value,
                                row.date != 0 ? date.format(row.date) : QString(),
                                time.format(row.time),
                                QString::number(row.user),
                                row.station,
                                row.procedure};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            // Entry number and user are numbers, so they line up on the right.
            if (c == 0 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so calling
            // fill() again leaks nothing.
            m_list->setItem(int(r), c, item);
        }
    }
}

// The highlighted row's value back into the field, after one question; the caller's
// buffer, when it holds this record, shows it on return.
QCoro::Task<> AuditFieldInspection::recover()
{
    // currentRow() is -1 when no row is current; the click then does nothing.
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        co_return;
    // Copied, because the coroutine is suspended at the questions below and a reference would
    // depend on m_rows staying unchanged meanwhile.
    const FieldHistoryRow chosen = m_rows[size_t(row)];
    const QString field = m_fieldName.trimmed();
    const QString question =
        QStringLiteral("Recuperar o valor \"%1\" do campo %2?|(registro de auditoria nº %3)")
            .arg(chosen.value.trimmed(), field)
            .arg(chosen.entry);
    const int sure =
        co_await win::message(question, QStringLiteral("Recuperar"), win::Icon::Question,
                              win::Button::Yes | win::Button::No, win::Button::No);
    // Any answer other than Yes leaves the record as it is.
    if (sure != win::Button::Yes)
        co_return;
    data::AuditRecord entry;
    if (!fieldEntryOf(chosen.entry, m_fileName, field, m_field, entry)) {
        co_await win::message(QStringLiteral("Não foi possível ler o registro de auditoria nº %1."
                                             "|Nada foi recuperado.")
                                  .arg(chosen.entry),
                              QStringLiteral("Mensagem..."), win::Icon::Warning);
        co_return;
    }
    // When the restore reports false, neither the caller's buffer nor the list is touched.
    if (!co_await RestoreFieldEntry(entry, true))
        co_return;
    // Not null here: fieldEntryOf() has already found the same label and would have answered false
    // otherwise.
    files::DataFile &file = *auditedFile(m_fileName)->file;
    files::RecordBase &buffer = file.record();
    // The file's buffer may hold a different record by now. Its own search key is compared with
    // this record's, both trimmed, and the value is copied just when they match.
    if (data::AuditSearchKey(buffer.image(), m_fileName.trimmed()).trimmed() ==
        m_searchKey.trimmed()) {
        // The same offset fieldEntryOf() cut the value from, so the bytes go back to the place
        // they came from.
        const files::FieldInfo &info = file.layout().fields[size_t(m_field)];
        const QByteArray &value = entry.OLDVALUE.bytes();
        std::memcpy(buffer.data() + info.offset, value.constData(), size_t(value.size()));
    }
    // The browse behind the form shows the restored value now, not when it next reads.
    win::BrowsePanel::showWrittenMeanwhile(file);
    // The number of rows may have changed with the restore, so the old row number is not reused;
    // the last row is highlighted instead.
    fill();
    m_list->selectRow(m_list->rowCount() - 1);
}

void AuditFieldInspection::opened()
{
    win::ListFormat(listDeclaration(), m_list->horizontalHeader()).restore();
}

// The format is stored while the table still exists. The response is 2 whether or not something
// was restored.
void AuditFieldInspection::closing()
{
    win::ListFormat(listDeclaration(), m_list->horizontalHeader()).store();
    setResponse(2);
}

// The strings are taken by value because the coroutine is suspended while the window is up and
// references to the caller's temporaries could end before it. `file` stays a pointer to the
// caller's object and must last until the return; with nullptr no window opens.
QCoro::Task<> BrowseAUDITField(QString picture, QString label, QString searchKey, QString fieldName,
                               const files::DataFile *file, int field)
{
    if (!file)
        co_return;
    AuditFieldInspection procedure(picture, label, searchKey, fieldName, *file, field);
    co_await procedure.run();
}

} // namespace audit
