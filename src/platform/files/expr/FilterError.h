#pragma once

#include <QString>
#include <stdexcept>

namespace files::expr {

// A filter that cannot be used: malformed or cut-off text, an unknown name or
// function, a wrong argument count. A view with such a filter does not open.
class FilterError : public std::runtime_error
{
public:
    // The runtime's error code for a bad filter, reported by the view's NEXT.
    static constexpr int code = 800;
    static QString codeText() { return QStringLiteral("Filtro inválido"); }

    FilterError(const QString &message, int offset)
        : std::runtime_error(message.toStdString()), m_message(message), m_offset(offset)
    {}

    const QString &message() const { return m_message; }
    int offset() const { return m_offset; } // character of the text where it went wrong

private:
    QString m_message;
    int m_offset;
};

} // namespace files::expr
