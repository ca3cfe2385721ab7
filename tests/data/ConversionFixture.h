#pragma once

#include "TempFolderTest.h"
#include "WarningRecorder.h"

#include "data/conversion/ConvertibleFile.h"

#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include <QStringList>

// A temporary data folder and a context of its own; messages and halts recorded.
class ConversionFixture : public TempFolderTest
{
protected:
    // The window helpers read their settings from the temporary folder.
    void SetUp() override;
    void TearDown() override;

    // The tables of the folder's database, by name.
    QStringList tables() const;

    // Stores `count` records of layout `number` of `label` under the file's name in
    // the folder, made by `fill` in the declared file's own record buffer.
    void storeOlderLayout(const QString &label, int number, int count,
                          const std::function<void(files::RecordBase &, int)> &fill);

    QString nameOf(const QString &label) const { return pathOf(label); }

    rt::Context context;
    rt::ContextScope scope{context};
    WarningRecorder recorder;
};
