#include "ui/ControlKind.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace ui {

ControlKind controlKindOf(const QWidget *widget)
{
    if (!widget)
        return ControlKind::Other;
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() ? ControlKind::ComboBox : ControlKind::DropList;
    if (qobject_cast<const QAbstractSpinBox *>(widget))
        return ControlKind::SpinBox;
    if (qobject_cast<const QLineEdit *>(widget)) {
        // The line edit inside a combo or spin box belongs to that control.
        const QWidget *parent = widget->parentWidget();
        if (qobject_cast<const QComboBox *>(parent) ||
            qobject_cast<const QAbstractSpinBox *>(parent))
            return ControlKind::Other;
        return ControlKind::Entry;
    }
    if (qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget))
        return ControlKind::MultiLineText;
    if (qobject_cast<const QAbstractItemView *>(widget)) {
        // Headers of a table and the popup list of a combo box are parts of those.
        if (qobject_cast<const QHeaderView *>(widget) ||
            widget->window()->windowType() == Qt::Popup)
            return ControlKind::Other;
        return ControlKind::List;
    }
    if (qobject_cast<const QCheckBox *>(widget))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton *>(widget))
        return ControlKind::RadioButton;
    if (qobject_cast<const QPushButton *>(widget))
        return ControlKind::Button;
    return ControlKind::Other;
}

bool isRequired(const QWidget *widget)
{
    return widget->property(ControlProperties::required).toBool();
}

bool isReadOnly(const QWidget *widget)
{
    // Qt's own read-only flags are real properties of these classes.
    const QVariant own = widget->property("readOnly");
    return own.isValid() && own.toBool();
}

bool isFlat(const QWidget *widget)
{
    return widget->property(ControlProperties::flat).toBool();
}

} // namespace ui
