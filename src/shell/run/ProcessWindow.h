#pragma once

#include "platform/win/Window.h"

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class ProgressBarClass;
}

namespace shell::run {

// The one progress window of every report and process: two user lines, the progress
// bar over field 1, the per-cent text and "Cancela" (or only Esc). Cancel and Esc
// both end up in cancelRequested(); what a cancel means is the run's business.
class ProcessWindow : public win::Window
{
    Q_OBJECT
public:
    struct Look
    {
        int64_t barColor = -1; // Windows colour values; -1: the system colour
        int64_t backColor = -1;
        bool cancelButton = true;
    };

    explicit ProcessWindow(const QString &title, const Look &look);

    void setUserText(const QString &text);
    void setUserText2(const QString &text);
    void setPercentText(const QString &text);
    QString percentText() const;
    void setPercent(int percent);
    int percent() const;

    // "N3" followed by the per-cent text: 45 shows as " 45% Completados".
    static QString percentLine(int percent, const QString &suffix);

signals:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_user;
    QLabel *m_user2;
    QLabel *m_pct;
    QProgressBar *m_thermometer;
    ui::ProgressBarClass *m_bar = nullptr;
};

} // namespace shell::run
