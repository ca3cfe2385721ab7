#include "audit/AuditBrowse.h"

#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/Messages.h"

#include "audit/FieldEntryDisplay.h"

#include "platform/autoentry/AutoEntry.h"
#include "platform/rt/Picture.h"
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

enum AuditButton
{
    ShowButton,
    RestoreButton,
    RestoreFieldButton,
};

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
constexpr AuditLocator auditLocators[] = {
    {"Nº Interno:", "InternalNumber", false, 8},
    {"Nome do Arquivo:", "FileName", true, 20},
    {"Data:", "Date", false, 10},
    {"Nº do Usuário:", "User", false, 6},
    {"Operação:", "Operation", true, 2},
    {"Chave de Pesquisa:", "SearchKey", true, 20},
};
constexpr int dateTab = 2;

QSize auditDialogueUnits(const QFontMetrics &metrics, int width, int height)
{
    return QSize(width * metrics.averageCharWidth() / 4, height * metrics.height() / 8);
}

// A read error closes the window; a view that will not open only warns.
QCoro::Task<> historyWarning(shell::WindowProcedure *closing, int number, QString text)
{
    co_await win::BrowseServices::instance().warning(number, text, QString());
    if (closing)
        closing->close();
}

std::function<bool()> &restoreRight()
{
    static std::function<bool()> right;
    return right;
}

} // namespace

void AuditBrowse::setRestoreRight(std::function<bool()> right)
{
    restoreRight() = std::move(right);
}

AuditBrowseDeclarations::AuditBrowseDeclarations(const AuditBrowseKind &k)
    : browseKind(k), entries(auditEntryList(k))
{}

AuditBrowse::AuditBrowse(const AuditBrowseKind &kind)
    : AuditBrowseDeclarations(kind), shell::StandardBrowse(entries), m_view(*browseKind.file)
{
    if (browseKind.history) {
        history = restoreHistoryList(
            [this] { return Value::number(rt::Decimal(qint64(m_entryNumber))); });
        addFile(data::AuditRec);
    }
    addFile(data::Messages);
    entries.onNewSelection = [this](win::BrowsePanel &) { newSelection(); };
    entries.onTypedKey = [this](win::BrowsePanel &, const QString &text) {
        return typedInList(text);
    };
}

AuditBrowse::~AuditBrowse() = default;

void AuditBrowse::createControls(shell::ProcedureWindow &window)
{
    StandardBrowse::createControls(window);
    win::BrowsePanel *browse = panel();
    auto *outer = static_cast<QVBoxLayout *>(window.layout());
    outer->removeWidget(browse);

    buildLocators();
    static_cast<QVBoxLayout *>(browse->layout())->insertWidget(1, m_locators);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(browse, 1);
    if (browseKind.history) {
        auto *below = new QHBoxLayout;
        m_history = new win::DependentList(history, 5, window, &window);
        m_history->model().onReadError = [this, &window](int, const QString &) {
            window.run([this]() { return historyWarning(this, 35, QStringLiteral("AuditRec")); });
        };
        m_history->model().onViewError = [&window](int, const QString &text) {
            window.run([text]() { return historyWarning(nullptr, 36, text); });
        };
        below->addWidget(m_history, 1);
        below->addWidget(buildLegend(&window));
        left->addLayout(below);
    }
    top->addLayout(left, 1);
    top->addWidget(buildFieldPanel(&window));
    outer->addLayout(top, 1);

    auto *buttons = new QHBoxLayout;
    m_show = new QPushButton(&window);
    m_show->setObjectName(QStringLiteral("?ConsultaRegistro"));
    setButton(m_show, QStringLiteral("Consulta Registro"), {}, QStringLiteral("zoom.ico"));
    m_restore = new QPushButton(&window);
    m_restore->setObjectName(QStringLiteral("?RecuperaRegistro"));
    setButton(m_restore, QStringLiteral("Recupera Registro"), {}, QStringLiteral("undo.ico"));
    buttons->addWidget(m_show);
    buttons->addWidget(m_restore);
    buttons->addStretch();
    outer->addLayout(buttons);
    auto *advice = new QLabel(adviceText, &window);
    advice->setObjectName(QStringLiteral("?Advice"));
    advice->setWordWrap(true);
    advice->setFrameShape(QFrame::Panel);
    advice->setFrameShadow(QFrame::Sunken);
    outer->addWidget(advice);

    window.on(m_show, &QPushButton::clicked, [this]() { return press(ShowButton); });
    window.on(m_restore, &QPushButton::clicked, [this]() { return press(RestoreButton); });
    window.on(m_restoreField, &QPushButton::clicked,
              [this]() { return press(RestoreFieldButton); });
    window.on(m_seeAsImage, &QCheckBox::toggled, [this]() { newSelection(); });
    if (auto *tabs = browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab")))
        QObject::connect(tabs, &QTabBar::currentChanged, &window, [this](int tab) {
            m_locators->setCurrentIndex(tab);
            clearLocators();
        });
    window.resize(
        auditDialogueUnits(window.fontMetrics(), browseKind.widthUnits, browseKind.heightUnits));
}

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
        entry->setFixedWidth(entry->fontMetrics().averageCharWidth() * (locator.width + 3));
        prompt->setBuddy(entry);
        row->addWidget(prompt);
        row->addWidget(entry);
        row->addStretch();
        m_locators->addWidget(page);
        m_locatorEntries.push_back(entry);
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

QWidget *AuditBrowse::buildFieldPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("?FieldPanel"));
    auto *grid = new QGridLayout(panel);
    m_fieldName = new QLineEdit(panel);
    m_fieldName->setObjectName(u'?' + browseKind.file->prefix() + QStringLiteral(":FieldName"));
    m_fieldName->setReadOnly(true);
    m_fieldName->setMaxLength(40);
    const auto value = [panel](const char *name) {
        auto *edit = new QPlainTextEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setMaximumHeight(edit->fontMetrics().height() * 4);
        return edit;
    };
    m_oldValue = value("?LOC:OldValue");
    m_newValue = value("?LOC:NewValue");
    m_oldImage = new QLabel(panel);
    m_oldImage->setObjectName(QStringLiteral("?ImageOld"));
    m_newImage = new QLabel(panel);
    m_newImage->setObjectName(QStringLiteral("?ImageNew"));
    m_seeAsImage = new QCheckBox(QStringLiteral("Mostra campos BLOB como imagens"), panel);
    m_seeAsImage->setObjectName(QStringLiteral("?LOC:SeeAsImage"));
    m_restoreField = new QPushButton(panel);
    m_restoreField->setObjectName(QStringLiteral("?RecuperaCampo"));
    setButton(m_restoreField, QStringLiteral("Recupera Campo"), {}, QStringLiteral("undo.ico"));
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

