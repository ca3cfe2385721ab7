/*
 * Turns a caller's message into what the message window shows. prepare() cuts the text, takes off
 * a style prefix such as "@C@", settles alignment and weight from that prefix and the options, and
 * has buttonsOf() read the button argument. That argument may be a sum of standard values, a list
 * of captions parted by "|", or one of two special words. The result is plain data that the window
 * and the recorder then query.
 */
#include "shell/NeatMessageContent.h"

#include <array>

namespace shell {

namespace {

const std::array<std::pair<int, const char *>, 8> standard{{
    {1, "&Ok"},
    {2, "&Sim"},
    {4, "&Não"},
    {8, "A&borta"},
    {16, "&Insiste"},
    {32, "&Ignora"},
    {64, "&Cancela"},
    {128, "&Ajuda"},
}};

// Skips leading spaces and reads digits up to the first other character: " 15 s" gives 15. No
// digits, or a number too large for an int, gives 0.
int leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const int start = i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    return text.mid(start, i - start).toInt();
}

QList<NeatMessageContent::Button> buttonsOf(const QString &arg, int defaultValue, bool &recorded,
                                            int &closeAfter)
{
    QList<NeatMessageContent::Button> list;
    const QString trimmed = arg.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("0"))
        return {{QStringLiteral("&Ok"), 1, defaultValue == 1}};

    bool isNumber = false;
    const int value = trimmed.toInt(&isNumber);
    // The value is read as bits: "6" is 2 + 4 and gives "&Sim" and "&Não", in the table's order,
    // each answering its own bit.
    for (const auto &[code, caption] : standard) {
        if (isNumber && (value & code))
            list.append({QString::fromUtf8(caption), code, code == defaultValue});
    }

    if (arg.left(8).compare(QLatin1String("Messagem"), Qt::CaseInsensitive) == 0) {
        recorded = false;
        list.append({QStringLiteral("Ok"), 1, false});
    } else if (arg.contains(QLatin1Char('|')) || !isNumber) {
        if (arg.left(8).compare(QLatin1String("Continua"), Qt::CaseInsensitive) == 0) {
            list.append({QStringLiteral("Continua"), 1, false});
            // Position 9 is just past "Continua" and its separator, so "Continua|5" closes after 5
            // seconds; with no number the result is 0 and no timer is started.
            closeAfter = leadingNumber(arg.mid(9));
        } else {
            // Own captions answer by position from 1: "Gravar|Sair" gives 1 and 2, and a default
            // value of 2 marks "Sair".
            const QStringList captions = arg.split(QLatin1Char('|'));
            for (int i = 0; i < captions.size(); ++i)
                list.append({captions[i], i + 1, i + 1 == defaultValue});
        }
    }
    // A sum with none of the eight values would leave no way to close the window.
    if (list.isEmpty())
        list.append({QStringLiteral("&Ok"), 1, defaultValue == 1});
    return list;
}

} // namespace

QStringList NeatMessageContent::lines() const
{
    return text.split(QLatin1Char('\n'));
}

QString NeatMessageContent::recordText() const
{
    QString stored = text;
    // Done before the cut, so each line break uses two of the 200 recorded characters.
    stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return stored.left(recordedText);
}

int NeatMessageContent::cancelIndex() const
{
    // The caption is compared, not the value 64, so a caller's own "&Cancela" in a "|" list also
    // counts as the way out.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].caption == QLatin1String("&Cancela"))
            return i;
    return -1;
}

int NeatMessageContent::defaultIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].isDefault)
            return i;
    return -1;
}

NeatMessageContent NeatMessageContent::prepare(const win::Message &message,
                                               const QString &alignOption, int fontStyleOption)
{
    NeatMessageContent c;
    // Cut before the prefix is removed, so a prefix uses up three of the 1500 characters.
    QString text = message.text.left(maxText);
    QChar styleLetter;
    // More than three characters are required, so a text that is only "@C@" is shown as it stands.
    if (text.size() > 3 && text[0] == QLatin1Char('@') && text[2] == QLatin1Char('@')) {
        styleLetter = text[1].toUpper();
        text = text.mid(3);
    }
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    c.text = text;
    c.title = message.caption.trimmed().isEmpty() ? QStringLiteral("Mensagem")
                                                  : message.caption.left(255);

    // Centre is tested first: option "R" with an "@C@" prefix ends up centred.
    const QString a = alignOption.left(1);
    if (a == QLatin1String("C") || styleLetter == QLatin1Char('C'))
        c.align = Align::Centre;
    else if (a == QLatin1String("R") || styleLetter == QLatin1Char('R'))
        c.align = Align::Right;

    if (fontStyleOption != 0) {
        c.fontStyle = fontStyleOption;
        if ((fontStyleOption & 700) == 700)
            c.factor = 1.2;
    }
    // Comes after the option, so an "@B@" prefix sets weight 700 whatever the option asked for.
    if (styleLetter == QLatin1Char('B')) {
        c.fontStyle = 700;
        c.factor = 1.2;
    }

    c.buttons = buttonsOf(message.buttons, message.defaultButton, c.recorded, c.closeAfterSeconds);
    return c;
}

} // namespace shell
