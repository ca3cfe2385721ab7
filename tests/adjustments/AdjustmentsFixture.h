#pragma once

#include "CurrentFolder.h"
#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "platform/rt/Context.h"
#include "platform/rt/Decimal.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace rt {
inline void PrintTo(const Decimal &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}
} // namespace rt

// A product as the tests set it up and read it back.
struct AdjustedProduct
{
    quint32 room = 1;
    QString code;
    rt::Decimal stock, packageSize, critical, cost;
};

// A data folder with stock rooms 1 and 2, products, adjustments and posting dates; a
// user with every right on the adjustment windows; stand-ins for the stock-room and
// product lookups (they choose `chosenRoom` / `chosenProduct`, or cancel when 0 / empty);
// messages answered by caption through the recorder.
class AdjustmentsFixture : public SecurityFixture
{
protected:
    static inline const QString formName = QStringLiteral("CadastraAcertoBalanco");

    void SetUp() override;
    void TearDown() override;

    static rt::Decimal d(const char *text);
    static void addProduct(const AdjustedProduct &product);
    // A stored adjustment (the product's stock already holds it).
    static void addAdjustment(quint32 sequence, quint32 room, const QString &code, int32_t day,
                              const char *type, const char *quantity);
    static void addPostingDate(int32_t day);
    // The product as stored now ("<none>" code when missing).
    static AdjustedProduct product(quint32 room, const QString &code);
    // Every adjustment as "sequence/room/code/type/quantity/total/cost", by sequence.
    static QStringList adjustments();

    // The form on a context of its own; requests other than 1 on the adjustment of
    // this sequence, read watched.
    rt::Context &callForm(int request, quint32 sequence = 0);
    win::FormPanel *form(int wait = WindowHarness::timeout);
    // The form called by callForm has ended and handed back its answer (see
    // WindowHarness::formEnded).
    bool formEnded() { return harness.ended(formName, &formAnswer); }
    // The form's buffer of PRODUTO: the stock as the form computed it.
    rt::Decimal formStock();
    // Types into an entry as a user does and leaves it with Tab.
    void retype(const QString &control, const QString &text);
    void pressOk();
    // The text of the last message, or empty.
    QString lastMessage() const;

    WindowHarness harness;
    WarningRecorder recorder;
    rt::Context *formContext = nullptr;
    int formAnswer = WindowHarness::unanswered;
    quint32 chosenRoom = 0;
    QString chosenProduct;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
