#pragma once

#include "../data/WarningRecorder.h"
#include "TempFolderTest.h"

#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "platform/rt/Decimal.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << qPrintable(text) << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << "{\n  " << qPrintable(list.join(QStringLiteral(",\n  "))) << "\n}";
}
namespace rt {
inline void PrintTo(const Decimal &value, std::ostream *out)
{
    *out << qPrintable(value.toString());
}
} // namespace rt

// A fault a test arms on one file: its next insert or update fails with this error.
// Posting days of the tests, as day numbers.
inline constexpr int32_t day3 = 80003;
inline constexpr int32_t day5 = 80005;
inline constexpr int32_t day7 = 80007;
inline constexpr int32_t day9 = 80009;

struct Fault
{
    enum Operation
    {
        None,
        Insert,
        Update,
    };
    files::DataFile *file = nullptr;
    Operation operation = None;
    int code = 5;
    QString text = QStringLiteral("Acesso negado");
};

// The fault the fixture's triggers apply (one at a time).
Fault &armedFault();

// A temporary data folder with the files the postings touch, the triggers installed
// (PRODUTO audited), and a context of its own for the test, which plays the form.
// Records are named "fil/code" (products) and "fil/code/day" (positions).
class StockFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static const std::vector<files::DataFile *> &stockFiles(); // Audit included
    // Where the data files go: the test's folder unless a fixture keeps them elsewhere.
    virtual QString dataFolder() const { return folder(); }
    static rt::Decimal d(const char *text);

    // Stored on a context of their own, as another window would.
    void addProduct(quint32 fil, const QString &code, quint32 size, const char *stock,
                    const char *average, const char *cost = "0");
    void addPosition(quint32 fil, const QString &code, int32_t day, const char *saldo,
                     const char *average, const char *cost = "0");
    // An opening of the day and the day's position it gives.
    void addOpening(quint32 fil, const QString &code, int32_t day, const char *quantity,
                    const char *average);
    void addPostingDate(int32_t day);

    // The form's side: the file held open by this context for the test.
    void hold(files::DataFile &file);
    // The product read watched into this context's buffer.
    void readProduct(quint32 fil, const QString &code);
    // Another station changes the product's name and stock.
    void changeProductElsewhere(quint32 fil, const QString &code, const char *stock);

    // Read back on a context of their own.
    struct PositionRow
    {
        rt::Decimal saldo, average, cost;
    };
    std::optional<PositionRow> position(quint32 fil, const QString &code, int32_t day);
    QStringList positions(); // "fil/code/day saldo average cost", in key order
    QStringList openings();  // "fil/code/day quantity average", in record order
    // The payables and receivables the documents' delete cascades reach.
    void createCascadeFiles();
    QList<int32_t> postingDates();
    struct ProductRow
    {
        rt::Decimal stock, average, cost;
        QString name;
    };
    ProductRow product(quint32 fil, const QString &code);
    int auditEntries();
    // Every record of `file` in record order, as `row` formats the buffer.
    QStringList dump(files::DataFile &file, const std::function<QString()> &row);
    // Every record of every file (Audit included) as its position and image.
    QStringList snapshot();
    std::map<QString, int> useCounts();

    rt::Context context;
    std::unique_ptr<rt::ContextScope> scope;
    WarningRecorder recorder;

private:
    template <class F> void elsewhere(F work);
    std::vector<files::DataFile *> m_held;
    rt::Context m_other;
};
