/*
 * Lists the outputs and hands back a single answer. Ok and a double click go through choose, which
 * turns a row into an OutputChoice, while cancelling or closing the window yields a cancelled one.
 * A shared flag lets whichever path comes first emit the signal and silences the others. The
 * window deletes itself on close; it holds the chooser by reference, so the chooser must outlive
 * it.
 */
#include "platform/report/OutputChooserWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {

QString printerChoiceText()
{
    return QStringLiteral("Impressora");
}

OutputChooserWindow::OutputChooserWindow(const ReportOutputChooser &chooser, bool offerPrinter,
                                         QWidget *parent)
    : QWidget(parent, Qt::Window), m_chooser(chooser), m_offerPrinter(offerPrinter)
{
    setObjectName(QStringLiteral("OutputChooserWindow"));
    setWindowTitle(QStringLiteral("Selecione uma Saída"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("?OutputList"));
    if (offerPrinter)
        m_list->addItem(
            new QListWidgetItem(QIcon::fromTheme(QStringLiteral("printer")), printerChoiceText()));
    for (int i = 0; i < chooser.count(); ++i)
        m_list->addItem(new QListWidgetItem(chooser.at(i).icon(), chooser.at(i).displayName()));
    // With a row preselected Ok works at once; an empty list keeps row -1 and Ok stays disabled.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);

    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("?OkButton"));
    m_ok->setDefault(true);
    m_ok->setEnabled(m_list->count() > 0);
    m_cancel = new QPushButton(QStringLiteral("&Cancela"), this);
    m_cancel->setObjectName(QStringLiteral("?CancelButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(280, 220);

    connect(m_ok, &QPushButton::clicked, this, [this] { choose(m_list->currentRow()); });
    connect(m_cancel, &QPushButton::clicked, this, &OutputChooserWindow::cancel);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { choose(m_list->row(item)); });
}

OutputChooserWindow *OutputChooserWindow::ask(const ReportOutputChooser &chooser, bool offerPrinter,
                                              QWidget *parent,
                                              std::function<void(OutputChoice)> done)
{
    auto *window = new OutputChooserWindow(chooser, offerPrinter, parent);
    // The window is the connection's context, so the callback is released with it.
    connect(window, &OutputChooserWindow::chosen, window,
            [done = std::move(done)](OutputChoice choice) {
                if (done)
                    done(choice);
            });
    window->show();
    return window;
}

void OutputChooserWindow::choose(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    OutputChoice choice;
    if (m_offerPrinter && row == 0) {
        choice.kind = OutputChoice::Kind::Printer;
    } else {
        choice.kind = OutputChoice::Kind::Generator;
        // With the printer offered, row 3 is generator 2; without it, row 3 is generator 3.
        choice.generator = &m_chooser.at(row - (m_offerPrinter ? 1 : 0));
    }
    answer(choice);
}

void OutputChooserWindow::cancel()
{
    answer(OutputChoice{});
}

void OutputChooserWindow::answer(OutputChoice choice)
{
    if (m_answered)
        return;
    // Set before the signal goes out, so a slot that closes the window or chooses again gets no
    // second answer, and closeEvent, which close() runs, stays silent.
    m_answered = true;
    emit chosen(choice);
    close();
}

void OutputChooserWindow::closeEvent(QCloseEvent *event)
{
    // Still unanswered here when the window was closed by its frame or by other code, which counts
    // as a cancel.
    if (!m_answered) {
        m_answered = true;
        emit chosen(OutputChoice{});
    }
    event->accept();
}

} // namespace report
