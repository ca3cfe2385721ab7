/*
 * Shows a window that takes a stock room and a folder, and on confirmation has NfeFolderListing
 * put the folder's XML files into XMLCAD; no invoice is imported here. createControls() builds the
 * widgets that opened() then fills from two values outliving the window, Numero1 and
 * caminhoArquivo. Leaving the folder field, choosing in the dialog and confirming all write
 * caminhoArquivo back, while Numero1 changes only in list(), once the stock room is accepted. The
 * listing's outcome decides whether the window closes or stays for another try.
 */
#include "purchases/ImportaNFeLote.h"

#include "purchases/NfeFolderListing.h"

#include "data/files/FILIAIS.h"
#include "data/files/XMLCAD.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "shell/ProcedureWindow.h"
#include "shell/ProgramGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchases {

namespace {

// Also half of the key under which AutoEntry keeps the folders typed, so registerEntry() and
// remember() must both be given this name.
const QString batchWindowName = QStringLiteral("ImportaNFeLote");
const QString batchCaption = QStringLiteral("Seleção da Pasta dos arquivos XML");

// Gives each string its own wrapping label. The panel is returned without a parent; the layout it
// is added to hands it to the window, which then owns it.
QGroupBox *advicePanel(const QStringList &lines)
{
    auto *panel = new QGroupBox;
    auto *layout = new QVBoxLayout(panel);
    for (const QString &text : lines) {
        auto *line = new QLabel(text);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    return panel;
}

} // namespace

ImportaNFeLote::ImportaNFeLote() : WindowProcedure(batchWindowName), m_stockRoom(batchCaption)
{
    addFile(data::FILIAIS);
    // listFolder() looks up and adds entries without opening the file itself, so XMLCAD has to be
    // declared here.
    addFile(data::XMLCAD);
}

void ImportaNFeLote::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(batchCaption);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(advicePanel({QStringLiteral("Informe a pasta onde estão os arquivos XML de "
                                                  "ICMS que serão importados")}));
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // The stock room takes grid row 0; the folder's label and field go in row 1.
    m_stockRoom.build(grid, 0, window);

    m_folder = new QLineEdit;
    m_folder->setObjectName(QStringLiteral("?GLO:CaminhoArquivo"));
    m_folder->setMaxLength(255);
    m_folder->setMinimumWidth(380);
    auto *browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("?Caminho"));
    browse->setFixedWidth(28);
    auto *folderLabel = new QLabel(QStringLiteral("Pasta:"));
    folderLabel->setBuddy(m_folder);
    grid->addWidget(folderLabel, 1, 0);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    grid->addLayout(folderRow, 1, 1);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton;
    ok->setObjectName(QStringLiteral("?OkButton"));
    setButton(ok, QStringLiteral("&Sim"), QStringLiteral("Confirma a ação"),
              QStringLiteral("ok.ico"));
    ok->setDefault(true);
    auto *cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("?CancelButton"));
    setButton(cancel, QStringLiteral("&Não"), QStringLiteral("Cancela a ação"),
              QStringLiteral("cancel.ico"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    layout->addWidget(
        advicePanel({QStringLiteral("Recomenda-se que se faça Backup antes de processar esta "
                                    "rotina. "),
                     QStringLiteral("O módulo de Backup aparece quando se sai do programa.")}));
    layout->addWidget(advicePanel(
        {QStringLiteral("Os arquivos XML de ICMS/IPI devem estar armazenados em uma pasta "
                        "separada. Não deve conter mais nenhum outro tipo de arquivo XML.")}));
    m_wait = new QLabel;
    m_wait->setObjectName(QStringLiteral("?STRING1"));
    m_wait->setVisible(false);
    layout->addWidget(m_wait);

    window.on(browse, &QPushButton::clicked, [this] { chooseFolder(); });
    window.on(ok, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await list(); });
    window.on(cancel, &QPushButton::clicked, [this] { close(); });
    // A typed folder is kept as soon as the field is left, so it comes back at the next opening
    // even if this window is then cancelled.
    window.onLeaving(m_folder, [this] { caminhoArquivo = m_folder->text().trimmed(); });
}

void ImportaNFeLote::opened()
{
    m_stockRoom.setCode(int(shell::SelectionRanges::Numero1)); // the current value, kept
    // Starts from the value in memory, not from the folder stored in "XMLPASTA.INI".
    m_folder->setText(caminhoArquivo);
    autoentry::AutoEntry::registerEntry(m_folder, batchWindowName, m_folder->objectName(),
                                        autoentry::AutoEntry::fewValues);
}

// Runs the confirmation: the stock room is checked first, then both choices are kept, then the
// folder is listed. When accept() refuses, nothing is stored or listed and the window stays open.
QCoro::Task<> ImportaNFeLote::list()
{
    if (!co_await m_stockRoom.accept())
        co_return;
    shell::SelectionRanges::Numero1 = m_stockRoom.code();
    // Read again from the field, since Enter can trigger the default button while the focus is
    // still there and the leaving handler has not run.
    caminhoArquivo = m_folder->text().trimmed();
    autoentry::AutoEntry::remember(batchWindowName, m_folder->objectName(), caminhoArquivo,
                                   autoentry::AutoEntry::fewValues);
    m_wait->setText(QStringLiteral("Aguarde. Montando a lista com as notas ..."));
    m_wait->setVisible(true);
    // listFolder() runs without returning to the event loop, so a merely scheduled paint would
    // come after the work is over; repaint() asks for it at once.
    m_wait->repaint();
    QApplication::beep();
    const NfeListingResult result = NfeFolderListing::listFolder(caminhoArquivo, rt::today());
    m_wait->setVisible(false);
    switch (result.outcome) {
    case NfeListingResult::Listed:
        close();
        break;
    // The window stays open with the focus on the folder, so that it can be corrected and
    // confirmed again.
    case NfeListingResult::NoFolder:
        co_await win::message(result.message, batchCaption, win::Icon::Warning);
        m_folder->setFocus();
        break;
    // Entries added before the failure remain. If the third of five new files fails, two are in
    // XMLCAD, and a later listing skips those two by name and goes on with the rest.
    case NfeListingResult::AddFailed:
        co_await win::message(result.message, batchCaption, win::Icon::Warning);
        close();
        break;
    }
}

// Returns as soon as the dialog is shown; the choice is handled later, in the finished handler.
void ImportaNFeLote::chooseFolder()
{
    auto *dialog = new QFileDialog(window(), QStringLiteral("Escolha o diretório"),
                                   m_folder->text().trimmed());
    dialog->setObjectName(QStringLiteral("EscolhaDiretorio"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog frees itself after closing. That deletion is deferred to the event loop, so the
    // finished handler can still read selectedFiles().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog may move the current folder; the program's own files must not follow.
    const QString folder = QDir::currentPath();
    QObject::connect(dialog, &QFileDialog::finished, window(), [this, dialog, folder](int result) {
        // Comes before the result is looked at, so a cancelled dialog restores the current folder
        // too.
        QDir::setCurrent(folder);
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty()) {
            // On Windows "C:/Notas/XML" is shown as "C:\Notas\XML". The global is then read back
            // from the field, so both hold the same text, within the field's 255 characters.
            m_folder->setText(QDir::toNativeSeparators(chosen.first()));
            caminhoArquivo = m_folder->text();
        }
    });
    dialog->show();
}

QCoro::Task<> runImportaNFeLote()
{
    // The object lives in the coroutine's frame, so it outlasts every suspension until run() has
    // finished.
    ImportaNFeLote procedure;
    co_await procedure.run();
}

} // namespace purchases
