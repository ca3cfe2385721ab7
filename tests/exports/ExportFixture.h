#pragma once

#include "TempFolderTest.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "exports/ExportFieldRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "CurrentFolder.h"

// A data folder with the exported files (empty), a harness, and messages recorded
// and answered by caption.
class ExportFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the export of this procedure on a context of its own; `answer` gets its result.
    void startExport(const QString &procedure, const exports::ExportFieldQueue &fields,
                     bool includeHeader);
    // Answers the save dialog with this file (an empty name cancels it).
    bool chooseFile(const QString &path);
    bool exportEnded()
    {
        return harness.waitFor([&] { return answer != -1; });
    }

    // The chosen rows: names with their default pictures, or name=picture.
    static exports::ExportFieldQueue chosen(const QString &procedure, const QStringList &fields);

    static QByteArray fileBytes(const QString &path);
    static void writeBytes(const QString &path, const QByteArray &bytes);
    // The records of a CSV file in Windows-1252, read as RFC 4180 says.
    static std::vector<QStringList> csvRecords(const QByteArray &bytes);

    WindowHarness harness;
    WarningRecorder recorder;
    int answer = -1;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
