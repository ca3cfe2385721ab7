/*
 * Keeps popup help in two tables: HelpFile has the text and layout state of an entry, and
 * QuickHelpFile has its laid-out controls as rows with the same IDNUMBER. take() must succeed
 * before the static methods are used, and the destructor gives the tables back. The methods share
 * one record buffer per table, so each loads or clears it before use. Changes, deletions and added
 * controls run through popupHelpWritten(), which reports a failure to the user; addEntry() has its
 * own retry loop.
 */
#include "shell/PopupHelpStore.h"

#include "data/FileUse.h"
#include "data/files/HelpFile.h"
#include "data/files/QuickHelpFile.h"
#include "data/opening/ShowFileWarning.h"
#include "data/opening/TakeDataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/DataFileBinding.h"
#include "platform/win/Message.h"

namespace shell {

namespace {

using data::HelpFile;
using data::QuickHelpFile;

constexpr int popupHelpAddWarning = 14;
constexpr int popupHelpPutWarning = 16;
constexpr int popupHelpDeleteWarning = 18;

// Tries a write until it succeeds or the user gives up; a failed addition offers no
// other try.
QCoro::Task<bool> popupHelpWritten(int warning, std::function<bool()> write)
{
    // write() may run several times, so it must load or fill its record itself and rely on nothing
    // left from an earlier try.
    for (;;) {
        if (write())
            co_return true;
        const int answer = co_await data::ShowFileWarningNoText(warning);
        if (warning == popupHelpAddWarning || answer != win::Button::Yes)
            co_return false;
    }
}

// Leaves the entry found in HelpFile's record buffer, where the caller changes or deletes it.
bool popupHelpEntryById(int32_t id)
{
    auto &e = HelpFile.rec();
    e.clear();
    e.IDNUMBER = id;
    return HelpFile.get(e.KEYIDNUMBER);
}

// Reads in key order and stops at the first row of another entry. The positions are gathered
// before anything is deleted, so deletions cannot disturb this walk.
std::vector<qint64> popupHelpRowPositions(int32_t id)
{
    auto &q = QuickHelpFile.rec();
    std::vector<qint64> positions;
    q.clear();
    q.IDNUMBER = id;
    QuickHelpFile.set(q.KEYIDNUMBER);
    while (QuickHelpFile.next() && int32_t(q.IDNUMBER) == id)
        positions.push_back(QuickHelpFile.pointer());
    return positions;
}

} // namespace

PopupHelpStore::~PopupHelpStore()
{
    // The flags are separate because take() can open the first table and fail on the second; only
    // what was taken is released.
    if (m_help)
        data::FileUse::release(HelpFile);
    if (m_quick)
        data::FileUse::release(QuickHelpFile);
}

QCoro::Task<bool> PopupHelpStore::take(QString helpFile)
{
    HelpFile.setName(helpFile + QStringLiteral("\\!HelpFile"));
    QuickHelpFile.setName(helpFile + QStringLiteral("\\!QuickHelpFile"));
    m_help = co_await data::TakeDataFile(HelpFile);
    if (m_help)
        m_quick = co_await data::TakeDataFile(QuickHelpFile);
    if (m_quick) {
        files::DataFileBinding::bind(HelpFile);
        files::DataFileBinding::bind(QuickHelpFile);
    }
    co_return m_help &&m_quick;
}

// Looks the entry up by application, procedure and control together. A failed read gives the same
// empty result as a missing entry.
std::optional<PopupHelpStore::Entry>
PopupHelpStore::find(const QString &application, const QString &procedure, const QString &control)
{
    auto &e = HelpFile.rec();
    e.clear();
    e.APPLICATIONNAME = application;
    e.PROCEDURENAME = procedure;
    e.CONTROLNAME = control;
    if (!HelpFile.get(e.KEYHELP))
        return std::nullopt;
    return Entry{int32_t(e.IDNUMBER), e.HELPTEXT.text(), int(e.QUICKHELP)};
}

std::vector<PopupHelpControl> PopupHelpStore::storedControls(int32_t id)
{
    std::vector<PopupHelpControl> controls;
    auto &q = QuickHelpFile.rec();
    q.clear();
    q.IDNUMBER = id;
    QuickHelpFile.set(q.KEYIDNUMBER);
    while (QuickHelpFile.next() && int32_t(q.IDNUMBER) == id) {
        PopupHelpControl c;
        c.kind = q.CREATETYPE;
        c.fontName = q.FONTNAME.text();
        // Colours pass through int32_t so that -1 and the button face colour come back negative,
        // as the viewer compares them.
        c.fontColor = int32_t(q.FONTCOLOR);
        c.fontStyle = int32_t(q.FONTSTYLE);
        c.fontSize = q.FONTSIZE;
        c.x = q.XPOS;
        c.y = q.YPOS;
        c.width = q.WIDTH;
        c.height = q.HEIGHT;
        c.color = int32_t(q.COLOR);
        c.fill = int32_t(q.FILL);
        c.centred = q.CENTER != 0;
        c.text = q.HELPTEXT.text();
        controls.push_back(std::move(c));
    }
    return controls;
}

QCoro::Task<bool> PopupHelpStore::deleteControls(int32_t id)
{
    // Each row is fetched again by position before it is deleted. A failure stops the loop, and
    // rows already deleted stay deleted.
    for (const qint64 position : popupHelpRowPositions(id)) {
        std::function<bool()> remove = [position] {
            return QuickHelpFile.getPosition(position) && QuickHelpFile.deleteRecord();
        };
        const bool written = co_await popupHelpWritten(popupHelpDeleteWarning, std::move(remove));
        if (!written)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> PopupHelpStore::addControls(int32_t id, std::vector<PopupHelpControl> controls)
{
    for (const PopupHelpControl &c : controls) {
        // Holding c by reference works because controls is a by-value parameter, which lives in
        // the coroutine frame while the user answers a warning.
        std::function<bool()> add = [id, &c] {
            auto &q = QuickHelpFile.rec();
            q.clear();
            q.IDNUMBER = id;
            q.FONTNAME = c.fontName;
            q.FONTCOLOR = int32_t(c.fontColor);
            q.FONTSTYLE = c.fontStyle;
            q.FONTSIZE = c.fontSize;
            q.XPOS = c.x;
            q.YPOS = c.y;
            q.WIDTH = c.width;
            q.HEIGHT = c.height;
            q.CREATETYPE = c.kind;
            q.COLOR = int32_t(c.color);
            q.FILL = int32_t(c.fill);
            q.CENTER = c.centred ? 1 : 0;
            q.HELPTEXT = c.text.left(199);
            return QuickHelpFile.add();
        };
        const bool written = co_await popupHelpWritten(popupHelpAddWarning, std::move(add));
        if (!written)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> PopupHelpStore::putState(int32_t id, int state)
{
    // Reads the entry anew on each try, so only the state changes and the other fields keep their
    // stored values. An entry that cannot be read counts as a failed write.
    std::function<bool()> put = [id, state] {
        if (!popupHelpEntryById(id))
            return false;
        HelpFile.rec().QUICKHELP = state;
        return HelpFile.put();
    };
    const bool written = co_await popupHelpWritten(popupHelpPutWarning, std::move(put));
    co_return written;
}

QCoro::Task<bool> PopupHelpStore::putText(int32_t id, QString text, int state)
{
    // Text and state go out in one put(), so a new text is not stored with the state of the old
    // one.
    std::function<bool()> put = [id, &text, state] {
        if (!popupHelpEntryById(id))
            return false;
        auto &e = HelpFile.rec();
        e.HELPTEXT = text;
        e.QUICKHELP = state;
        return HelpFile.put();
    };
    const bool written = co_await popupHelpWritten(popupHelpPutWarning, std::move(put));
    co_return written;
}

QCoro::Task<bool> PopupHelpStore::deleteEntry(int32_t id)
{
    // Removes the HelpFile record alone; the entry's layout rows need deleteControls().
    std::function<bool()> remove = [id] {
        return popupHelpEntryById(id) && HelpFile.deleteRecord();
    };
    const bool written = co_await popupHelpWritten(popupHelpDeleteWarning, std::move(remove));
    co_return written;
}

QCoro::Task<PopupHelpStore::Numbering> PopupHelpStore::addEntry(QString application,
                                                                QString procedure, QString control,
                                                                QString text, int32_t *id)
{
    auto &e = HelpFile.rec();
    for (;;) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            e.clear();
            // With the buffer cleared, stepping back in number order reaches the highest entry:
            // after 41 the new number is 42. In an empty table the step reports RecordNotAvailable
            // and the number stays 1. Each attempt looks again, so it sees entries added since the
            // last one.
            HelpFile.setKeyOrder(e.KEYIDNUMBER);
            int32_t number = 1;
            if (HelpFile.previous())
                number = int32_t(e.IDNUMBER) + 1;
            else if (files::errorCode() != files::RecordNotAvailable) {
                const QString locus = QStringLiteral("Locus:Help");
                co_await data::ShowFileWarningText(35, locus);
                co_return Numbering::Failed;
            }
            // previous() has loaded the highest entry into the buffer; without this second clear
            // its other fields would carry over into the new record.
            e.clear();
            e.IDNUMBER = number;
            e.APPLICATIONNAME = application;
            e.PROCEDURENAME = procedure;
            e.CONTROLNAME = control;
            e.QUICKHELP = 0;
            e.HELPTEXT = text;
            if (HelpFile.add()) {
                *id = number;
                co_return Numbering::Added;
            }
        }
        const int answer = co_await data::ShowFileWarningNoText(25);
        if (answer != win::Button::Retry)
            co_return Numbering::Cancelled;
    }
}

} // namespace shell
