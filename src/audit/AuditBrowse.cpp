/*
 * Builds the window of the audit browses and turns what is typed in a locator into a position in
 * the list. One class serves both the audit file and its backup, steered by an AuditBrowseKind.
 * The list's tabs, the auditLocators rows, the stacked pages and m_locatorEntries share one index,
 * so they must keep the same order. Each selection change goes to AuditEntryControls, which fills
 * the field panel and runs the view and the restores.
 */
#include "audit/AuditBrowse.h"

#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/Messages.h"

#include "audit/FieldEntryDisplay.h"

#include "platform/autoentry/AutoEntry.h"
#include "platform/rt/Picture.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/DependentList.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace audit {

using files::expr::Value;

namespace {

const QString adviceText = QStringLiteral(
    "Todas as operações de inclusão, alteração e exclusão feitas na base de dados do sistema "
    "serão mostradas nesta tela. Por isso aconselhamos a que se esvazie os itens aqui contidos "
    "utilizando-se a rotina \"Esvazia Arquivo de Auditoria\". Deixe só o último ano, ou os "
    "últimos 6 meses, no máximo.");

// Locator of each tab: prompt, field and whether it is text (the others are numbers,
// the "Data" tab a date).
struct AuditLocator
{
    const char *prompt;
    const char *field;
    bool text;
    int width; // characters
};
// Indexed by tab number: the rows follow the tabs that auditEntryList() declares, and a tab added
// there needs its row here at the same position.
constexpr AuditLocator auditLocators[] = {
    {"Nº Interno:", "InternalNumber", false, 8},
    {"Nome do Arquivo:", "FileName", true, 20},
    {"Data:", "Date", false, 10},
    {"Nº do Usuário:", "User", false, 6},
    {"Operação:", "Operation", true, 2},
    {"Chave de Pesquisa:", "SearchKey", true, 20},
};
// Row of "Data" above. acceptLocator() reads this tab with a date picture and the other tabs
// without text as whole numbers, so the index must move with the row.
constexpr int dateTab = 2;

} // namespace

// The kind is kept by reference and must outlive the browse; audit() and backup() return static
// objects, which do. `history` stays empty here and is filled by AuditBrowse for a kind that has
// one.
AuditBrowseDeclarations::AuditBrowseDeclarations(const AuditBrowseKind &k)
    : browseKind(k), entries(auditEntryList(k))
{}

AuditBrowse::AuditBrowse(const AuditBrowseKind &kind)
    : AuditBrowseDeclarations(kind), shell::StandardBrowse(entries),
      m_controls(*this, *browseKind.file)
{
    // The function reads the entry number at each call, so the history's range follows the
    // selection without a new declaration.
    if (browseKind.history) {
        history = restoreHistoryList(
            [this] { return Value::number(rt::Decimal(qint64(m_controls.entryNumber()))); });
        addFile(data::AuditRec);
    }
    addFile(data::Messages);
    entries.onNewSelection = [this](win::BrowsePanel &) { m_controls.newSelection(); };
    entries.onTypedKey = [this](win::BrowsePanel &, const QString &text) {
        return typedInList(text);
    };
}

AuditBrowse::~AuditBrowse() = default;

