#include "purchases/ImportaNFe.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "purchases/NfeImport.h"
#include "purchases/NfeMessages.h"
#include "shell/ProcedureWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchases {

namespace {

const QString procedureName = QStringLiteral("ImportaNFe");
const QString lookupName = QStringLiteral("PesquisaTrevolandimes");
const QString caption = QStringLiteral("Importa NF-e");

QLabel *prompt(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ImportaNFe::ImportaNFe() : WindowProcedure(procedureName)
{
    for (files::DataFile *file : NfeImport::dataFiles())
        addFile(*file);
}

void ImportaNFe::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    m_stockRoom = new QLineEdit;
    m_stockRoom->setObjectName(QStringLiteral("?Numero1"));
    m_stockRoom->setValidator(new QIntValidator(0, 9999, m_stockRoom)); // picture n04
    m_stockRoom->setMaxLength(4);
    m_stockRoom->setFixedWidth(60);
    auto *callLookup = new QPushButton(QStringLiteral("..."));
    callLookup->setObjectName(QStringLiteral("?CallLookup"));
    callLookup->setFixedWidth(28);
    m_stockRoomName = new QLabel;
    m_stockRoomName->setObjectName(QStringLiteral("?LOC:TREVOLANDIME"));
    m_stockRoomName->setMinimumWidth(160);
    grid->addWidget(prompt(QStringLiteral("Trevolandime:"), m_stockRoom), 0, 0);
    auto *stockRow = new QHBoxLayout;
    stockRow->addWidget(m_stockRoom);
    stockRow->addWidget(callLookup);
    stockRow->addWidget(m_stockRoomName, 1);
    grid->addLayout(stockRow, 0, 1);

    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("?LOC:Arquivo_XML_Lote"));
    m_file->setMaxLength(255);
    m_file->setMinimumWidth(420);
    auto *lookupFile = new QPushButton(QStringLiteral("..."));
    lookupFile->setObjectName(QStringLiteral("?LookupFile"));
    lookupFile->setFixedWidth(28);
    grid->addWidget(prompt(QStringLiteral("Selecione o arquivo XML com a NF-e:"), m_file), 1, 0, 1,
                    2);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(lookupFile);
    grid->addLayout(fileRow, 2, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton;
    ok->setObjectName(QStringLiteral("?OK"));
    setButton(ok, QStringLiteral("OK"), QStringLiteral("Importa a NF-e"), QStringLiteral("ok.ico"));
    ok->setDefault(true);
    auto *cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("?Cancela"));
    setButton(cancel, QStringLiteral("Cancela"), QStringLiteral("Fecha sem importar"),
              QStringLiteral("cancel.ico"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    auto *panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("?Panel"));
    auto *panelLayout = new QVBoxLayout(panel);
    for (const QString &text :
         {QStringLiteral("Recomenda-se que se faça Backup antes de processar esta rotina. "),
          QStringLiteral("O módulo de Backup aparece quando se sai do programa.")}) {
        auto *line = new QLabel(text);
        line->setWordWrap(true);
        panelLayout->addWidget(line);
    }
    layout->addWidget(panel);

    m_progress = new QLabel;
    m_progress->setObjectName(QStringLiteral("?STRING1"));
    m_progress->setVisible(false);
    layout->addWidget(m_progress);

    window.on(callLookup, &QPushButton::clicked,
              [this]() -> QCoro::Task<> { co_await lookupStockRoom(); });
    window.on(lookupFile, &QPushButton::clicked, [this] { chooseFile(); });
    window.on(ok, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await importFile(); });
    window.on(cancel, &QPushButton::clicked, [this] { close(); });
    window.on(m_stockRoom, &QLineEdit::editingFinished,
              [this]() -> QCoro::Task<> { co_await stockRoomEntered(); });
}

void ImportaNFe::opened()
{
    m_stockRoom->setText(QStringLiteral("0"));
    autoentry::AutoEntry::registerEntry(m_file, procedureName, m_file->objectName());
}

