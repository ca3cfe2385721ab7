#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace report {

// The small window shown while pages are written: "Exportando para" with the
// output's name, and "Pág. n de N" counting up.
class ExportProgressWindow : public QWidget
{
    Q_OBJECT
public:
    ExportProgressWindow(const QString &outputName, int pageCount, QWidget *parent = nullptr);

    void setPage(int page);
    QString pageText() const;

private:
    int m_total;
    QLabel *m_pageLabel;
    QProgressBar *m_bar;
};

} // namespace report
