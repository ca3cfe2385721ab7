#pragma once

#include <QString>
#include <QStringList>

namespace seclib {

// A rights template: "Access" then up to 31 right names, each after a "|"; field i
// names bit i of the rights word, and an empty field is a bit without a use.
class RightsTemplate
{
public:
    static constexpr int bits = 32;

    explicit RightsTemplate(const QString &text);

    const QString &text() const { return m_text; }
    QString name(int bit) const; // empty for an unnamed or missing bit
    QList<int> namedBits() const;
    // The named bits as a word (what "every right" means for this access name).
    int32_t namedMask() const;

private:
    QString m_text;
    QStringList m_names;
};

} // namespace seclib
