/*
 * Runs the picture entry window under the harness and checks what it refuses and what it returns.
 * `ask` opens the window with a given picture and finds its entry field; the coroutine stores the
 * returned text in `result`, and `answered` waits for it.
 */
#include "exports/InformaFormato.h"

#include "WarningRecorder.h"
#include "WindowHarness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

class InformaFormatoTest : public ::testing::Test
{
protected:
    void ask(const QString &picture)
    {
        harness.start([this, picture]() -> QCoro::Task<> {
            result = co_await exports::InformaFormato(picture);
        });
        entry = harness.find<QLineEdit>(QStringLiteral("?Formato"));
        ASSERT_TRUE(entry);
    }
    bool answered()
    {
        return harness.waitFor([&] { return result.has_value(); });
    }

    WindowHarness harness;
    WarningRecorder recorder;
    // Holds no value while the window is up. Cancel returns a blank text, so blank cannot stand
    // for "no answer yet".
    std::optional<QString> result;
    QLineEdit *entry = nullptr;
};

TEST_F(InformaFormatoTest, APictureWithoutTheAtSignIsRefusedAndTheWindowStays)
{
    ask(QStringLiteral("@n06"));
    for (const QString &typed : {QStringLiteral("D06"), QString()}) {
        // The wait below looks for a non-empty list, so the refusal of the previous round has to
        // go first.
        recorder.messages.clear();
        entry->setText(typed);
        QTest::keyClick(entry, Qt::Key_Return);
        ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
        EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Formato inválido!"));
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Formatos devem começar com \"@\""));
        EXPECT_EQ(recorder.messages[0].icon, win::Icon::Information);
        EXPECT_EQ(entry->text(), typed); // kept as typed
        ASSERT_TRUE(harness.delivered());
        EXPECT_FALSE(result.has_value());
    }
    entry->setText(QStringLiteral("@D06"));
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_TRUE(harness.delivered());
    // The list was last cleared before the empty entry, so one message is left from that round.
    EXPECT_EQ(recorder.messages.size(), 1); // only the refusal above
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(answered());
    EXPECT_EQ(*result, QStringLiteral("@D06"));
}

TEST_F(InformaFormatoTest, OkReturnsTheEntryUncheckedAndCancelABlank)
{
    struct FormatAnswerCase
    {
        QString typed; // null: left as given
        const char *button;
        QString expected;
    } cases[] = {
        {QString(), "?OkButton", QStringLiteral("@n06")},
        {QStringLiteral("@s40"), "?CancelButton", QString()},
        {QStringLiteral("x12"), "?OkButton", QStringLiteral("x12")}, // OK does not check again
    };
    for (const FormatAnswerCase &c : cases) {
        // Without this, `answered` would be satisfied at once by the answer of the case before.
        result.reset();
        ask(QStringLiteral("@n06"));
        EXPECT_EQ(entry->text(), QStringLiteral("@n06"));
        if (!c.typed.isNull())
            entry->setText(c.typed);
        ASSERT_TRUE(harness.click(QString::fromLatin1(c.button)));
        ASSERT_TRUE(answered());
        // Qt treats a null and an empty QString as equal, so Cancel may return either.
        EXPECT_EQ(*result, c.expected) << c.button;
    }
}
