/*
 * Carries a form's selected tab and drop-list widths from one opening to the next through an INI
 * file. Saving and restoring build their keys with the same helper, so both must change together.
 * A width travels as text such as "0:120" and is applied only while the list's own natural width
 * still equals the one recorded beside it. Forms whose number is zero or less are skipped both
 * ways.
 */
#include "platform/win/browse/FormSettings.h"

#include "platform/rt/Ini.h"
#include "platform/win/browse/FormPanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTabWidget>

namespace win {

namespace {

const QString formIniFile = QStringLiteral("GALVERO.INI");
const QString formIniSection = QStringLiteral("Preferences");

QString formKey(const FormDeclaration &d, const char *kind, const QString &control)
{
    // Procedure and control go in with one call, so a percent sign inside the procedure's name is
    // not taken for the control's placeholder.
    return QStringLiteral("kt%1%2_%3_%4")
        .arg(QString::fromLatin1(kind))
        .arg(d.iniNumber)
        .arg(d.procedure, control);
}

QString controlName(const QWidget *control)
{
    // The leading question mark is dropped, so "?List" and "List" lead to the same key.
    QString name = control->objectName();
    if (name.startsWith(u'?'))
        name.remove(0, 1);
    return name;
}

// A drop list's one column: its width in the popup.
QString designedFormat(const QComboBox *box)
{
    return QStringLiteral("0:%1").arg(box->sizeHint().width());
}

QString currentFormat(const QComboBox *box)
{
    // Zero means no minimum was set on the popup; the natural width is then written instead.
    const int width = box->view()->minimumWidth();
    return width > 0 ? QStringLiteral("0:%1").arg(width) : designedFormat(box);
}

} // namespace

void FormSettings::restore(FormPanel &form)
{
    const FormDeclaration &d = form.declaration();
    if (d.iniNumber <= 0)
        return;
    const int tab =
        rt::getIni(formIniSection, formKey(d, "SelectedTab", QStringLiteral("CurrentTab")),
                   QString(), formIniFile)
            .toInt();
    // Tabs are stored counting from 1: "3" selects index 2. A missing or unreadable entry converts
    // to 0 and leaves the current tab, as does a number beyond the tabs the sheet now has.
    if (tab >= 1 && tab <= form.sheet()->count())
        form.sheet()->setCurrentIndex(tab - 1);
    for (int i = 0; i < form.controlCount(); ++i) {
        auto *box = qobject_cast<QComboBox *>(form.controlAt(i));
        if (!box || box->isEditable())
            continue;
        const QString key = formKey(d, "BrowseFormat", controlName(box));
        const QString stored = rt::getIni(formIniSection, key, QString(), formIniFile);
        const QString designed = designedFormat(box);
        // The stored width holds only for the design it was saved under. If "_Default" says "0:90"
        // and the list now asks for "0:110", the old width is ignored and "0:110" becomes the new
        // reference.
        if (!stored.isEmpty() && rt::getIni(formIniSection, key + QStringLiteral("_Default"),
                                            QString(), formIniFile) == designed)
            box->view()->setMinimumWidth(stored.section(u':', 1, 1).toInt());
        else
            rt::putIni(formIniSection, key + QStringLiteral("_Default"), designed, formIniFile);
    }
}

void FormSettings::store(FormPanel &form)
{
    const FormDeclaration &d = form.declaration();
    if (d.iniNumber <= 0)
        return;
    rt::putIni(formIniSection, formKey(d, "SelectedTab", QStringLiteral("CurrentTab")),
               QString::number(form.sheet()->currentIndex() + 1), formIniFile);
    for (int i = 0; i < form.controlCount(); ++i) {
        auto *box = qobject_cast<QComboBox *>(form.controlAt(i));
        if (box && !box->isEditable())
            rt::putIni(formIniSection, formKey(d, "BrowseFormat", controlName(box)),
                       currentFormat(box), formIniFile);
    }
}

} // namespace win
