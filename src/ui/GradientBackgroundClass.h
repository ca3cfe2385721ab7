#pragma once

#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace ui {

// A temporary bitmap file ("Bcr….bmp" in the system's temporary folder) for the life of
// the login splash or the backup reminder, removed with them. Made only when asked for: a
// program that ends without unwinding its windows (a halt) must leave no empty file behind.
class GradientBackgroundClass
{
public:
    GradientBackgroundClass() = default;
    ~GradientBackgroundClass() = default;
    GradientBackgroundClass(const GradientBackgroundClass &) = delete;
    GradientBackgroundClass &operator=(const GradientBackgroundClass &) = delete;

    // Empty when the file could not be made.
    QString gradientFile();

private:
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_fileName;
};

} // namespace ui
