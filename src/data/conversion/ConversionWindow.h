#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace data {

// "Conversão de Arquivos - <file>": a progress bar with its percentage and the line
// "Registros Processados n de total". It refuses to close while the copy runs, so a
// partial copy can never be taken for the file. A window that opens over it while it shows
// (the gathering of a conversion's records) makes it step aside, so both can be read.
class ConversionWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ConversionWindow(const QString &fileName, QWidget *parent = nullptr);

    void setTotal(qint64 total);
    void setCopied(qint64 copied);
    void finish(); // the copy ended: the window may close
    // Why the conversion waits (another station's run); empty when it goes on again.
    void setWaiting(const QString &text);

    static QString percentText(qint64 copied, qint64 total);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void stepAsideFrom(const QWidget &other);

    QProgressBar *m_bar;
    QLabel *m_percent;
    QLabel *m_info;
    QLabel *m_waiting;
    qint64 m_total = 0;
    bool m_copying = true;
};

} // namespace data
