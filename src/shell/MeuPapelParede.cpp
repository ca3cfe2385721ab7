/*
 * Lets the user pick a picture file and keeps its path in an INI file. The path being edited lives
 * in ShellGlobals::meuPapelParede, not in the entry: prepare() loads it, typing and the file
 * chooser change it, refreshControls() copies it back to the entry, and closing() writes whatever
 * it holds by then. The tick box works the same way through SelectionRanges::Numero1. An empty
 * path stands for the style's own picture, which is what accept() leaves when the box is ticked.
 */
#include "shell/MeuPapelParede.h"

#include "platform/rt/Ini.h"
#include "platform/win/Message.h"
#include "shell/FileChooser.h"
#include "shell/ProcedureWindow.h"
#include "shell/ProgramGlobals.h"
#include "shell/SettingsWindowLayout.h"
#include "shell/ShellGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString wallpaperSection = QStringLiteral("WallPaper");
const QString wallpaperKey = QStringLiteral("TREVOLANDIME");

} // namespace

MeuPapelParede::MeuPapelParede() : WindowProcedure(QStringLiteral("MeuPapelParede"))
{
    setAutoEntry(true); // the picture entry offers the names typed before
}

// A missing key reads as empty, the same as a path cleared by accept(), so callers need no
// separate case for a first run.
QString MeuPapelParede::stored()
{
    return rt::getIni(wallpaperSection, wallpaperKey, QString(), QString::fromLatin1(wallpaperIni));
}

// The controls must exist by now, since both pointers are used unchecked here, unlike in
// refreshControls().
QCoro::Task<bool> MeuPapelParede::prepare()
{
    ShellGlobals::meuPapelParede = stored();
    m_file->setText(ShellGlobals::meuPapelParede);
    m_previous->setChecked(SelectionRanges::Numero1 == 1);
    co_return true;
}

void MeuPapelParede::createControls(ProcedureWindow &window)
{
    window.setObjectName(QStringLiteral("P20$WINDOW"));
    window.setWindowTitle(QStringLiteral("Meu Papel de Parede"));
    QVBoxLayout *inner = nullptr;
    QVBoxLayout *layout = SettingsWindowLayout::panel(window, inner);
    // The labels, the entry and the tick box take as parent the widget that carries the inner
    // layout, not the window itself.
    QWidget *panel = inner->parentWidget();
    const auto prompt = [panel, inner](const char *name, const char *text) {
        auto *label = new QLabel(QString::fromUtf8(text), panel);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        inner->addWidget(label);
    };
    prompt("?PROMPT1",
           "O papel de parede do sistema é apresentado pelo Estilo que está ativo no momento, "
           "mas você pode alterar essa imagem colocando em seu lugar uma foto do seu filho, "
           "esposa, namorada, clube de futebol etc.");
    auto *fileRow = new QHBoxLayout;
    m_file = new QLineEdit(panel);
    m_file->setObjectName(QStringLiteral("?GLO:MeuPapelParede"));
    m_file->setMaxLength(255);
    auto *lookup = new QPushButton(QStringLiteral("..."), panel);
    lookup->setObjectName(QStringLiteral("?LookupFile"));
    lookup->setFixedWidth(lookup->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(lookup);
    inner->addLayout(fileRow);
    prompt("?PROMPT1:2", "Para que isso aconteça basta selecionar a imagem deseja acima e clicar "
                         "no botão OK. Só isso !");
    prompt("?PROMPT1:3", "Mas se preferir voltar com o papel de parede anterior é só marca a "
                         "opção abaixo.");
    m_previous = new QCheckBox(QStringLiteral("Volta o Papel de Parede Anterior ?"), panel);
    m_previous->setObjectName(QStringLiteral("?Numero1"));
    inner->addWidget(m_previous);
    // The prompts wrap, so without a minimum width the layout could squeeze them into a narrow,
    // tall column.
    panel->setMinimumWidth(panel->fontMetrics().averageCharWidth() * 64);
    QPushButton *cancel = nullptr;
    QPushButton *ok = SettingsWindowLayout::buttons(window, layout, {QStringLiteral("OK")},
                                                    {QStringLiteral("Cancela")}, cancel);
    // textEdited comes from the user's typing alone, not from setText(), so refreshControls() can
    // fill the entry without coming back here.
    window.on(m_file, &QLineEdit::textEdited,
              [this]() { ShellGlobals::meuPapelParede = m_file->text(); });
    // Likewise clicked is not emitted by setChecked(). The window is the context object, so the
    // connection ends with it.
    QObject::connect(m_previous, &QCheckBox::clicked, &window,
                     [](bool ticked) { SelectionRanges::Numero1 = ticked ? 1 : 0; });
    window.on(lookup, &QPushButton::clicked, [this]() { return lookupFile(); });
    window.on(ok, &QPushButton::clicked, [this]() { return accept(); });
    window.on(cancel, &QPushButton::clicked, [this]() { close(); });
}

void MeuPapelParede::refreshControls()
{
    // Written only when different: setText() moves the cursor to the end, which would disturb
    // someone typing in the middle of the path.
    if (m_file && m_file->text() != ShellGlobals::meuPapelParede)
        m_file->setText(ShellGlobals::meuPapelParede);
    if (m_previous)
        m_previous->setChecked(SelectionRanges::Numero1 == 1);
}

QCoro::Task<> MeuPapelParede::lookupFile()
{
    const QString chosen = co_await FileChooser::choose(
        QStringLiteral("Escolha uma Imagem"), ShellGlobals::meuPapelParede,
        QStringLiteral("Todos|*.PNG;*.JPG;*.GIF;*.PCX;*.BMP;*.TIF"));
    // A chooser left without a choice returns empty; the current path must survive that, because
    // an empty one would mean the style's picture.
    if (chosen.isEmpty())
        co_return;
    ShellGlobals::meuPapelParede = chosen;
    refresh();
}

QCoro::Task<> MeuPapelParede::accept()
{
    ShellGlobals::meuPapelParede = m_file->text();
    window()->act();
    // The tick wins over any path typed or chosen: the path is emptied here and closing() then
    // stores the empty value.
    if (SelectionRanges::Numero1 == 1)
        ShellGlobals::meuPapelParede.clear();
    QApplication::beep();
    // Awaited before close(), so the notice is read while this window is still open and the INI
    // file is written only afterwards.
    co_await win::message(
        QStringLiteral("Para que a seleção tenha efeito deve sair do sistema e entrar outra vez"),
        QStringLiteral("Aviso"), win::Icon::Information);
    close();
}

void MeuPapelParede::closing()
{
    // Written however the window closes: OK, Cancela or the close box.
    rt::putIni(wallpaperSection, wallpaperKey, ShellGlobals::meuPapelParede,
               QString::fromLatin1(wallpaperIni));
    // Numero1 is shared, and prepare() reads it to set the tick, so a 1 left behind would open the
    // window already ticked next time.
    SelectionRanges::Numero1 = 0;
}

QCoro::Task<> runMeuPapelParede()
{
    MeuPapelParede procedure;
    co_await procedure.run();
}

} // namespace shell
