#pragma once

#include "platform/files/expr/BoundNames.h"
#include "shell/PopupHelpLayout.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace shell {

// The two tables of a popup-help file ("Galvero.lhl"), taken on the current context for
// as long as the object lives, and the reads and writes of the viewer and the editor.
// A write that fails is reported (14 for an addition, 16 for a change, 18 for a
// deletion, the last two offering another try) and answers false.
class PopupHelpStore
{
public:
    struct Entry
    {
        int32_t id = 0;
        QString text;
        int state = 0; // 0 no stored layout, 1 stored, 2 saved for a trial view
    };
    enum class Numbering
    {
        Added,
        Cancelled, // the user gave up after the failed tries: nothing stored
        Failed     // the table could not be read: reported, the caller closes
    };

    PopupHelpStore() = default;
    PopupHelpStore(const PopupHelpStore &) = delete;
    PopupHelpStore &operator=(const PopupHelpStore &) = delete;
    ~PopupHelpStore();

    // False when a table could not be opened (already said).
    QCoro::Task<bool> take(QString helpFile);

    static std::optional<Entry> find(const QString &application, const QString &procedure,
                                     const QString &control);
    static std::vector<PopupHelpControl> storedControls(int32_t id);

    // The stored layout of an entry: its rows deleted, its controls added in order.
    static QCoro::Task<bool> deleteControls(int32_t id);
    static QCoro::Task<bool> addControls(int32_t id, std::vector<PopupHelpControl> controls);
    static QCoro::Task<bool> putState(int32_t id, int state);
    static QCoro::Task<bool> putText(int32_t id, QString text, int state);
    static QCoro::Task<bool> deleteEntry(int32_t id);
    // A new entry numbered after the highest: three tries, then the question whether to
    // try three more.
    static QCoro::Task<Numbering> addEntry(QString application, QString procedure, QString control,
                                           QString text, int32_t *id);

private:
    files::expr::BindScope m_names;
    bool m_help = false;
    bool m_quick = false;
};

} // namespace shell
