/*
 * Shows the audit entries of one record as a browse, with a restore history and a field panel that
 * follow the highlighted entry. The list gets its limits through a lambda that reads `range` and
 * `fileName`, so a change to those members takes effect at the next evaluation. A new highlight
 * reaches newSelection(), which updates the number box and then m_controls, whose entry number in
 * turn selects the history rows. BrowseAuditRecord() runs the window and puts the file's state and
 * the frame's buttons back afterwards.
 */
#include "audit/AuditRecordInspection.h"

#include "audit/AuditBrowseKind.h"
#include "audit/AuditedFile.h"
#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/browse/FormControls.h"

#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/Messages.h"

#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/rt/Text.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/RecordToolbar.h"
#include "shell/ProcedureWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <array>
#include <optional>

TREV_COROUTINE_FRAMES_BEGIN

namespace audit {

using files::expr::Value;

namespace {

constexpr int inspectionWidth = 637, inspectionHeight = 196; // dialogue units

// Cuts or pads to exactly 20 characters: "FORNECE" gets 13 blanks.
QString twenty(const QString &text)
{
    return text.left(20).leftJustified(20, u' ');
}

// Read-only and out of the focus order, so neither Tab nor a click stops on it.
QLineEdit *shownText(const char *name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    win::formcontrols::setReadOnly(edit, true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The frame's record buttons as the caller left them.
class KeptToolbar
{
public:
    // Slots count from 0 while button numbers start at `first`, so `first` is subtracted here and
    // in the destructor.
    KeptToolbar()
    {
        auto &toolbar = win::RecordToolbar::instance();
        for (int b = win::RecordToolbar::first; b <= win::RecordToolbar::last; ++b)
            m_states[size_t(b - win::RecordToolbar::first)] = {toolbar.isEnabled(b),
                                                               toolbar.tip(b)};
    }
    // Runs on every way out of the scope, an exception included, and sets each button to the state
    // and tip read at construction.
    ~KeptToolbar()
    {
        auto &toolbar = win::RecordToolbar::instance();
        for (int b = win::RecordToolbar::first; b <= win::RecordToolbar::last; ++b) {
            const auto &[enabled, tip] = m_states[size_t(b - win::RecordToolbar::first)];
            toolbar.set(b, enabled, tip);
        }
    }
    KeptToolbar(const KeptToolbar &) = delete;
    KeptToolbar &operator=(const KeptToolbar &) = delete;

private:
    std::array<std::pair<bool, QString>, win::RecordToolbar::last - win::RecordToolbar::first + 1>
        m_states;
};

} // namespace

// The members are initialised in the order the header declares them: `range` copies searchKey, so
// it must come after it. The lambda keeps `this`, so the object must stay at its address for as
// long as `entries` is used.
AuditRecordInspectionDeclarations::AuditRecordInspectionDeclarations(const QString &label,
                                                                     const QString &key)
    : fileName(twenty(label)), searchKey(twenty(key)), range(searchKey),
      entries(recordInspectionList([this] {
          return std::vector<Value>{Value::string(range), Value::string(fileName)};
      }))
{}

AuditRecordInspection::AuditRecordInspection(const QString &label, const QString &key)
    : AuditRecordInspectionDeclarations(label, key), shell::StandardBrowse(entries),
      m_controls(*this, data::Audit)
{
    // The lambda reads the entry number at each call rather than now, when it is still 0. That is
    // how the history follows the highlight.
    history = restoreHistoryList(
        [this] { return Value::number(rt::Decimal(qint64(m_controls.entryNumber()))); },
        QStringLiteral("BrowseAuditRecord"), 8, QStringLiteral("List:2"));
    addFile(data::AuditRec);
    addFile(data::Messages);
    entries.onNewSelection = [this](win::BrowsePanel &) { newSelection(); };
    entries.onTypedKey = [this](win::BrowsePanel &, const QString &text) {
        return stepLocate(text);
    };
}

AuditRecordInspection::~AuditRecordInspection() = default;

// The base builds the browse and the window's layout first; the rest takes that browse out and
// sets it in a new arrangement, history below and field panel to the right.
void AuditRecordInspection::createControls(shell::ProcedureWindow &window)
{
    StandardBrowse::createControls(window);
    win::BrowsePanel *browse = panel();
    // Relies on the base having given the window a QVBoxLayout; another layout type there would
    // make this cast invalid.
    auto *outer = static_cast<QVBoxLayout *>(window.layout());
    // Takes the browse out of the layout but leaves it a child of the window, so it can be added
    // to `left` below.
    outer->removeWidget(browse);

    // Under the one tab: its entry, then the two arguments.
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *prompt = new QLabel(QStringLiteral("Nº Interno:"), header);
    m_number = new QLineEdit(header);
    m_number->setObjectName(QStringLiteral("?AUD:InternalNumber"));
    m_number->setMaxLength(8);
    m_number->setFixedWidth(m_number->fontMetrics().averageCharWidth() * 11);
    prompt->setBuddy(m_number);
    row->addWidget(prompt);
    row->addWidget(m_number);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("Nome do Arquivo:"), header));
    row->addWidget(shownText("?LOC:FileName", fileName.trimmed(), header));
    row->addWidget(new QLabel(QStringLiteral("ID do Registro:"), header));
    row->addWidget(shownText("?LOC:SearchKey", searchKey, header));
    row->addStretch();
    // `header` was made without a parent; inserting it into the browse's layout gives it one,
    // which then owns it.
    static_cast<QVBoxLayout *>(browse->layout())->insertWidget(1, header);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(browse, 1);
    left->addWidget(m_controls.buildHistory(history, window));
    top->addLayout(left, 1);
    top->addWidget(m_controls.buildFieldPanel(&window));
    outer->addLayout(top, 1);

