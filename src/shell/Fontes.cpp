/*
 * Lets the user choose the font for the program's windows or switch that choice off. The state is
 * the shared WindowFontSettings object: chooseFont fills its unset values from this window, asks
 * FontChooser, then stores, applies and saves the answer, while toggle flips and saves the disable
 * flag. chooseFont refuses to go on while that flag is set. Both buttons act at once, so closing
 * the window, by either OK or cancel, has nothing left to save or undo in the settings.
 */
#include "shell/Fontes.h"

#include "platform/win/Message.h"
#include "shell/FontChooser.h"
#include "shell/NeatMessageOptions.h"
#include "shell/ProcedureWindow.h"
#include "shell/SettingsWindowLayout.h"
#include "ui/UiFiles.h"
#include "ui/WindowFontSettings.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

Fontes::Fontes() : WindowProcedure(QStringLiteral("Fontes")) {}

int64_t Fontes::colourValue(const QColor &colour)
{
    // Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    return int64_t(colour.red()) | int64_t(colour.green()) << 8 | int64_t(colour.blue()) << 16;
}

QColor Fontes::colourOf(int64_t value)
{
    // The reverse of colourValue: 33023 gives red 255, green 128 and blue 0. Bits above the third
    // byte are ignored, so the unset value -1 must be replaced before it gets here, or it would
    // read as white.
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

int Fontes::styleValue(const QFont &font)
{
    // The weight is the base number, for example 400 for a normal font, and the flags are added to
    // it as bits.
    int style = font.weight();
    if (font.italic())
        style |= ui::WindowFontClass::italicBit;
    if (font.underline())
        style |= ui::WindowFontClass::underlineBit;
    if (font.strikeOut())
        style |= ui::WindowFontClass::strikeOutBit;
    return style;
}

void Fontes::createControls(ProcedureWindow &window)
{
    window.setObjectName(QStringLiteral("P97$WINDOW_FONTES"));
    window.setWindowTitle(QStringLiteral("Seleção de Fontes da Telas do Sistema"));
    QVBoxLayout *inner = nullptr;
    QVBoxLayout *layout = SettingsWindowLayout::panel(window, inner);
    // A layout is not a widget, so the buttons take the panel that carries it as their parent.
    m_choose = new QPushButton(QStringLiteral(" Seleciona uma Fonte"), inner->parentWidget());
    m_choose->setObjectName(QStringLiteral("?SelecionaFonte"));
    m_toggle = new QPushButton(QStringLiteral(" Ativa/Desativa Seleção de  Fontes"),
                               inner->parentWidget());
    m_toggle->setObjectName(QStringLiteral("?AtivaDesativaFonte"));
    inner->addWidget(m_choose);
    inner->addWidget(m_toggle);
    QPushButton *cancel = nullptr;
    QPushButton *ok = SettingsWindowLayout::buttons(window, layout, {QStringLiteral("OK")},
                                                    {QStringLiteral("Cancela")}, cancel);
    // The lambda returns the task, so the window's on() receives the whole coroutine and not just
    // its start.
    window.on(m_choose, &QPushButton::clicked, [this]() { return chooseFont(); });
    window.on(m_toggle, &QPushButton::clicked, [this]() { return toggle(); });
    window.on(ok, &QPushButton::clicked, [this]() { close(); });
    window.on(cancel, &QPushButton::clicked, [this]() { close(); });
}

void Fontes::opened()
{
    // Replaces the neutral caption given in createControls with the one that fits the current
    // flag.
    showToggleText();
}

void Fontes::closing()
{
    // Only a font put on this window by chooseFont has a geometry to restore; with no choice made
    // there is nothing to do.
    if (m_chosenFont.isApplied())
        m_chosenFont.restoreGeometry();
}

void Fontes::showToggleText()
{
    m_toggle->setText(ui::WindowFontSettings::programWide().disable == 1
                          ? QStringLiteral(" Ativa Seleção de Fontes")
                          : QStringLiteral(" Desativa Seleção de Fontes"));
}

void Fontes::emphasiseNextMessage()
{
    NeatMessageOptions::emphasise(16777215, QStringLiteral("L"));
}

QCoro::Task<> Fontes::chooseFont()
{
    // A reference to the program-wide object: every assignment below is seen by other users of the
    // settings at once, before anything is written to the file.
    ui::WindowFontSettings &settings = ui::WindowFontSettings::programWide();
    if (settings.disable != 0) {
        emphasiseNextMessage();
        co_await win::message(
            QStringLiteral("Clique no botão \"Ativa Seleção de Fontes\" primeiro e "
                           "depois volte a clicar neste botão."),
            QStringLiteral("Aviso"), win::Icon::Question);
        co_return;
    }
    emphasiseNextMessage();
    co_await win::message(
        QStringLiteral(
            "A tela seguinte permite a escolha de um tipo de fonte que será usada em todas as "
            "telas do sistema.||As telas serão aumentadas ou diminuídas para acomodar o tamanho "
            "da fonte selecionada. Se for o caso, faça testes com diversos tipos de fontes e "
            "tamanhos para ver qual lhe dá uma melhor visibilidade.||Pode ser necessário aumentar "
            "ou diminuir mais as telas manualmente. Para isso utilize as guias laterais de cada "
            "tela. Essas guias aparecem quando se pousa o cursor sobre as linhas laterais da "
            "tela.Ao fazer isso uma seta de ponta dupla irá aparecer indicando que a tela pode "
            "ter aumentada ou diminuida arrastando-se o cursor."),
        QStringLiteral("Aviso"), win::Icon::Information);
    // What is still "keep" takes this window's own font.
    const QFont own = window()->font();
    // These fallbacks go into the shared settings and stay there in memory if the chooser is
    // cancelled; this method writes the font to the file only after a confirmed choice.
    if (settings.name.trimmed().isEmpty())
        settings.name = own.family();
    if (settings.size == -1)
        settings.size = own.pointSize();
    if (settings.color == -1)
        settings.color = colourValue(window()->palette().color(QPalette::WindowText));
    if (settings.style == -1)
        settings.style = styleValue(own);
    QFont initial = ui::WindowFontClass::withStyle(own, settings.style);
    initial.setFamily(settings.name);
    // Qt accepts only positive point sizes, and pointSize() gives -1 for a font set in pixels, so
    // the size can still be negative here.
    if (settings.size > 0)
        initial.setPointSize(settings.size);
    // A named local, since choose() holds it by reference across its own suspensions.
    const FontChooser::Choice asked{initial, colourOf(settings.color)};
    const std::optional<FontChooser::Choice> chosen = co_await FontChooser::choose(asked);
    if (!chosen)
        co_return;
    settings.name = chosen->font.family();
    settings.size = chosen->font.pointSize();
    settings.color = colourValue(chosen->colour);
    settings.style = styleValue(chosen->font);
    m_chosenFont.setWindowFont(window(), settings.name, false, settings.size, settings.color,
                               settings.style, settings.charset);
    settings.writeFont(ui::galveroIni);
}

QCoro::Task<> Fontes::toggle()
{
    ui::WindowFontSettings &settings = ui::WindowFontSettings::programWide();
    // Any value other than 0 goes back to 0, so the flag is 0 or 1 after a click.
    settings.disable = settings.disable == 0 ? 1 : 0;
    settings.writeDisable(ui::galveroIni);
    // The caption changes before the message is awaited, so it already matches the new state while
    // the message is up.
    showToggleText();
    co_await win::message(settings.disable == 1 ? QStringLiteral("Seleção de Fontes Desativada !")
                                                : QStringLiteral("Seleção de Fontes Ativada !"));
}

QCoro::Task<> runFontes()
{
    Fontes procedure;
    co_await procedure.run();
}

} // namespace shell
