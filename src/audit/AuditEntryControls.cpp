/*
 * Keeps the controls around an audit list in step with the highlighted entry and runs the view and
 * the restores on it. newSelection() stores the entry's number, lets the history follow, reads the
 * entry and sets the field panel, pictures and buttons from it. press() serves the three buttons,
 * one operation at a time, with the lists' views closed meanwhile. The build functions must come
 * before connect() and the first newSelection(), which use their widgets untested; the history
 * list alone may be absent.
 */
#include "audit/AuditEntryControls.h"

#include "audit/FieldEntryDisplay.h"
#include "platform/win/browse/FormControls.h"

#include "data/files/Audit.h"

#include "platform/win/DialogUnits.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/DependentList.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/StandardBrowse.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace audit {

using files::expr::Value;

namespace {

// One function shared by all the browses, created at first use, so it can be set before any browse
// exists. While it is empty, newSelection() asks for the login's own right.
std::function<bool()> &restoreRight()
{
    static std::function<bool()> right;
    return right;
}

// A read error closes the window; a view that will not open only warns.
QCoro::Task<> historyWarning(shell::WindowProcedure *closing, int number, QString text)
{
    // Waited for before the close, so the user has read the message when the window goes. `text`
    // is taken by value and so lives in the coroutine during the wait.
    co_await win::BrowseServices::instance().warning(number, text, QString());
    if (closing)
        closing->close();
}

} // namespace

AuditEntryControls::AuditEntryControls(shell::StandardBrowse &browse,
                                       files::File<data::AuditRecord> &file)
    : m_browse(browse), m_view(file)
{}

void AuditEntryControls::setRestoreRight(std::function<bool()> right)
{
    restoreRight() = std::move(right);
}

// Each side, old and new, has a text box and a picture label in neighbouring rows, and
// newSelection() shows at most one of the two. Hidden widgets take no room in the grid, so the
// visible one sits right under its caption. The stretch on row 10 keeps everything at the top.
QWidget *AuditEntryControls::buildFieldPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("?FieldPanel"));
    auto *grid = new QGridLayout(panel);
    m_fieldName = new QLineEdit(panel);
    m_fieldName->setObjectName(u'?' + m_view.file().prefix() + QStringLiteral(":FieldName"));
    win::formcontrols::setReadOnly(m_fieldName, true);
    m_fieldName->setMaxLength(40);
    // Shared by the old and the new value: read-only and about four text lines high, with longer
    // values scrolling.
    const auto value = [panel](const char *name) {
        auto *edit = new QPlainTextEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        win::formcontrols::setReadOnly(edit, true);
        edit->setMaximumHeight(edit->fontMetrics().height() * 4);
        edit->hide(); // until a field entry is highlighted
        return edit;
    };
    m_oldValue = value("?LOC:OldValue");
    m_newValue = value("?LOC:NewValue");
    m_oldImage = new QLabel(panel);
    m_oldImage->setObjectName(QStringLiteral("?ImageOld"));
    m_oldImage->hide();
    m_newImage = new QLabel(panel);
    m_newImage->setObjectName(QStringLiteral("?ImageNew"));
    m_newImage->hide();
    m_seeAsImage = new QCheckBox(QStringLiteral("Mostra campos BLOB como imagens"), panel);
    m_seeAsImage->setObjectName(QStringLiteral("?LOC:SeeAsImage"));
    m_restoreField = new QPushButton(panel);
    m_restoreField->setObjectName(QStringLiteral("?RecuperaCampo"));
    shell::WindowProcedure::setButton(m_restoreField, QStringLiteral("Recupera Campo"), {},
                                      QStringLiteral("undo.ico"));
    // Stays off until newSelection() finds a field entry and the right to restore it.
    m_restoreField->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("Nome do Campo:"), panel), 0, 0);
    grid->addWidget(m_fieldName, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Valor Antigo:"), panel), 2, 0);
    grid->addWidget(m_oldValue, 3, 0);
    grid->addWidget(m_oldImage, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("Novo Valor:"), panel), 5, 0);
    grid->addWidget(m_newValue, 6, 0);
    grid->addWidget(m_newImage, 7, 0);
    grid->addWidget(m_seeAsImage, 8, 0);
    grid->addWidget(m_restoreField, 9, 0);
    grid->setRowStretch(10, 1);
    panel->setFixedWidth(panel->fontMetrics().averageCharWidth() * 44);
    return panel;
}

QPushButton *AuditEntryControls::buildShowButton(QWidget *parent)
{
    m_show = new QPushButton(parent);
    m_show->setObjectName(QStringLiteral("?ConsultaRegistro"));
    shell::WindowProcedure::setButton(m_show, QStringLiteral("Consulta Registro"), {},
                                      QStringLiteral("zoom.ico"));
    return m_show;
}

QPushButton *AuditEntryControls::buildRestoreButton(QWidget *parent)
{
    m_restore = new QPushButton(parent);
    m_restore->setObjectName(QStringLiteral("?RecuperaRegistro"));
    shell::WindowProcedure::setButton(m_restore, QStringLiteral("Recupera Registro"), {},
                                      QStringLiteral("undo.ico"));
    return m_restore;
}

// The model's error callbacks are plain functions and cannot wait for a warning, so they start one
// through window.run(). A read error passes the browse, to be closed afterwards; a view error
// passes null and the window stays.
win::DependentList *AuditEntryControls::buildHistory(const win::BrowseDeclaration &declaration,
                                                     shell::ProcedureWindow &window)
{
    m_history = new win::DependentList(declaration, 5, window, &window);
    m_history->model().onReadError = [this, &window](int, const QString &) {
        window.run([this]() { return historyWarning(&m_browse, 35, QStringLiteral("AuditRec")); });
    };
    m_history->model().onViewError = [&window](int, const QString &text) {
        window.run([text]() { return historyWarning(nullptr, 36, text); });
    };
    return m_history;
}

