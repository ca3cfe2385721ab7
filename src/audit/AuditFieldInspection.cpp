#include "audit/AuditFieldInspection.h"

#include "audit/AuditEntryControls.h"

#include "data/files/Audit.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Picture.h"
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

namespace audit {

namespace {

constexpr int fieldWindowWidth = 449, fieldWindowHeight = 217; // dialogue units

struct FieldColumn
{
    const char *header;
    int width;
};
constexpr FieldColumn fieldColumns[] = {{"Audit #", 60}, {"Op.", 36},       {"Valor do Campo", 160},
                                        {"Data", 80},    {"Hora", 64},      {"Usuário", 56},
                                        {"Estação", 90}, {"Procedure", 100}};

QLineEdit *fieldShown(const char *name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

AuditFieldInspection::AuditFieldInspection(const QString &picture, const QString &label,
                                           const QString &searchKey, const QString &fieldName,
                                           const files::DataFile &file, int field)
    : WindowProcedure(QStringLiteral("BrowseAUDITField")), m_picture(picture),
      m_fileName(label.left(20).leftJustified(20, u' ')), m_searchKey(searchKey),
      m_fieldName(fieldName.left(40).leftJustified(40, u' ')), m_file(file), m_field(field)
{
    addFile(data::Audit);
}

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
    window.resize(AuditEntryControls::dialogueUnits(window.fontMetrics(), fieldWindowWidth,
                                                    fieldWindowHeight));
}

QCoro::Task<bool> AuditFieldInspection::prepare()
{
    fill();
    co_return true;
}

void AuditFieldInspection::fill()
{
    const auto rows = FieldHistory(m_fileName, m_searchKey, m_file, m_field, m_picture);
    const rt::Picture date = rt::Picture::parse(u"@d06");
    const rt::Picture time = rt::Picture::parse(u"@t4");
    m_list->setRowCount(int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const FieldHistoryRow &row = rows[r];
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
            if (c == 0 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(int(r), c, item);
        }
    }
}

void AuditFieldInspection::opened()
{
    win::ListFormat(listDeclaration(), m_list->horizontalHeader()).restore();
}

void AuditFieldInspection::closing()
{
    win::ListFormat(listDeclaration(), m_list->horizontalHeader()).store();
    setResponse(2);
}

QCoro::Task<> BrowseAUDITField(QString picture, QString label, QString searchKey, QString fieldName,
                               const files::DataFile *file, int field)
{
    if (!file)
        co_return;
    AuditFieldInspection procedure(picture, label, searchKey, fieldName, *file, field);
    co_await procedure.run();
}

} // namespace audit