    // The record buttons join "Saída" in the browse's button row.
    auto *close = browse->findChild<QPushButton *>(QStringLiteral("?Close"));
    setButton(close, QStringLiteral("Saída"), {}, QStringLiteral("wizCncl.ico"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_controls.buildShowButton(&window));
    buttons->addWidget(m_controls.buildRestoreButton(&window));
    buttons->addStretch();
    outer->addLayout(buttons);
    // Comes after the field panel and the buttons are built, since it attaches their handlers.
    m_controls.connect(window);
    window.resize(win::dialogUnits(window.fontMetrics(), inspectionWidth, inspectionHeight));
}

// The names are bound after the base has prepared, whatever it answers, and that answer is passed
// on. The bindings read the members when they are evaluated, so they show later changes of
// `range`.
QCoro::Task<bool> AuditRecordInspection::prepare()
{
    const bool open = co_await StandardBrowse::prepare();
    auto &names = files::expr::BoundNames::current();
    names.bind(QStringLiteral("BRW2::Sort1:Save:AUD:SearchKey"),
               files::expr::Binding::string([this] { return range; }));
    names.bind(QStringLiteral("LOC:FileName"),
               files::expr::Binding::string([this] { return fileName; }));
    co_return open;
}

QCoro::Task<> AuditRecordInspection::windowShown()
{
    m_controls.history()->restoreFormat();
    co_await StandardBrowse::windowShown();
}

// Does nothing while a view or restore is running its windows, so the entry under it does not
// change. Otherwise the range goes back to the record's key before the browse reads, and the
// history is refilled last because it depends on the entry then highlighted.
void AuditRecordInspection::rereadLists()
{
    if (m_controls.running())
        return;
    range = searchKey;
    panel()->refresh();
    m_controls.history()->refill();
}

void AuditRecordInspection::closing()
{
    StandardBrowse::closing();
    m_controls.history()->storeFormat();
    setResponse(2); // however it closes
}

// With no row highlighted the index is negative and the number box is emptied; otherwise it shows
// column 0, the entry number.
void AuditRecordInspection::newSelection()
{
    win::BrowseModel &model = panel()->model();
    m_number->setText(model.highlighted() >= 0 ? model.textAt(model.highlighted(), 0).trimmed()
                                               : QString());
    m_controls.newSelection();
}

// A typed character: down one row when the highlighted number begins with it; when
// the row then highlighted does not, the first entry whose number is not below the
// character's value.
bool AuditRecordInspection::stepLocate(const QString &text)
{
    win::BrowseModel &model = panel()->model();
    // On an empty list, or for a blank, there is nothing to look for, and the key still counts as
    // handled.
    if (model.rowCount() == 0 || text.trimmed().isEmpty())
        return true;
    // Copied, so that the lambda given to run() does not depend on `text`.
    const QChar typed = text.at(0);
    const auto begins = [&model, typed] {
        return model.textAt(model.highlighted(), 0).trimmed().startsWith(typed);
    };
    // With 312 highlighted, typing 3 moves down one row. If that row is 313 the search ends there;
    // if it is 400, the list goes to the first number not below 3. With 250 highlighted there is
    // no step down and the list is located at once.
    window()->run([this, begins, typed] {
        if (begins())
            panel()->scroll(Qt::Key_Down);
        // Tested again because the step down may have changed the highlighted row. A character
        // that is not a digit is located as 0.
        if (!begins())
            panel()->locateValue(
                Value::number(rt::Decimal(qint64(typed.isDigit() ? typed.digitValue() : 0))));
    });
    return true;
}

QCoro::Task<> BrowseAuditRecord(QString label, QString searchKey)
{
    const AuditedFile *audited = auditedFile(label);
    files::DataFile *file = audited ? audited->file : nullptr;
    std::optional<files::InstanceState> kept;
    // The state is kept just for a file that is already open; an unknown label gives no file, and
    // the window runs all the same.
    if (file && file->isOpen())
        kept = file->saveState();
    {
        // Declared before the procedure, so it is destroyed after it: the buttons are put back
        // once the window's own use of them is over. The braces end both before the file's state
        // is restored.
        const KeptToolbar toolbar;
        AuditRecordInspection procedure(label, searchKey);
        co_await procedure.run();
    }
    // `kept` is set just when `file` is not null. The file is asked again whether it is open,
    // since it may have been closed while the window ran.
    if (kept && file->isOpen())
        file->restoreState(*kept);
}

} // namespace audit

TREV_COROUTINE_FRAMES_END