// The name beside the code, when the code is a registered stock room.
void ImportaNFe::showStockRoomName()
{
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = m_stockRoom->text().toInt();
    const bool found = fil.CODIGOFILIAL != 0 && data::FILIAIS.get(fil.CHAVE_01);
    m_stockRoomName->setText(found ? fil.NOMEFILIAL.clipped() : QString());
}

// A code that is not registered opens the lookup, when there is one.
QCoro::Task<> ImportaNFe::stockRoomEntered()
{
    showStockRoomName();
    if (m_lookingUp || !m_stockRoomName->text().isEmpty() || m_stockRoom->text().toInt() == 0 ||
        !win::NamedProcedures::find(lookupName))
        co_return;
    co_await lookupStockRoom();
    if (m_stockRoomName->text().isEmpty())
        m_stockRoom->setFocus();
}

QCoro::Task<> ImportaNFe::lookupStockRoom()
{
    const win::Procedure lookup = win::NamedProcedures::find(lookupName);
    if (!lookup)
        co_return;
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = m_stockRoom->text().toInt();
    rt::Context &context = rt::Context::current();
    m_lookingUp = true;
    const int answer = co_await win::call(4, lookup);
    m_lookingUp = false;
    context.resposta = 2;
    if (answer == 1) {
        m_stockRoom->setText(QString::number(fil.CODIGOFILIAL));
        m_stockRoomName->setText(fil.NOMEFILIAL.clipped());
    }
}

// A code that is not registered opens the lookup; a cancel there stops the OK.
QCoro::Task<bool> ImportaNFe::acceptStockRoom()
{
    showStockRoomName();
    if (!m_stockRoomName->text().isEmpty())
        co_return true;
    if (m_stockRoom->text().toInt() != 0 && win::NamedProcedures::find(lookupName)) {
        co_await lookupStockRoom();
        if (!m_stockRoomName->text().isEmpty())
            co_return true;
    } else {
        co_await win::message(NfeMessages::stockRoomRequired(), caption, win::Icon::Warning);
    }
    m_stockRoom->setFocus();
    m_stockRoom->selectAll();
    co_return false;
}

void ImportaNFe::showProgress(const QString &text)
{
    m_progress->setText(text);
    m_progress->setVisible(true);
    m_progress->repaint();
    QApplication::beep();
}

QCoro::Task<> ImportaNFe::importFile()
{
    if (!co_await acceptStockRoom())
        co_return;
    const QString path = m_file->text().trimmed();
    autoentry::AutoEntry::remember(procedureName, m_file->objectName(), path);
    // The whole import runs here without waiting: no transaction stays open across a message.
    const NfeImportResult result =
        NfeImport::importFile(path, m_stockRoom->text().toInt(), [this](NfeImport::Stage stage) {
            showProgress(stage == NfeImport::Stage::Reading ? QStringLiteral("Aguarde ...")
                                                            : QStringLiteral("Itens. Aguarde ..."));
        });
    m_progress->setVisible(false);
    if (result.imported()) {
        setResponse(1);
        close();
        co_return;
    }
    co_await win::message(result.message, caption, win::Icon::Warning);
    if (result.outcome == NfeImportResult::WriteFailed)
        close();
    else if (result.outcome == NfeImportResult::StockRoomMissing)
        m_stockRoom->setFocus();
    else
        m_file->setFocus();
}

void ImportaNFe::chooseFile()
{
    auto *dialog = new QFileDialog(window(), QStringLiteral("Selecione o Arquivo"),
                                   QFileInfo(m_file->text().trimmed()).path(),
                                   QStringLiteral("Todos (*.XML)"));
    dialog->setObjectName(QStringLiteral("SelecioneArquivoNFe"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog may move the current folder; the program's own files must not follow.
    const QString folder = QDir::currentPath();
    QObject::connect(dialog, &QFileDialog::finished, window(), [this, dialog, folder](int result) {
        QDir::setCurrent(folder);
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            m_file->setText(QDir::toNativeSeparators(chosen.first()));
    });
    dialog->show();
}

QCoro::Task<> runImportaNFe()
{
    ImportaNFe procedure;
    co_await procedure.run();
}

} // namespace purchases
