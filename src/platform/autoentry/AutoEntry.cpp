/*
 * Keeps entry histories as one JSON object in a file, each key joining a window and a control,
 * each value an array with the latest string first. Reading and remembering both load the file
 * anew, and remembering writes the whole object back. initialise has to set the path first: while
 * it is empty, reads give nothing and writes are dropped. registerEntry ties an entry to a
 * RememberedList, which rememberEntries later finds again to learn the keys to store under.
 */
#include "platform/autoentry/AutoEntry.h"

#include "platform/autoentry/RememberedList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSaveFile>
#include <QWidget>
#include <algorithm>

namespace autoentry {

namespace {

QString &file()
{
    static QString f;
    return f;
}

// The tab keeps the names apart, so "AB" with "C" and "A" with "BC" give different keys.
QString keyOf(const QString &window, const QString &control)
{
    return window.toUpper() + QLatin1Char('\t') + control.toUpper();
}

QJsonObject load()
{
    QFile f(file());
    if (file().isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool store(const QJsonObject &all)
{
    // QSaveFile replaces the old file only in commit, so a failed write leaves the earlier history
    // in place.
    QSaveFile f(file());
    if (file().isEmpty() || !f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    return f.commit();
}

} // namespace

void AutoEntry::initialise(const QString &historyFile)
{
    file() = historyFile;
}

QString AutoEntry::historyFile()
{
    return file();
}

QStringList AutoEntry::values(const QString &window, const QString &control)
{
    QStringList list;
    for (const QJsonValue &v : load().value(keyOf(window, control)).toArray())
        list << v.toString();
    return list;
}

void AutoEntry::remember(const QString &window, const QString &control, const QString &value,
                         int kept)
{
    if (value.trimmed().isEmpty())
        return;
    QJsonObject all = load();
    const QString key = keyOf(window, control);
    // The new value leads and its older copy is skipped: with A, B, C stored and `kept` 2,
    // remembering B leaves B, A.
    QJsonArray updated{value};
    for (const QJsonValue &v : all.value(key).toArray()) {
        if (v.toString() != value && updated.size() < std::clamp(kept, 1, maxValues))
            updated.append(v);
    }
    all.insert(key, updated);
    store(all);
}

bool AutoEntry::registerEntry(QLineEdit *entry, const QString &window, const QString &control,
                              int kept)
{
    if (!entry || entry->echoMode() != QLineEdit::Normal)
        return false;
    auto *list = new RememberedList(entry, window, control, kept);
    list->setValues(values(window, control));
    return true;
}

void AutoEntry::rememberEntries(const QWidget *within)
{
    if (!within)
        return;
    // findChildren returns descendants only, so an entry passed as `within` itself is added
    // separately.
    QList<QLineEdit *> entries = within->findChildren<QLineEdit *>();
    if (auto *self = qobject_cast<QLineEdit *>(const_cast<QWidget *>(within)))
        entries.prepend(self);
    for (QLineEdit *entry : entries) {
        RememberedList *list = RememberedList::of(entry);
        // A password mode set after registering still keeps the value out.
        if (!list || entry->echoMode() != QLineEdit::Normal)
            continue;
        remember(list->window(), list->control(), entry->text(), list->kept());
        list->setValues(values(list->window(), list->control()));
    }
}

} // namespace autoentry
