#include "ui/GradientBackgroundClass.h"

#include <QDir>

namespace ui {

QString GradientBackgroundClass::gradientFile()
{
    if (m_file)
        return m_fileName;
    m_file = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("BcrXXXXXX.bmp")));
    m_file->setAutoRemove(true);
    if (m_file->open()) {
        m_fileName = m_file->fileName();
        m_file->close(); // stays on disk, empty, until the object goes
    }
    return m_fileName;
}

} // namespace ui
