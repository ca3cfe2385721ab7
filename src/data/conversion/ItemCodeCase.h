#pragma once

#include "data/conversion/ConversionProgress.h"
#include "data/conversion/OnceConversion.h"

#include <QHash>
#include <functional>

namespace data {

// The movements whose product code differs from their product's only in letter case
// (an NF-e item "a" of the product "A") take the product's own code, so that every
// reader that looks a product up by its exact code finds it.
class ItemCodeCase : public OnceConversion
{
public:
    explicit ItemCodeCase(int batchSize = 1000);

    QString name() const override;
    std::vector<files::DataFile *> files() const override;
    qint64 total() override;
    Progress step() override;
    void batchEnded(bool committed) override;
    qint64 processed() const override { return m_processed; }
    qint64 changed() const override;
    QString summary() const override;

    // One file of movements: its stock room and product code.
    struct ItemFile
    {
        files::DataFile *file = nullptr;
        std::function<quint32()> room;
        std::function<QString()> code;
        std::function<void(const QString &)> setCode;
        qint64 changed = 0;
    };

private:
    // Where a batch starts: the file and the last record looked at before it.
    struct Place
    {
        size_t file = 0;
        qint64 after = 0;
        bool started = false;
    };

    QString productCode(quint32 room, const QString &code);
    void seek(const Place &place);
    bool resume();        // from the last batch committed, by any run
    bool storeProgress(); // inside the batch's transaction

    int m_batchSize;
    std::vector<ItemFile> m_items;
    QHash<QString, QString> m_products; // "room|code" -> the product's code, or empty
    Place m_place;
    qint64 m_processed = 0;
    ConversionProgress m_progress;
    bool m_resumed = false;
};

} // namespace data
