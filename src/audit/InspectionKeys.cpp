/*
 * Answers the two inspection keys in browses and forms. installInspectionKeys hands inspect to the
 * shell, which calls it with the procedure and the key; inspect then takes the browse or the form
 * path by the procedure's type. Both paths build the search key from the record in the file's
 * buffer, open the record or field inspection, and redraw what a restore may have changed once it
 * closes.
 */
#include "audit/InspectionKeys.h"

#include "audit/AuditFieldInspection.h"
#include "audit/AuditRecordInspection.h"

#include "data/audit/AuditSearchKey.h"

#include "platform/files/DataFile.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"
#include "shell/AuditKeys.h"
#include "shell/ProcedureWindow.h"
#include "shell/browse/StandardBrowse.h"
#include "shell/browse/StandardForm.h"

#include <QLineEdit>

namespace audit {

namespace {

QString searchKeyOf(files::DataFile &file, const QString &label)
{
    // The key comes from the buffer as it stands, so the buffer must hold the record meant when
    // the key is pressed.
    const QByteArray image = file.record().image();
    return data::AuditSearchKey(QByteArrayView(image), label);
}

bool holdsFocus(QWidget *control, QWidget *focus)
{
    // Focus may sit on a child inside the control, such as the editor of a composite entry, so
    // descendants count too.
    return control && focus && (control == focus || control->isAncestorOf(focus));
}

QCoro::Task<> inspectFromBrowse(win::BrowsePanel &panel, int key, QWidget *focus)
{
    const win::BrowseDeclaration &d = panel.declaration();
    files::DataFile &file = *d.file;
    // Taken before an inspection window opens, while the buffer still holds the highlighted
    // record.
    const QString searchKey = searchKeyOf(file, d.auditLabel);
    if (key == shell::AuditKeys::inspectRecord) {
        co_await BrowseAuditRecord(d.auditLabel, searchKey);
        // A restore may have replaced the highlighted record: the list reads it again.
        panel.refresh();
        co_return;
    }
    for (size_t i = 0; i < d.detail.size(); ++i) {
        const win::BrowseDetail &detail = d.detail[i];
        // Only a detail field declared with an audit picture can be inspected; the first one
        // holding the focus wins.
        if (detail.auditPicture.isEmpty() || !holdsFocus(panel.detailControl(int(i)), focus))
            continue;
        co_await BrowseAUDITField(detail.auditPicture, d.auditLabel, searchKey,
                                  file.fieldName(detail.field), &file, detail.field);
        panel.refresh(); // the field shown again
        co_return;
    }
    // With the focus on no detail field, the current tab's locator entry is tried. Without a tab
    // or with the focus elsewhere the key does nothing.
    const int tab = panel.model().tab();
    QWidget *entry = panel.locatorEntry();
    if (tab < 0 || !holdsFocus(entry, focus))
        co_return;
    const win::BrowseTab &locator = d.tabs[size_t(tab)];
    if (locator.entry.auditPicture.isEmpty() || locator.key < 0)
        co_return;
    // The locator stands for the first component of its tab's key, so that is the field inspected.
    // A tab without a key has been turned away above.
    const int field = file.record().layout().keys[size_t(locator.key)].components.front().field;
    co_await BrowseAUDITField(locator.entry.auditPicture, d.auditLabel, searchKey,
                              file.fieldName(field), &file, field);
    panel.refresh();
}

QCoro::Task<> inspectFromForm(win::FormPanel &form, int key)
{
    const win::FormDeclaration &d = form.declaration();
    files::DataFile &file = *d.file;
    const QString searchKey = searchKeyOf(file, d.auditLabel);
    if (key == shell::AuditKeys::inspectRecord) {
        // inspect lets forms without an audit label through, so the label is tested here; such a
        // form has no record trail to open.
        if (!d.auditLabel.isEmpty())
            co_await BrowseAuditRecord(d.auditLabel, searchKey);
        co_return;
    }
    const int index = form.focusedControl();
    if (index < 0)
        co_return;
    const win::FormField &field = d.fields[size_t(index)];
    if (field.auditPicture.isEmpty())
        co_return;
    if (field.auditFile) {
        // Another file's field: that file's record as the form holds it.
        files::DataFile &other = *field.auditFile;
        // Label, key, field name and file must all belong to the other file, or the inspection
        // would look up the wrong trail.
        const QString otherKey = searchKeyOf(other, field.auditFileLabel);
        co_await BrowseAUDITField(field.auditPicture, field.auditFileLabel, otherKey,
                                  other.fieldName(field.auditField), &other, field.auditField);
        form.redisplayControl(index);
        co_return;
    }
    // From here the field is the form's own: it needs the form's label and a real field number,
    // where a negative one means no file field.
    if (d.auditLabel.isEmpty() || field.field < 0)
        co_return;
    co_await BrowseAUDITField(field.auditPicture, d.auditLabel, searchKey,
                              file.fieldName(field.field), &file, field.field);
    form.redisplayControl(index);
}

QCoro::Task<> inspect(shell::WindowProcedure &procedure, int key)
{
    shell::ProcedureWindow *window = procedure.window();
    // The focus is read before any inspection window opens, since opening one moves it.
    QWidget *focus = window ? window->focusWidget() : nullptr;
    if (auto *browse = dynamic_cast<shell::StandardBrowse *>(&procedure)) {
        win::BrowsePanel *panel = browse->panel();
        if (panel && !panel->declaration().auditLabel.isEmpty())
            co_await inspectFromBrowse(*panel, key, focus);
    } else if (auto *form = dynamic_cast<shell::StandardForm *>(&procedure)) {
        // A form of a file without a trail may still show an audited file's field.
        if (win::FormPanel *panel = form->panel())
            co_await inspectFromForm(*panel, key);
    }
}

} // namespace

void installInspectionKeys()
{
    // The record trail is also registered by itself, beside the key handler.
    shell::AuditKeys::setHandler(inspect);
    shell::AuditKeys::setRecordTrail(BrowseAuditRecord);
}

} // namespace audit
