#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>
#include <QString>

class QLineEdit;
class QPushButton;

// A small form for the tests: the entry "?NOME" and the buttons "?OK" and "?Cancelar".
class TestForm : public win::Window
{
    Q_OBJECT

public:
    explicit TestForm(const QString &name);

    QLineEdit *entry;
    QPushButton *ok;
    QPushButton *cancel;
};

// What a test form procedure reports back; owned by the test fixture.
struct FormRun
{
    QString typed;    // the entry's text on OK
    int closings = 0; // how often its closing routine ran
};

// A form procedure on the current context: OK answers 1, Cancel or closing the window 2.
QCoro::Task<> formProcedure(QString name, bool mdi, FormRun *run);
