#include "shell/PopupHelpMarkup.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using shell::PopupHelpMarkup;
using shell::PopupHelpWord;

// A word as "text font colour style bullet" plus L (line), H (heading), N (line break).
QString describe(const PopupHelpWord &w)
{
    QString marks;
    if (w.separatorLine)
        marks += u'L';
    if (w.heading)
        marks += u'H';
    if (w.newLine)
        marks += u'N';
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(w.word, w.fontName)
        .arg(w.fontColor)
        .arg(w.fontStyle)
        .arg(w.bullet)
        .arg(marks);
}

QStringList described(const QString &text)
{
    QStringList words;
    for (const PopupHelpWord &w : PopupHelpMarkup::parse(text).words)
        words << describe(w);
    return words;
}

TEST(PopupHelpMarkupTest, CodesMarkTheWordTheyStandBefore)
{
    struct MarkupCase
    {
        const char *text;
        QStringList words;
    };
    const MarkupCase cases[] = {
        // Bold and red on the first word, the reset on the second, one line.
        {"<fb><cr>Atenção <-->normal", {"Atenção//255/700/-1/", "normal/Arial/-1/400/-1/"}},
        // Style codes on one word add up; any case is a code.
        {"<FB><fu><Fi>tudo", {"tudo//0/12988/-1/"}},
        {"<CG>a <CB>b <CM>c <CO>d <CN>e <CP>f <CT>g <CS>h <CL>i <CY>j <CF>k <CA>l <CW>m",
         {"a//32768/0/-1/", "b//16711680/0/-1/", "c//128/0/-1/", "d//32896/0/-1/",
          "e//8388608/0/-1/", "f//8388736/0/-1/", "g//8421376/0/-1/", "h//12632256/0/-1/",
          "i//65280/0/-1/", "j//65535/0/-1/", "k//16711935/0/-1/", "l//16776960/0/-1/",
          "m//16777215/0/-1/"}},
        {"<f1>a <f2>b <F3>c <f4>d <f5>e",
         {"a/Arial/0/0/-1/", "b/Courier/0/0/-1/", "c/Ms Sans Serif/0/0/-1/",
          "d/Times New Roman/0/0/-1/", "e/Wingdings/0/0/-1/"}},
        // Bullets: the third character is the number, a non-digit reads as 0.
        {"<b0>item <b7>sete <bx>outro", {"item//0/0/0/", "sete//0/0/7/", "outro//0/0/0/"}},
        {"<hd>Título\n<ln>\nfim", {"Título//0/0/-1/HN", "//0/0/-1/LN", "fim//0/0/-1/"}},
        // A code inside a word, or after its text, is text.
        {"a<fb>b c<cr>", {"a<fb>b//0/0/-1/", "c<cr>//0/0/-1/"}},
        // A blank line gives an empty word of its own; CR LF and LF both end lines. The
        // line break added after the text makes no word: no space follows it.
        {"um\r\n\r\ndois\nfim", {"um//0/0/-1/N", "//0/0/-1/N", "dois//0/0/-1/N", "fim//0/0/-1/"}},
        // Two spaces: an empty word between them; trailing blanks are clipped.
        {"a  b   ", {"a//0/0/-1/", "//0/0/-1/", "b//0/0/-1/"}},
        // Codes alone make a marked empty word.
        {"<cr> x", {"//255/0/-1/", "x//0/0/-1/"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const PopupHelpMarkup::Parsed parsed = PopupHelpMarkup::parse(QString::fromUtf8(c.text));
        EXPECT_FALSE(parsed.error.has_value());
        EXPECT_EQ(described(QString::fromUtf8(c.text)).join(u' ').toStdString(),
                  c.words.join(u' ').toStdString());
    }
}

TEST(PopupHelpMarkupTest, LongWordsAreCutAt49Characters)
{
    const QString longWord(60, u'x');
    const auto words = PopupHelpMarkup::parse(u"<fb>"_qs + longWord).words;
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front().word, QString(49, u'x'));
}

TEST(PopupHelpMarkupTest, AnUnknownCodeNamesItselfAndItsLine)
{
    struct UnknownCase
    {
        const char *text;
        const char *code;
        int line;
    };
    const UnknownCase cases[] = {
        {"um\ndois\ntrês <zz>quatro", "<ZZ>", 3},
        {"<fb><f9>x", "<F9>", 1},
        {"a\r\n<cr><qq>b\nc", "<QQ>", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const PopupHelpMarkup::Parsed parsed = PopupHelpMarkup::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed.error.has_value());
        EXPECT_TRUE(parsed.words.empty()); // nothing to show
        EXPECT_EQ(parsed.error->code, QString::fromLatin1(c.code));
        EXPECT_EQ(parsed.error->line, c.line);
    }
    EXPECT_EQ(PopupHelpMarkup::errorText({u"<ZZ>"_qs, 3}),
              u"Não é possível reconhecer o código <ZZ>| na linha 3."_qs);
    EXPECT_EQ(PopupHelpMarkup::errorCaption(), u"Erro na Ajuda"_qs);
}

} // namespace
