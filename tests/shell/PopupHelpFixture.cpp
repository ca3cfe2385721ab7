/*
 * Sets up the help entries and their layout rows for the tests, starts the viewer and editor on
 * them, and reads back what was stored or shown. Both tables get hooks that refuse writes while a
 * static counter is above zero, so a test makes a write fail by setting a number. A started window
 * runs as a coroutine that sets ended when it closes; view and edit build on the start methods and
 * wait for the window. Table access from here is bracketed by take and release.
 */
#include "PopupHelpFixture.h"

#include "data/FileUse.h"
#include "data/files/HelpFile.h"
#include "data/files/QuickHelpFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "shell/PopupHelpEditor.h"
#include "shell/PopupHelpViewer.h"

#include <QLabel>
#include <QTest>

namespace {

// Holds references to the counters, not copies, so a test can set a number after the hooks were
// made. The counters must therefore outlive the hooks.
class PopupHelpFailingWrites : public files::FileHooks
{
public:
    explicit PopupHelpFailingWrites(int &inserts, int &updates, int &deletes)
        : m_inserts(inserts), m_updates(updates), m_deletes(deletes)
    {}
    bool beforeInsert(files::DataFile &, files::RecordBase &) override { return pass(m_inserts); }
    bool beforeUpdate(files::DataFile &, const files::RecordBase &, files::RecordBase &) override
    {
        return pass(m_updates);
    }
    bool beforeDelete(files::DataFile &, const files::RecordBase &) override
    {
        return pass(m_deletes);
    }

private:
    // True lets the write go on. With the counter at 3, three calls are refused and leave it at 0,
    // and the fourth passes; it never goes below 0.
    static bool pass(int &left)
    {
        if (left <= 0)
            return true;
        --left;
        // Set before refusing, so the refused write has an error code to report.
        files::setError(files::FileLocked);
        return false;
    }
    int &m_inserts;
    int &m_updates;
    int &m_deletes;
};

// The factory may be called more than once. The hooks it makes share one set of counters, so a
// failure used up through one of them is gone for the others too.
template <class Faults> void popupHelpFailWrites(files::DataFile &file, Faults &faults)
{
    file.setHooks([&faults] {
        return std::unique_ptr<files::FileHooks>(
            new PopupHelpFailingWrites(faults.inserts, faults.updates, faults.deletes));
    });
}

} // namespace

void PopupHelpFixture::SetUp()
{
    ShellFixture::SetUp();
    enterFolder(folder());
    // Both tables lie in the same file, told apart by the part after the "!". The name has no
    // folder, so the working folder is entered first.
    data::HelpFile.setName(u"Galvero.lhl\\!HelpFile"_qs);
    data::QuickHelpFile.setName(u"Galvero.lhl\\!QuickHelpFile"_qs);
    // The counters are static and would otherwise carry unused failures over from the test before.
    helpFaults = {};
    quickFaults = {};
    popupHelpFailWrites(data::HelpFile, helpFaults);
    popupHelpFailWrites(data::QuickHelpFile, quickFaults);
}

void PopupHelpFixture::TearDown()
{
    // Windows first: an open editor or viewer may still be using the tables whose hooks are taken
    // away next.
    h.closeAll();
    data::HelpFile.setHooks({});
    data::QuickHelpFile.setHooks({});
    ShellFixture::TearDown();
}

void PopupHelpFixture::putEntry(int32_t id, const QString &control, const QString &text, int state)
{
    data::FileUse::take(data::HelpFile);
    auto &e = data::HelpFile.rec();
    // The record buffer is shared with entryOf, so leftovers of an earlier read are cleared before
    // the fields are filled.
    e.clear();
    e.IDNUMBER = id;
    e.APPLICATIONNAME = u"trevolandime"_qs;
    e.PROCEDURENAME = u"Temas"_qs;
    e.CONTROLNAME = control;
    e.QUICKHELP = state;
    e.HELPTEXT = text;
    EXPECT_TRUE(data::HelpFile.add());
    data::FileUse::release(data::HelpFile);
}

