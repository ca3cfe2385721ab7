#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace autoentry {

// The list of an entry's remembered values that begin with what is typed. It never takes
// the keyboard or the mouse from the entry: keys typed while it is open go on into the
// entry, and a click elsewhere reaches its target while the list closes. A value replaces
// the text only when the user picks it (arrow keys and Enter, or a click on it).
class RememberedList : public QObject
{
    Q_OBJECT

public:
    // The entry's values are kept under `window` and `control`, at most `kept` of them.
    RememberedList(QLineEdit *entry, QString window, QString control, int kept);
    ~RememberedList() override;

    const QString &window() const { return m_window; }
    const QString &control() const { return m_control; }
    int kept() const { return m_kept; }

    void setValues(const QStringList &values) { m_values = values; }
    const QStringList &values() const { return m_values; }
    // What the open list offers now (empty while it is closed).
    QStringList offered() const;
    bool isOpen() const;

    // The list an entry was given by AutoEntry::registerEntry, or nullptr.
    static RememberedList *of(const QLineEdit *entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typed(const QString &text);
    void open(const QStringList &matches);
    void close();
    void moveCurrent(int step);
    void pick(int row);

    QLineEdit *m_entry;
    QString m_window;
    QString m_control;
    int m_kept;
    QPointer<QListWidget> m_list;
    QStringList m_values;
};

} // namespace autoentry
