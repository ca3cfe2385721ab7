#pragma once

#include <QString>
#include <QTemporaryFile>

namespace ui {

// Reserves a temporary bitmap file ("Bcr….bmp" in the system's temporary folder) for
// the life of the login splash or the backup reminder, and removes it with them.
class GradientBackgroundClass
{
public:
    GradientBackgroundClass();
    ~GradientBackgroundClass() = default;
    GradientBackgroundClass(const GradientBackgroundClass &) = delete;
    GradientBackgroundClass &operator=(const GradientBackgroundClass &) = delete;

    // Empty when the file could not be made.
    QString gradientFile() const { return m_fileName; }

private:
    QTemporaryFile m_file;
    QString m_fileName;
};

} // namespace ui
