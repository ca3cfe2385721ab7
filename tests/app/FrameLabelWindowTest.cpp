#include "ShellFixture.h"

#include "labels/LabelSelections.h"
#include "shell/ProgramGlobals.h"
#include "shell/SingleInstance.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"

#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"
#include "platform/win/NamedProcedures.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

namespace {

// "Seleciona Etiquetas do Remetente" from the frame's menu (C, 3, 5), as the clerk opens
// it: the frame logged into, the window started by its menu item.
class FrameLabelWindowTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        shell::SingleInstance::setLockFile(pathOf(u"instancia.lock"_qs));
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({}));
        labels::registerLabelSelections();
        shell::SelectionRanges::Copias = 5;
    }
    void TearDown() override
    {
        h.waitFor([this] {
            if (*m_ended)
                return true;
            if (win::MessageBox *box = h.messageBox(0))
                h.press(box, win::Button::Ok);
            else if (QWidget *cancel = h.find(u"?CANCELBUTTON"_qs, 0))
                h.click(cancel);
            else if (win::Frame *frame = win::Frame::instance(); frame && frame->isOpen())
                frame->close();
            return *m_ended;
        });
        shell::SelectionRanges::Copias = shell::SelectionRanges::Etiqueta = 0;
        shell::SingleInstance::release();
        ShellFixture::TearDown();
    }
    static QCoro::Task<> runMain(std::shared_ptr<bool> ended)
    {
        co_await shell::Main();
        *ended = true;
    }
    // The administrator logged in; the frame, the profile's notice answered.
    shell::MainFrame *openFrame()
    {
        loginFirstUser(); // the first password changed, as it must be before any use
        runMain(m_ended);
        auto *login = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
        if (!login)
            return nullptr;
        login->setFocus();
        h.type(login, u"PHJ"_qs);
        h.type(u"?GLO:PASSWORD"_qs, firstPassword);
        h.click(u"?OKBUTTON"_qs);
        auto *frame = h.find<shell::MainFrame>(u"Frame"_qs);
        if (frame)
            h.answer(win::Button::Ok); // no company profile yet
        return frame;
    }

    std::shared_ptr<bool> m_ended = std::make_shared<bool>(false);
};

// "Nº de Cópias" is set back to 001 as the window opens on it; the first key replaces it.
TEST_F(FrameLabelWindowTest, TheFirstKeyReplacesTheCopiesInTheSenderWindowFromTheMenu)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(h.waitFor([&] {
        if (!frame->isActiveWindow())
            frame->activateWindow();
        return frame->isActiveWindow();
    }));
    QWindow *keys = frame->windowHandle();
    QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(h.waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_3);
    ASSERT_TRUE(h.waitFor([] {
        QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->objectName() == u"?ETIQUETAS"_qs;
    }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_5);
    auto *copies = h.find<QLineEdit>(u"?GLO:Copias"_qs);
    ASSERT_NE(copies, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return copies->hasFocus() && copies->text() == u"001"_qs; }));
    ASSERT_TRUE(h.delivered());
    QTest::keyClick(keys, Qt::Key_7);
    EXPECT_EQ(copies->text(), u"7"_qs);
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_EQ(shell::SelectionRanges::Copias, 7);
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    EXPECT_TRUE(h.waitFor([] { return WindowHarness::gone(u"SelecionaEtiquetasRemetente"_qs); }));
}

} // namespace
