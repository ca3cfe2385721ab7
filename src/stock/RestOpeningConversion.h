#pragma once

#include "data/conversion/ConversionProgress.h"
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
    RestOpeningConversion();
    static QString conversionName();
    QString name() const override { return conversionName(); }
    std::vector<files::DataFile *> files() const override;
    qint64 total() override;
    Progress step() override;
    void batchEnded(bool committed) override;
    qint64 processed() const override;
    qint64 changed() const override;
    QStringList buildsOn() const override;
    QString summary() const override;

private:
    // false with the error current.
    bool explain(quint32 room, const QString &code);
    // What the last commit stored; false with the error kept.
    bool resume();

    data::ConversionProgress m_progress; // its place: the last product's record position
    qint64 m_after = 0;
    bool m_resumed = false;
};

// Adds it to the program's one-time conversions.
void registerRestOpeningConversion();

} // namespace stock
