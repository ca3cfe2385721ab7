/*
 * Checks how the code and text of a file warning are chosen. A saved error goes before the current
 * one; the text is trimmed at the end, followed by the code in brackets and cut to a fixed length.
 */
#include "data/opening/FileWarningError.h"

#include <gtest/gtest.h>

using data::FileErrorState;
using data::FileWarningError;
using data::SavedFileError;

namespace {

// Takes the parts in the order of FileErrorState: code and text of the error, then code and text
// from the storage, whose code is kept as a string.
SavedFileError saved(int code, const char *text, int fileCode, const char *fileText)
{
    SavedFileError s;
    s.save({code, QString::fromUtf8(text), QString::number(fileCode), QString::fromUtf8(fileText)});
    return s;
}

} // namespace

TEST(FileWarningErrorTest, ReportsTheSavedErrorBeforeTheCurrentOne)
{
    struct Case
    {
        SavedFileError saved;
        FileErrorState current;
        int code;
        const char *text;
    };
    const FileErrorState rollbackOk{0, QString(), QString(), QString()};
    const FileErrorState current90{90, QStringLiteral("Erro de arquivo"), QStringLiteral("10  "),
                                   QStringLiteral("disk I/O error   ")};
    // Codes 90 and 100 show the storage's text and code: 90 with 778 gives "disk I/O error (778)".
    // The codes 89 and 40 show their own. With no error at hand the text is empty and " (0)"
    // remains.
    const Case cases[] = {
        // A saved 90 shows the storage's text and code, whatever the rollback left.
        {saved(90, "Erro de arquivo", 778, "disk I/O error  "), rollbackOk, 90,
         "disk I/O error (778)"},
        {saved(100, "Erro do driver", 19, "constraint failed"), current90, 100,
         "constraint failed (19)"},
        {saved(89, "Registro alterado por outra estação   ", 0, ""), current90, 89,
         "Registro alterado por outra estação (89)"},
        // Nothing saved: the current error.
        {SavedFileError(), current90, 90, "disk I/O error (10)"},
        {SavedFileError(),
         {40, QStringLiteral("Chave duplicada  "), {}, {}},
         40,
         "Chave duplicada (40)"},
        {SavedFileError(), rollbackOk, 0, " (0)"},
    };
    for (const auto &c : cases) {
        const auto e = FileWarningError::from(c.saved, c.current);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
    }
}

// The 200 characters and " (36)" would make 205; the cut at 150 removes the code along with the
// end of the text.
TEST(FileWarningErrorTest, IsCutTo150Characters)
{
    const FileErrorState longError{36, QString(200, u'x'), {}, {}};
    const auto e = FileWarningError::from(SavedFileError(), longError);
    EXPECT_EQ(e.text, QString(150, u'x'));
}
