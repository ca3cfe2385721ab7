/*
 * A frameless, parentless window with one centred line of text, sized in QbeUnits; the constructor
 * already shows it, without activating it, so creating the object is enough.
 */
#include "qbe/QbeBusyWindow.h"

#include "qbe/QbeUnits.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qbe {

QbeBusyWindow::QbeBusyWindow(const QString &text)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("QbeBusy"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("?BusyText"));
    label->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(this))->addWidget(label);
    const QbeUnits u(*this);
    setFixedSize(u.across(80), u.down(24));
    centreOnScreen(*this);
    show();
}

} // namespace qbe
