#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>

class QPlainTextEdit;
class QSpinBox;

namespace shell {

// Writes the popup help of one control: the marked-up text with buttons that insert
// the codes, a trial view, and deletion of the entry. An entry is created as soon as the
// editor opens on a control without one.
class PopupHelpEditor : public win::Window
{
    Q_OBJECT

public:
    static constexpr int maxText = 5000;

    // The editor on the control's entry in the help file named, on the current context;
    // the caller waits.
    static QCoro::Task<> edit(QString application, QString procedure, QString control,
                              QString helpFile);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PopupHelpEditor(QString application, QString procedure, QString control, QString helpFile);

    void createControls();
    void load(int32_t id, const QString &text, int state);
    QString edited() const;
    void insertCode(const QString &code);
    void insertNumberedBullet();
    // Writes the entry; one that could not be created is numbered again first.
    QCoro::Task<bool> write(QString text, int state);
    QCoro::Task<> accept();
    QCoro::Task<> test();
    QCoro::Task<> remove();
    QCoro::Task<> userClose();
    void closeNow();

    QString m_application, m_procedure, m_control, m_helpFile;
    int32_t m_id = 0;
    bool m_stored = false;
    QString m_loaded;      // the text as stored
    QString m_loadedShown; // the same text as the editor shows it
    int m_loadedState = 0;
    bool m_closeAllowed = false;
    QPlainTextEdit *m_text = nullptr;
    QSpinBox *m_bulletNumber = nullptr;
};

} // namespace shell
