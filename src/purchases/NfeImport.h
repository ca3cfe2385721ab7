#pragma once

#include "purchases/NfeInvoice.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace files {
class DataFile;
}

namespace purchases {

struct NfeImportResult
{
    enum Outcome
    {
        Imported,
        StockRoomMissing, // the stock room is not registered
        Refused,          // the file or an invoice breaks a rule; nothing written
        WriteFailed,      // a write failed; everything rolled back
        Busy,             // another station holds a file or rebuilds the room; nothing written
    };
    Outcome outcome = Imported;
    QString message; // empty when imported
    int invoices = 0;
    int items = 0;
    // Items imported dated before their product's opening in the room: they stand in their
    // day and leave the stock that opening counted (one line each).
    QStringList notes;

    bool imported() const { return outcome == Imported; }
};

// The line above the list of items imported before an opening (one file or the batch).
QString beforeOpeningHeading();

// Imports the NF-e of one XML file as purchases of a stock room: the issuer is found
// by its CNPJ/CPF or added, each item's product found by stock room and code or
// added, the purchase and its items added, stock raised and cost price set. The whole
// file is one transaction: a refusal or a failed write leaves every file as it was.
// It shows nothing: the caller shows the message, after the transaction has ended.
class NfeImport
{
public:
    enum class Stage
    {
        Reading,
        Items
    };
    using Progress = std::function<void(Stage)>;

    // The files the import needs open in the current context.
    static std::vector<files::DataFile *> dataFiles();

    static NfeImportResult importFile(const QString &path, int stockRoom,
                                      const Progress &progress = {});
    static NfeImportResult importInvoices(const QString &file,
                                          const std::vector<NfeInvoice> &invoices, int stockRoom,
                                          const Progress &progress = {});
};

} // namespace purchases
