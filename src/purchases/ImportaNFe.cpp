/*
 * Runs the window that imports an NF-e from an XML file into a chosen stock room. The controls are
 * built and wired first, then the stock room is reset as the window opens. OK checks the stock
 * room, publishes its code in the program-wide Numero1 and hands path and code to NfeImport, which
 * does the actual import and reports its stages back to the progress label. The outcome decides
 * whether the window closes or stays open for another try.
 */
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
#include "shell/ProgramGlobals.h"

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

// Names the procedure and also keys the remembered file paths, so changing it separates the entry
// from the values stored under the old name.
const QString procedureName = QStringLiteral("ImportaNFe");
const QString caption = QStringLiteral("Importa NF-e");

QLabel *prompt(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The file list comes from NfeImport itself, so the window and the import cannot disagree about
// which files are used.
ImportaNFe::ImportaNFe() : WindowProcedure(procedureName), m_stockRoom(caption)
{
    for (files::DataFile *file : NfeImport::dataFiles())
        addFile(*file);
}

// Creates m_file and m_progress, which the other methods use without a null check, so it must run
// before them. The stock room has grid row 0; the file prompt and its entry take rows 1 and 2.
void ImportaNFe::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    m_stockRoom.build(grid, 0, window);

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

    window.on(lookupFile, &QPushButton::clicked, [this] { chooseFile(); });
    window.on(ok, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await importFile(); });
    window.on(cancel, &QPushButton::clicked, [this] { close(); });
}

void ImportaNFe::opened()
{
    // The stock room is the program-wide Numero1, set to 0 when the window opens.
    shell::SelectionRanges::Numero1 = 0;
    m_stockRoom.setCode(0);
    // Procedure name, object name and fewValues must match those given to remember in importFile,
    // or the paths stored there are not the ones registered here.
    autoentry::AutoEntry::registerEntry(m_file, procedureName, m_file->objectName(),
                                        autoentry::AutoEntry::fewValues);
}

// The import holds the event loop, so the label is painted at once with repaint; a queued update
// would show only after the work had ended.
void ImportaNFe::showProgress(const QString &text)
{
    m_progress->setText(text);
    m_progress->setVisible(true);
    m_progress->repaint();
    QApplication::beep();
}

QCoro::Task<> ImportaNFe::importFile()
{
    // A stock room not accepted leaves the window open, with Numero1 and the remembered paths
    // untouched.
    if (!co_await m_stockRoom.accept())
        co_return;
    shell::SelectionRanges::Numero1 = m_stockRoom.code();
    const QString path = m_file->text().trimmed();
    // Stored before the import, so the path of a refused file is remembered too.
    autoentry::AutoEntry::remember(procedureName, m_file->objectName(), path,
                                   autoentry::AutoEntry::fewValues);
    // The whole import runs here without waiting: no transaction stays open across a message.
    const NfeImportResult result = NfeImport::importFile(
        path, int(shell::SelectionRanges::Numero1), [this](NfeImport::Stage stage) {
            showProgress(stage == NfeImport::Stage::Reading ? QStringLiteral("Aguarde ...")
                                                            : QStringLiteral("Itens. Aguarde ..."));
        });
    m_progress->setVisible(false);
    if (result.imported()) {
        // The import has already succeeded here; the notes only inform, and the window closes
        // after they are read.
        if (!result.notes.isEmpty()) {
            win::Message notice(beforeOpeningHeading(), caption, win::Icon::Information);
            notice.list = result.notes;
            co_await win::message(notice);
        }
        // Set only on success: a refused file also closes the window, but without this response.
        setResponse(1);
        close();
        co_return;
    }
    co_await win::message(result.message, caption, win::Icon::Warning);
    // The stock room is asked for again, and a file another station holds back is tried
    // again here; a refused file ends the window as an import does (the next file is
    // chosen in a window of its own, never beside one left open).
    if (result.outcome == NfeImportResult::StockRoomMissing)
        m_stockRoom.entry()->setFocus();
    else if (result.outcome == NfeImportResult::Busy)
        m_file->setFocus();
    else
        close();
}

// Returns as soon as the dialog is shown; the choice arrives later through finished.
void ImportaNFe::chooseFile()
{
    // Starts in the folder of the path already typed: C:\notas\a.xml opens C:/notas, and a bare
    // a.xml gives ".", the current folder.
    auto *dialog = new QFileDialog(window(), QStringLiteral("Selecione o Arquivo"),
                                   QFileInfo(m_file->text().trimmed()).path(),
                                   QStringLiteral("Todos (*.XML)"));
    dialog->setObjectName(QStringLiteral("SelecioneArquivoNFe"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog may move the current folder; the program's own files must not follow.
    const QString folder = QDir::currentPath();
    // finished comes on cancel as well, so the folder is restored either way, while the entry
    // changes only on acceptance. With the window as context, the handler is dropped once the
    // window is destroyed.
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
    // Lives in the coroutine frame until run ends, which keeps valid the this held by the button
    // handlers.
    ImportaNFe procedure;
    co_await procedure.run();
}

} // namespace purchases
