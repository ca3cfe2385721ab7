#pragma once

#include "platform/gridlib/GridSettings.h"
#include "platform/win/Window.h"

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace gridlib {

// The grid settings dialog: copies, paper, the order of rows and columns, orientation,
// preview, fitting, the smallest count shown and the grid's texts. OK takes the values into the
// settings.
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
    QComboBox *m_rowOrder, *m_columnOrder;
    QCheckBox *m_landscape, *m_preview, *m_shrinkWidth, *m_shrinkHeight;
    QSpinBox *m_minCount;
    QLineEdit *m_belowMin;
    std::vector<std::pair<int, QLineEdit *>> m_captions; // by format slot
};

} // namespace gridlib
