/*
 * Builds a small form and runs it as a coroutine that suspends until the window closes. Both
 * buttons end in the same close, so the lines after the wait run either way; OK alone first sets
 * the response and copies the typed text. A null run skips the reporting.
 */
#include "TestForm.h"

#include "platform/win/Frame.h"
#include "platform/win/ProcedureScope.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TestForm::TestForm(const QString &name)
    : entry(new QLineEdit(this)), ok(new QPushButton(QStringLiteral("&OK"), this)),
      cancel(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(name);
    setWindowTitle(name);
    entry->setObjectName(QStringLiteral("?NOME"));
    ok->setObjectName(QStringLiteral("?OK"));
    cancel->setObjectName(QStringLiteral("?Cancelar"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(ok);
    layout->addWidget(cancel);
}

QCoro::Task<> formProcedure(QString name, bool mdi, FormRun *run)
{
    win::ProcedureScope scope(name);
    TestForm form(name);
    form.on(form.ok, &QPushButton::clicked, [&] {
        // Set before the close, which lets the waiting coroutine go on.
        scope.response = 1;
        if (run)
            run->typed = form.entry->text();
        form.close();
    });
    form.on(form.cancel, &QPushButton::clicked, [&] { form.close(); });
    if (mdi)
        win::openAsChild(form);
    else
        form.open();
    scope.enqueue();
    co_await form.closed();
    if (run)
        ++run->closings;
}