void AuditEntryControls::connect(shell::ProcedureWindow &window)
{
    window.on(m_show, &QPushButton::clicked, [this]() { return press(ShowButton); });
    window.on(m_restore, &QPushButton::clicked, [this]() { return press(RestoreButton); });
    window.on(m_restoreField, &QPushButton::clicked,
              [this]() { return press(RestoreFieldButton); });
    // Toggling the box runs the selection code again, which redraws the same entry as text or as
    // pictures.
    window.on(m_seeAsImage, &QCheckBox::toggled, [this]() { newSelection(); });
}

// Brings everything around the list up to date with the highlighted entry. With no rows, or when
// the entry cannot be read, the name is emptied, the values and pictures are hidden and the three
// buttons are disabled.
void AuditEntryControls::newSelection()
{
    shell::ProcedureWindow *window = m_browse.window();
    rt::ContextScope scope(window->context());
    files::File<data::AuditRecord> &file = m_view.file();
    const bool rows = m_browse.panel()->model().highlighted() >= 0;
    // Set before follow(), because the history's range asks for this number; in the other order it
    // would list the previous entry's restores. Without a highlighted row it is 0.
    m_entryNumber = rows ? int(file.rec().INTERNALNUMBER) : 0;
    if (m_history)
        m_history->follow();

    FieldEntryDisplay shown;
    bool read = false;
    if (rows) {
        // get() searches by what the record holds, so the number saved above is put back into it
        // first.
        file.rec().INTERNALNUMBER = m_entryNumber;
        read = file.get(file.rec().BYINTNUMBER);
        if (read)
            shown = ShowFieldEntry(file.rec(), m_seeAsImage->isChecked());
    }
    // `field` governs the field panel and its restore button, `read` the two buttons for whole
    // records. An entry of a whole record is read but is no field entry, so the panel stays empty
    // while those buttons may be enabled.
    const bool field = read && shown.fieldEntry;
    m_fieldName->setText(field ? file.rec().FIELDNAME.clipped() : QString());
    m_oldValue->setVisible(field && !shown.asPictures);
    m_newValue->setVisible(field && !shown.asPictures);
    m_oldValue->setPlainText(shown.asPictures ? QString() : shown.oldValue);
    m_newValue->setPlainText(shown.asPictures ? QString() : shown.newValue);
    // Width limit for the pictures, 60 dialogue units converted with the window's own font.
    const int pixels = win::dialogUnits(window->fontMetrics(), 60, 0).width();
    m_oldImage->setVisible(field && shown.asPictures);
    m_newImage->setVisible(field && shown.asPictures);
    // A missing picture sets an empty pixmap, which also removes the image left by the previous
    // entry.
    m_oldImage->setPixmap(shown.asPictures && !shown.oldPicture.isNull()
                              ? QPixmap::fromImage(fitPicture(shown.oldPicture, pixels))
                              : QPixmap());
    m_newImage->setPixmap(shown.asPictures && !shown.newPicture.isNull()
                              ? QPixmap::fromImage(fitPicture(shown.newPicture, pixels))
                              : QPixmap());
    // Asked at every selection, so a right that changes shows its effect at the next one.
    const bool mayRestore = restoreRight()
                                ? restoreRight()()
                                : AuditedRecordView::mayRestore(shell::ShellGlobals::loginHandle);
    // Viewing an entry does not depend on the right; both restores do.
    m_show->setEnabled(read && shown.viewEnabled);
    m_restore->setEnabled(read && shown.restoreEnabled && mayRestore);
    m_restoreField->setEnabled(field && mayRestore);
}

// Runs one button's operation on the highlighted entry. The number is read first, then the views
// are closed, the operation is awaited, and the views are opened again and refreshed.
QCoro::Task<> AuditEntryControls::press(int button)
{
    QPushButton *pressed = button == ShowButton      ? m_show
                           : button == RestoreButton ? m_restore
                                                     : m_restoreField;
    // A press is dropped while another operation still waits on its windows, and also when the
    // button has been disabled since the click.
    if (m_running || !pressed->isEnabled())
        co_return;
    win::BrowseModel &model = m_browse.panel()->model();
    // Reads the highlighted row again, so that the record holds that entry when its number is
    // taken below; if this fails, nothing is run.
    if (!model.regetHighlighted())
        co_return;
    // Kept in a local, since the file's record may hold another entry once the views are closed
    // and the operation is running.
    const int number = m_view.file().rec().INTERNALNUMBER;
    m_running = true;
    // No reading statement stays open while the operation waits on its windows.
    model.closeView();
    if (m_history)
        m_history->model().closeView();
    if (button == ShowButton)
        co_await m_view.ShowRecordContents(number);
    else if (button == RestoreButton)
        co_await m_view.RestoreWholeRecord(number);
    else
        co_await m_view.RestoreFieldValue(number);
    // Cleared before the refresh below, because rereadLists() does nothing while an operation
    // counts as running.
    m_running = false;
    shell::ProcedureWindow *window = m_browse.window();
    // The window may have been closed during the wait; its lists are then left alone.
    if (!window || window->isClosed())
        co_return;
    model.openView();
    m_browse.refresh();
    // The entry's history changed with the operation while the entry stayed the same.
    if (m_history)
        m_history->refill();
}

} // namespace audit