// Fills the names in the record, then looks the entry up by KEYHELP. The values are copied out
// before the file is released, so the result stays as it was while the editor goes on writing.
std::optional<PopupHelpFixture::StoredEntry> PopupHelpFixture::entryOf(const QString &control)
{
    data::FileUse::take(data::HelpFile);
    auto &e = data::HelpFile.rec();
    e.clear();
    e.APPLICATIONNAME = u"trevolandime"_qs;
    e.PROCEDURENAME = u"Temas"_qs;
    e.CONTROLNAME = control;
    std::optional<StoredEntry> found;
    if (data::HelpFile.get(e.KEYHELP))
        found = StoredEntry{int32_t(e.IDNUMBER), e.HELPTEXT.text(), int(e.QUICKHELP)};
    data::FileUse::release(data::HelpFile);
    return found;
}

// Counts the rows of all controls together, not those of one entry.
qint64 PopupHelpFixture::storedRows()
{
    data::FileUse::take(data::QuickHelpFile);
    const qint64 rows = data::QuickHelpFile.records();
    data::FileUse::release(data::QuickHelpFile);
    return rows;
}

namespace {

// One string per label, such as "um 5,5 0" for plain text at 5,5. The text comes first so that
// tests can check it with startsWith, and comparing whole lists also compares places and boldness.
// Boxes and lines are not labels and do not appear.
QStringList popupHelpLabels(QWidget *viewer)
{
    QStringList shown;
    for (QLabel *l : viewer->findChildren<QLabel *>())
        shown << QStringLiteral("%1 %2,%3 %4")
                     .arg(l->text())
                     .arg(l->x())
                     .arg(l->y())
                     .arg(l->font().bold());
    return shown;
}

} // namespace

void PopupHelpFixture::startViewer(const QString &control)
{
    // Reset before the start, or a true left from the last window would end the next wait at once.
    ended = false;
    // Kept in a member because the coroutine can still need it after this method has returned and
    // the argument is gone.
    m_control = control;
    h.start([this]() -> QCoro::Task<> {
        co_await shell::PopupHelpViewer::show(u"trevolandime"_qs, u"Temas"_qs, m_control,
                                              u"Galvero.lhl"_qs);
        ended = true;
    });
}

QStringList PopupHelpFixture::view(const QString &control)
{
    startViewer(control);
    QWidget *viewer = h.find(u"P9$POPUPHELPSHOW"_qs);
    if (!viewer)
        return {};
    // Closed by a click once the layout is stored.
    EXPECT_TRUE(h.waitFor([&] { return viewer->isEnabled(); }));
    // Read before the click, since the labels go away with the viewer.
    const QStringList shown = popupHelpLabels(viewer);
    if (const QByteArray shot = qgetenv("SETTINGS_SCREENSHOT"); !shot.isEmpty())
        viewer->grab().save(QString::fromLocal8Bit(shot) + m_control + u".png"_qs);
    QTest::mouseClick(viewer, Qt::LeftButton);
    // Waits for the coroutine and not just the window, so the caller reads the tables after the
    // viewer has finished with them.
    EXPECT_TRUE(h.waitFor([&] { return ended; }));
    return shown;
}

void PopupHelpFixture::startEditor(const QString &control)
{
    ended = false;
    m_control = control;
    h.start([this]() -> QCoro::Task<> {
        co_await shell::PopupHelpEditor::edit(u"trevolandime"_qs, u"Temas"_qs, m_control,
                                              u"Galvero.lhl"_qs);
        ended = true;
    });
}

QWidget *PopupHelpFixture::edit(const QString &control)
{
    startEditor(control);
    QWidget *editor = h.find(u"P2$POPUPHELPEDIT"_qs);
    if (editor) {
        // Active, as under the user's hand: its keys go to its shortcuts.
        editor->activateWindow();
        // The result is not checked: a window that does not become active is still returned, and a
        // test that relies on shortcuts would fail later.
        h.waitFor([&] { return editor->isActiveWindow(); });
        if (const QByteArray shot = qgetenv("SETTINGS_SCREENSHOT"); !shot.isEmpty())
            editor->grab().save(QString::fromLocal8Bit(shot) + u"editor.png"_qs);
    }
    return editor;
}

// Waits for the viewer window to disappear instead of for ended, because the editor that opened it
// is still running and ended stays false.
QStringList PopupHelpFixture::closeViewer()
{
    QWidget *viewer = h.find(u"P9$POPUPHELPSHOW"_qs);
    if (!viewer)
        return {};
    const QStringList shown = popupHelpLabels(viewer);
    QTest::mouseClick(viewer, Qt::LeftButton);
    EXPECT_TRUE(h.waitFor([&] { return !h.find(u"P9$POPUPHELPSHOW"_qs, 0); }));
    return shown;
}
