/*
 * Shows how far an export has come, as a bar and a line of text. The constructor builds the
 * widgets, and setPage() then moves bar and text together.
 */
#include "platform/report/ExportProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace report {

ExportProgressWindow::ExportProgressWindow(const QString &outputName, int pageCount,
                                           QWidget *parent)
    // A dialog: the window manager keeps it above the preview that exports.
    : QWidget(parent, Qt::Dialog), m_total(pageCount)
{
    setObjectName(QStringLiteral("ExportProgressWindow"));
    setWindowTitle(QStringLiteral("Exportando para"));
    auto *target = new QLabel(QStringLiteral("Exportando para %1").arg(outputName), this);
    target->setObjectName(QStringLiteral("?ExportTarget"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("?ExportPage"));
    m_bar = new QProgressBar(this);
    // A range of 0 to 0 would make the bar a busy indicator, so an export without pages still gets
    // a range of one.
    m_bar->setRange(0, std::max(1, pageCount));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addWidget(m_bar);
    layout->addWidget(m_pageLabel);
    // Comes last because setPage() writes to both the label and the bar.
    setPage(0);
}

void ExportProgressWindow::setPage(int page)
{
    m_pageLabel->setText(QStringLiteral("Pág. %1 de %2").arg(page).arg(m_total));
    m_bar->setValue(page);
}

QString ExportProgressWindow::pageText() const
{
    return m_pageLabel->text();
}

} // namespace report
