#pragma once

#include "Patience.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a PDF tool (pdfinfo, pdftotext, pdftoppm) writes to its standard output.
inline QString pdfToolOutput(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(testing_patience::limit);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The pages of a PDF as pdfinfo reads them; 0 when it reads none.
inline int pdfPageCount(const QString &file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(testing_patience::limit);
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}