// The base builds its window first; its panel is then taken out of the outer layout and put back
// in a left column, beside the field panel. For a kind without history buildHistory() is not
// called, which is why the other methods test m_controls.history() before using it.
void AuditBrowse::createControls(shell::ProcedureWindow &window)
{
    StandardBrowse::createControls(window);
    win::BrowsePanel *browse = panel();
    // This cast and the one on the panel's layout hold only while both are vertical box layouts.
    auto *outer = static_cast<QVBoxLayout *>(window.layout());
    outer->removeWidget(browse);

    buildLocators();
    static_cast<QVBoxLayout *>(browse->layout())->insertWidget(1, m_locators);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(browse, 1);
    if (browseKind.history) {
        auto *below = new QHBoxLayout;
        below->addWidget(m_controls.buildHistory(history, window), 1);
        below->addWidget(buildLegend(&window));
        left->addLayout(below);
    }
    top->addLayout(left, 1);
    top->addWidget(m_controls.buildFieldPanel(&window));
    outer->addLayout(top, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_controls.buildShowButton(&window));
    buttons->addWidget(m_controls.buildRestoreButton(&window));
    buttons->addStretch();
    outer->addLayout(buttons);
    auto *advice = new QLabel(adviceText, &window);
    advice->setObjectName(QStringLiteral("?Advice"));
    advice->setWordWrap(true);
    advice->setFrameShape(QFrame::Panel);
    advice->setFrameShadow(QFrame::Sunken);
    outer->addWidget(advice);

    // Comes after the build calls, because it connects the buttons and the check box they create.
    m_controls.connect(window);
    if (auto *tabs = browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab")))
        QObject::connect(tabs, &QTabBar::currentChanged, &window, [this](int tab) {
            // The page index equals the tab index. All the entries are emptied, so no text from an
            // earlier search is waiting when the user returns to a tab.
            m_locators->setCurrentIndex(tab);
            clearLocators();
        });
    window.resize(
        win::dialogUnits(window.fontMetrics(), browseKind.widthUnits, browseKind.heightUnits));
}

// Makes one page for each auditLocators row and keeps its entry at the same index in
// m_locatorEntries. The stack has no parent until createControls() inserts it into the panel's
// layout. Entries are named after the file's prefix and field: with the prefix AUD the first is
// "?AUD:InternalNumber".
void AuditBrowse::buildLocators()
{
    m_locators = new QStackedWidget;
    const QString prefix = browseKind.file->prefix() + u':';
    for (int tab = 0; tab < int(std::size(auditLocators)); ++tab) {
        const AuditLocator &locator = auditLocators[tab];
        auto *page = new QWidget;
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        auto *prompt = new QLabel(QString::fromUtf8(locator.prompt), page);
        auto *entry = new QLineEdit(page);
        entry->setObjectName(u'?' + prefix + QString::fromLatin1(locator.field));
        entry->setMaxLength(locator.width);
        // Three characters wider than the text limit, so the 8-character number gets 11 average
        // widths.
        entry->setFixedWidth(entry->fontMetrics().averageCharWidth() * (locator.width + 3));
        prompt->setBuddy(entry);
        row->addWidget(prompt);
        row->addWidget(entry);
        row->addStretch();
        m_locators->addWidget(page);
        m_locatorEntries.push_back(entry);
        // The tab is captured by value, so each entry passes its own number; acceptLocator()
        // compares it with the tab then showing.
        QObject::connect(entry, &QLineEdit::returnPressed, entry,
                         [this, tab] { window()->run([this, tab] { acceptLocator(tab); }); });
    }
}

QWidget *AuditBrowse::buildLegend(QWidget *parent)
{
    auto *legend = new QLabel(parent);
    legend->setObjectName(QStringLiteral("?Legend"));
    legend->setFont(QFont(QStringLiteral("Courier New"), 9));
    legend->setText(QStringLiteral("IN = Inclusão  LE = Leitura\n"
                                   "AL = Alteração ME = Mensagem\n"
                                   "EX = Exclusão"));
    legend->setFrameShape(QFrame::Box);
    return legend;
}

QCoro::Task<> AuditBrowse::windowShown()
{
    if (m_controls.history())
        m_controls.history()->restoreFormat();
    co_await StandardBrowse::windowShown();
    // Only the three text locators (file name, operation, search key) get an entry history; the
    // numbers and the date are left out.
    for (size_t tab = 0; tab < m_locatorEntries.size(); ++tab)
        if (auditLocators[tab].text)
            autoentry::AutoEntry::registerEntry(m_locatorEntries[tab], name(),
                                                m_locatorEntries[tab]->objectName());
}

// Does nothing while a view or restore is running: press() has closed the lists' views for it, and
// reopens and refreshes them itself afterwards.
void AuditBrowse::rereadLists()
{
    if (m_controls.running())
        return;
    clearLocators();
    panel()->refresh();
    if (m_controls.history())
        m_controls.history()->refill();
}

// Stores the history list's format, the counterpart of the restoreFormat() call in windowShown().
void AuditBrowse::closing()
{
    StandardBrowse::closing();
    if (m_controls.history())
        m_controls.history()->storeFormat();
}

void AuditBrowse::clearLocators()
{
    for (QLineEdit *entry : m_locatorEntries)
        entry->clear();
}

// Turns the locator's text into a value of the type its tab searches by and positions the list on
// it. Blank text, an unreadable date and a number of zero end the call early, leaving the list
// where it is and the entry history unchanged.
void AuditBrowse::acceptLocator(int tab)
{
    // A request from a tab that is no longer showing is dropped, as its value would be searched
    // for under another tab's key.
    if (tab != panel()->model().tab())
        return;
    const QString text = m_locatorEntries[size_t(tab)]->text();
    Value value;
    if (auditLocators[tab].text) {
        if (text.trimmed().isEmpty())
            return;
        // Only the test for blank text trims; the search takes the text as typed, with its spaces.
        value = Value::string(text);
    } else if (tab == dateTab) {
        // An unreadable date becomes day 0, which counts as no date.
        const int32_t day = rt::Picture::parse(u"@d06").deformatDate(text.trimmed()).value_or(0);
        if (day == 0)
            return;
        value = Value::number(rt::Decimal(qint64(day)));
    } else {
        // toLongLong() gives 0 for text that is not a whole number, so "12a" is ignored just like
        // "0".
        const qint64 number = text.trimmed().toLongLong();
        if (number == 0)
            return;
        value = Value::number(rt::Decimal(number));
    }
    // The search runs: the entry history keeps what it searched for.
    autoentry::AutoEntry::rememberEntries(m_locatorEntries[size_t(tab)]);
    // The rest of the key starts at its lowest value: the first entry at or after it.
    panel()->locateValue(value);
    panel()->list()->setFocus();
}

// Passes what is typed in the list on to the current tab's locator and tells the caller that it
// was taken. The focus moves along, so the next keys reach the entry directly and Enter starts the
// search.
bool AuditBrowse::typedInList(const QString &text)
{
    const int tab = panel()->model().tab();
    if (tab < 0 || tab >= int(m_locatorEntries.size()))
        return false;
    QLineEdit *entry = m_locatorEntries[size_t(tab)];
    entry->setFocus();
    entry->insert(text);
    return true;
}

// The browse is a local of the coroutine, so it lives until run() has finished.
QCoro::Task<> BrowseAUDIT()
{
    AuditBrowse procedure(AuditBrowseKind::audit());
    co_await procedure.run();
}

QCoro::Task<> BrowseAUDITBck()
{
    AuditBrowse procedure(AuditBrowseKind::backup());
    co_await procedure.run();
}

void registerAuditBrowses()
{
    win::NamedProcedures::add(QStringLiteral("BrowseAUDIT"), BrowseAUDIT);
    win::NamedProcedures::add(QStringLiteral("BrowseAUDITBck"), BrowseAUDITBck);
}

} // namespace audit
