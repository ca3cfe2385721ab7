/*
 * Finds the form row that holds a control and inserts a bold label above it.
 */
#include "platform/win/browse/FormHeading.h"

#include "platform/win/browse/FormPanel.h"

#include <QFormLayout>
#include <QLabel>

namespace win {

void addFormHeading(FormPanel &form, const QString &control, const QString &text)
{
    QWidget *w = form.control(control);
    // A control that shares a line with a lookup button sits in a horizontal layout, so the cast
    // gives null and no heading is added.
    auto *layout = w ? qobject_cast<QFormLayout *>(w->parentWidget()->layout()) : nullptr;
    if (!layout)
        return;
    int row = -1;
    QFormLayout::ItemRole role;
    layout->getWidgetPosition(w, &row, &role);
    if (row < 0)
        return;
    auto *heading = new QLabel(text, w->parentWidget());
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setContentsMargins(0, 6, 0, 0);
    // The control's first character is dropped: "?FAB:NOME" gives "?Heading:FAB:NOME".
    heading->setObjectName(QStringLiteral("?Heading:") + control.mid(1));
    layout->insertRow(row, heading);
}

} // namespace win
