#pragma once

#include "platform/gridlib/GridSettings.h"
#include "platform/win/Window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace gridlib {

// The grid settings dialog: copies, paper, orientation, preview, fitting and the
// smallest count shown. OK takes the values into the settings.
class SettingsWindow : public win::Window
{
    Q_OBJECT
public:
    explicit SettingsWindow(GridSettings &settings);
    bool accepted() const { return m_accepted; }

private:
    void take();

    GridSettings &m_settings;
    bool m_accepted = false;
    QSpinBox *m_copies;
    QComboBox *m_paper;
    QCheckBox *m_landscape, *m_preview, *m_shrinkWidth, *m_shrinkHeight;
    QSpinBox *m_minCount;
    QLineEdit *m_belowMin;
};

} // namespace gridlib
