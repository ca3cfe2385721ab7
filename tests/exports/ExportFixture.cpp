/*
 * Gives export tests an isolated folder with empty data files, runs an export as a coroutine on
 * the harness and reads its output back. A test starts the export, answers its save dialog and
 * waits until the answer is no longer -1. File names and settings folders are redirected before
 * any data file is created, so that order in the setup matters. The CSV reader turns the written
 * bytes back into records for comparison.
 */
#include "ExportFixture.h"

#include "CurrentFolder.h"

#include "exports/ExportRun.h"
#include "exports/ExportWriter.h"

#include "platform/files/Cp1252.h"
#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"

#include <QFile>
#include <QFileDialog>

void ExportFixture::SetUp()
{
    // Comes first because the steps below use folder().
    TempFolderTest::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // Only files with a variable name are redirected, each to its label inside the test folder.
    // This has to precede create(), which uses the name.
    for (files::DataFile *file : files::DataFile::all())
        if (file->nameKind() == files::NameKind::Variable)
            file->setName(pathOf(file->label()));
    rt::Context setup;
    rt::ContextScope scope(setup);
    for (const exports::ExportTable &table : exports::exportTables()) {
        files::DataFile *file = exports::exportFile(table);
        ASSERT_TRUE(file && file->create()) << table.file;
        file->close();
    }
}

void ExportFixture::TearDown()
{
    // Windows are closed while the folders are still in force; the redirections are undone
    // afterwards.
    EXPECT_TRUE(harness.closeAll());
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    m_current.reset();
}

void ExportFixture::startExport(const QString &procedure, const exports::ExportFieldQueue &fields,
                                bool includeHeader)
{
    const exports::ExportTable *table = exports::exportTable(procedure);
    ASSERT_TRUE(table);
    // The fields are captured by value because the coroutine can still be running after this
    // function and its arguments are gone.
    harness.start([this, table, fields, includeHeader]() -> QCoro::Task<> {
        answer = co_await exports::ExportaRegistros(*table, fields, includeHeader);
    });
}

bool ExportFixture::chooseFile(const QString &path)
{
    auto *dialog = harness.find<QFileDialog>(exports::ExportWriter::saveDialogName());
    // False tells the caller that no save dialog is open, so a test can notice an export that
    // never asked for a name.
    if (!dialog)
        return false;
    if (path.isEmpty()) {
        dialog->reject();
        return true;
    }
    dialog->selectFile(path);
    // The cast is needed because accept() is protected in QFileDialog but public in QDialog. The
    // call is virtual, so the file dialog's own version still runs.
    static_cast<QDialog *>(dialog)->accept(); // the dialog's own accept, as OK does
    return true;
}

exports::ExportFieldQueue ExportFixture::chosen(const QString &procedure, const QStringList &fields)
{
    const exports::ExportTable *table = exports::exportTable(procedure);
    exports::ExportFieldQueue rows;
    for (const QString &field : fields) {
        exports::ExportFieldRow row;
        // Splits at the first '=': "X=@n5" gives the name X and the picture @n5. Without '=' the
        // picture is empty and the table's default is taken; a name not in the table keeps an
        // empty picture.
        row.field = field.section(QLatin1Char('='), 0, 0);
        row.picture = field.section(QLatin1Char('='), 1);
        for (const exports::ExportFieldEntry &entry : table->fields)
            if (row.picture.isEmpty() && row.field == QLatin1String(entry.name))
                row.picture = QLatin1String(entry.picture);
        rows.push_back(row);
    }
    return rows;
}

QByteArray ExportFixture::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void ExportFixture::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

std::vector<QStringList> ExportFixture::csvRecords(const QByteArray &bytes)
{
    const QString text = files::cp1252::decode(bytes.constData(), int(bytes.size()));
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one quote character, so "a""b" in quotes reads as
            // a"b. The extra step skips the second one, which would otherwise end the quoted part.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field.append(u'"');
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field.append(c);
            }
        } else if (c == u'"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            // A line break ends a record only outside quotes, since the quoted branch above takes
            // such characters as data. A CR without LF is ordinary text.
            fieldStarted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            fieldStarted = false;
            ++i;
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    // Picks up a last record without a closing CR LF. After a closing one both conditions are
    // false, so no empty record is added; "1," still gives two fields, the second empty.
    if (fieldStarted || !record.isEmpty())
        records.push_back(record << field);
    return records;
}