QCoro::Task<> AuditBrowse::windowShown()
{
    if (m_history)
        m_history->restoreFormat();
    co_await StandardBrowse::windowShown();
    for (size_t tab = 0; tab < m_locatorEntries.size(); ++tab)
        if (auditLocators[tab].text)
            autoentry::AutoEntry::registerEntry(m_locatorEntries[tab], name(),
                                                m_locatorEntries[tab]->objectName());
}

void AuditBrowse::refreshControls()
{
    StandardBrowse::refreshControls();
    if (!panel() || m_running)
        return;
    clearLocators();
    panel()->refresh();
    if (m_history && windowOpened())
        m_history->refill();
}

void AuditBrowse::closing()
{
    StandardBrowse::closing();
    if (m_history)
        m_history->storeFormat();
}

void AuditBrowse::clearLocators()
{
    for (QLineEdit *entry : m_locatorEntries)
        entry->clear();
}

void AuditBrowse::acceptLocator(int tab)
{
    if (tab != panel()->model().tab())
        return;
    const QString text = m_locatorEntries[size_t(tab)]->text();
    Value value;
    if (auditLocators[tab].text) {
        if (text.trimmed().isEmpty())
            return;
        value = Value::string(text);
    } else if (tab == dateTab) {
        const int32_t day = rt::Picture::parse(u"@d06").deformatDate(text.trimmed()).value_or(0);
        if (day == 0)
            return;
        value = Value::number(rt::Decimal(qint64(day)));
    } else {
        const qint64 number = text.trimmed().toLongLong();
        if (number == 0)
            return;
        value = Value::number(rt::Decimal(number));
    }
    // The rest of the key starts at its lowest value: the first entry at or after it.
    panel()->locateValue(value);
    panel()->list()->setFocus();
}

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

void AuditBrowse::newSelection()
{
    rt::ContextScope scope(window()->context());
    files::File<data::AuditRecord> &file = *browseKind.file;
    const bool rows = panel()->model().highlighted() >= 0;
    m_entryNumber = rows ? int(file.rec().INTERNALNUMBER) : 0;
    if (m_history)
        m_history->follow();

    FieldEntryDisplay shown;
    bool read = false;
    if (rows) {
        file.rec().INTERNALNUMBER = m_entryNumber;
        read = file.get(file.rec().BYINTNUMBER);
        if (read)
            shown = ShowFieldEntry(file.rec(), m_seeAsImage->isChecked());
    }
    m_fieldName->setText(read && shown.fieldEntry ? file.rec().FIELDNAME.clipped() : QString());
    m_oldValue->setPlainText(shown.asPictures ? QString() : shown.oldValue);
    m_newValue->setPlainText(shown.asPictures ? QString() : shown.newValue);
    const int pixels = auditDialogueUnits(window()->fontMetrics(), 60, 0).width();
    m_oldImage->setPixmap(shown.asPictures && !shown.oldPicture.isNull()
                              ? QPixmap::fromImage(fitPicture(shown.oldPicture, pixels))
                              : QPixmap());
    m_newImage->setPixmap(shown.asPictures && !shown.newPicture.isNull()
                              ? QPixmap::fromImage(fitPicture(shown.newPicture, pixels))
                              : QPixmap());
    const bool mayRestore = restoreRight()
                                ? restoreRight()()
                                : AuditedRecordView::mayRestore(shell::ShellGlobals::loginHandle);
    m_show->setEnabled(read && shown.viewEnabled);
    m_restore->setEnabled(read && shown.restoreEnabled && mayRestore);
    m_restoreField->setEnabled(read && shown.fieldEntry && mayRestore);
}

QCoro::Task<> AuditBrowse::press(int button)
{
    QPushButton *pressed = button == ShowButton      ? m_show
                           : button == RestoreButton ? m_restore
                                                     : m_restoreField;
    if (m_running || !pressed->isEnabled())
        co_return;
    win::BrowseModel &model = panel()->model();
    if (!model.regetHighlighted())
        co_return;
    const int number = browseKind.file->rec().INTERNALNUMBER;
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
    m_running = false;
    if (!window() || window()->isClosed())
        co_return;
    model.openView();
    refresh();
}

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
