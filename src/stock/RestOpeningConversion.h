#pragma once

#include "data/conversion/OnceConversion.h"

#include <QStringList>

namespace stock {

// Once for a folder whose products hold stock that no opening or position explains (never
// moved since the stock was typed, or moved by postings that started from the product's
// average): each gets the opening of that rest before every movement, valued at what its
// first position started from (with none, at its own average), and its days are carried
// from it. Products already explained are left alone, so a second run changes nothing.
class RestOpeningConversion : public data::OnceConversion
{
public:
    QString name() const override;
    std::vector<files::DataFile *> files() const override;
    qint64 total() override;
    Progress step() override;
    void batchEnded(bool committed) override;
    qint64 processed() const override { return m_looked + m_pendingLooked; }
    qint64 changed() const override { return m_opened.size() + m_pendingOpened.size(); }
    QString summary() const override;

private:
    // false with the error current.
    bool explain(quint32 room, const QString &code);

    qint64 m_after = 0; // the last product's record position committed
    qint64 m_pendingAfter = 0;
    qint64 m_looked = 0;
    qint64 m_pendingLooked = 0;
    QStringList m_opened; // "room/code"
    QStringList m_pendingOpened;
};

// Adds it to the program's one-time conversions.
void registerRestOpeningConversion();

} // namespace stock
