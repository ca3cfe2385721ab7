#pragma once

#include <QString>
#include <QStringList>

// Runs a command-line tool and returns its standard output ("" when it failed).
QString runTool(const QString &program, const QStringList &arguments);
