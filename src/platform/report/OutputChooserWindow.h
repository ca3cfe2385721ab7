#pragma once

#include "platform/report/ReportOutputChooser.h"

#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

namespace report {

// What the user picked in "Selecione uma Saída".
struct OutputChoice
{
    enum class Kind
    {
        Cancelled,
        Printer,
        Generator
    };
    Kind kind = Kind::Cancelled;
    ReportGenerator *generator = nullptr;
};

// The window "Selecione uma Saída": the printer (when offered) and the chooser's
// generators. It does not block: the answer comes once through `chosen`, and the
// window closes itself.
class OutputChooserWindow : public QWidget
{
    Q_OBJECT
public:
    OutputChooserWindow(const ReportOutputChooser &chooser, bool offerPrinter,
                        QWidget *parent = nullptr);

    // Shows the window; `done` runs once with the answer. For callers that do not
    // await the `chosen` signal.
    static OutputChooserWindow *ask(const ReportOutputChooser &chooser, bool offerPrinter,
                                    QWidget *parent, std::function<void(OutputChoice)> done);

    // The list's rows: "Impressora" first when offered, then the generators.
    QListWidget *list() const { return m_list; }
    QPushButton *cancelButton() const { return m_cancel; } // "&Cancela", also Esc's
    void choose(int row);                                  // as a double click on that row
    void cancel();

signals:
    void chosen(report::OutputChoice choice);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(OutputChoice choice);

    const ReportOutputChooser &m_chooser;
    bool m_offerPrinter;
    bool m_answered = false;
    QListWidget *m_list;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The printer's row text.
QString printerChoiceText();

} // namespace report
