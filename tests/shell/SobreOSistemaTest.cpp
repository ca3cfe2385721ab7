/*
 * Checks the about window through its HTML page: opening it writes sobreosistema.html with the
 * current version, and the browser in it shows that page and can move on to others. Each test
 * starts the window as a coroutine with open(), drives it by control names through the harness and
 * ends with close(), which waits for the flag the coroutine sets last. The current folder is the
 * test's data folder, where page() looks for the result.
 */
#include "ShellFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/SobreOSistema.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QToolButton>

namespace {

using shell::ShellGlobals;

class SobreOSistemaTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        enterFolder(folder());
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        // ShellFixture does not reset this global, so a version set here would otherwise reach the
        // next test.
        ShellGlobals::versionString.clear();
    }

    QWidget *open()
    {
        // One test opens the window twice; without the reset, close() would accept the true left
        // by the first round.
        ended = false;
        h.start([this]() -> QCoro::Task<> {
            co_await shell::runSobreOSistema();
            ended = true;
        });
        return h.find(u"P196$WINDOW"_qs);
    }
    QByteArray page() const
    {
        QFile file(pathOf(u"sobreosistema.html"_qs));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void close()
    {
        ASSERT_TRUE(h.click(u"?CloseButton"_qs));
        ASSERT_TRUE(h.waitFor([&] { return ended; }));
    }
    QString shownFile(QTextBrowser *browser) const
    {
        return QFileInfo(browser->source().toLocalFile()).fileName();
    }

    bool ended = false;
};

TEST_F(SobreOSistemaTest, EachOpeningRewritesThePageWithTheCurrentVersion)
{
    // The old page shows that opening replaces the file: its word antiga must be gone, and a
    // single html tag means nothing was appended.
    writeFile(u"sobreosistema.html"_qs, "<html>antiga</html>");
    for (const QString &version : {u"005.0002.11"_qs, u"006.0001.02"_qs}) {
        // The version gets two trailing blanks, yet the heading must close right after
        // 005.0002.11, so the page has to trim them.
        ShellGlobals::versionString = version + u"  "_qs;
        QWidget *window = open();
        ASSERT_NE(window, nullptr);
        const QByteArray text = page();
        EXPECT_TRUE(text.startsWith("<!DOCTYPE HTML PUBLIC")) << text.left(40).toStdString();
        EXPECT_FALSE(text.contains("antiga"));
        EXPECT_EQ(text.count("<html>"), 1);
        EXPECT_TRUE(text.contains(("<h2>Vers\xe3o: " + version.toLatin1() + "</h2>")));
        // The literal is split because a hex escape takes in each hex digit that follows: unsplit,
        // the f of fico would become part of \xe1.
        EXPECT_TRUE(text.contains("Gr\xe1"
                                  "fico da curva ABC"));

        auto *browser = h.find<QTextBrowser>(u"?JHtmlCtrl"_qs);
        ASSERT_TRUE(h.waitFor([&] { return shownFile(browser) == u"sobreosistema.html"_qs; }));
        EXPECT_TRUE(browser->toPlainText().contains(u"Versão: "_qs + version));
        EXPECT_EQ(window->windowTitle(), u"Sobre o Sistema"_qs);
        EXPECT_TRUE(h.findIn<QLabel>(window, u"?STRING1"_qs) == nullptr);
        close();
        EXPECT_TRUE(QFile::exists(pathOf(u"sobreosistema.html"_qs)));
    }
}

TEST_F(SobreOSistemaTest, BackAndForwardMoveThroughTypedAddresses)
{
    writeFile(u"outra.html"_qs, u"<html><head><meta http-equiv=\"Content-Type\" "
                                "content=\"text/html; charset=utf-8\"><title>Outra Página"
                                "</title></head><body>segunda</body></html>"_qs.toUtf8());
    QWidget *window = open();
    ASSERT_NE(window, nullptr);
    auto *browser = h.find<QTextBrowser>(u"?JHtmlCtrl"_qs);
    ASSERT_TRUE(h.waitFor([&] { return shownFile(browser) == u"sobreosistema.html"_qs; }));

    auto *address = h.find<QLineEdit>(u"?LOC:URL"_qs);
    address->clear();
    h.type(address, pathOf(u"outra.html"_qs));
    ASSERT_TRUE(h.click(u"?BTN_GO"_qs));
    ASSERT_TRUE(h.waitFor([&] { return shownFile(browser) == u"outra.html"_qs; }));
    EXPECT_EQ(window->windowTitle(), u"Outra Página"_qs);
    EXPECT_TRUE(browser->toPlainText().contains(u"segunda"_qs));

    ASSERT_TRUE(h.click(u"?BTN_BACK"_qs));
    ASSERT_TRUE(h.waitFor([&] { return shownFile(browser) == u"sobreosistema.html"_qs; }));
    EXPECT_EQ(window->windowTitle(), u"Sobre o Sistema"_qs);
    EXPECT_FALSE(h.find<QToolButton>(u"?BTN_BACK"_qs)->isEnabled());
    ASSERT_TRUE(h.click(u"?BTN_FORWARD"_qs));
    ASSERT_TRUE(h.waitFor([&] { return shownFile(browser) == u"outra.html"_qs; }));
    EXPECT_FALSE(h.find<QToolButton>(u"?BTN_FORWARD"_qs)->isEnabled());
    close();
}

} // namespace
