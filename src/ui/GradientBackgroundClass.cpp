#include "ui/GradientBackgroundClass.h"

#include <QDir>

namespace ui {

GradientBackgroundClass::GradientBackgroundClass()
    : m_file(QDir(QDir::tempPath()).filePath(QStringLiteral("BcrXXXXXX.bmp")))
{
    m_file.setAutoRemove(true);
    if (m_file.open()) {
        m_fileName = m_file.fileName();
        m_file.close(); // stays on disk, empty, until the object goes
    }
}

} // namespace ui
