#pragma once

#include <QWidget>

namespace qbe {

// The small "Gravando" or "Carregando" window shown while criteria are written or read.
class QbeBusyWindow : public QWidget
{
    Q_OBJECT

public:
    explicit QbeBusyWindow(const QString &text);
};

} // namespace qbe
