#pragma once

#include "TempFolderTest.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "documents/MovementForm.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << "{" << list.join(QStringLiteral(", ")).toStdString() << "}";
}

#include "CurrentFolder.h"
struct DocumentPostings;
// The scripted postings of the test forms.
DocumentPostings &documentPostings();

// What the test forms' postings answered and saw: results are taken in turn (0 once
// they run out), each call is logged with what it read.
struct DocumentPostings
{
    std::deque<int> results;
    QStringList calls;
    int next();
};

// A data folder with the stock-room, purchase, exit and posting-date files, the
// program's browse services, a harness and the messages answered by caption. The
// test forms: a document over COMPRAS with its items over MOVENTRA, an item form over
// MOVENTRA, a delivery-like form over VENDAS; their postings are scripted.
class DocumentsFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void addRoom(quint32 code, const QString &name);
    static void addPurchase(quint32 room, quint32 number, const QString &cancelled = {});
    static void addItem(quint32 room, quint32 number, const QString &product,
                        const char *value = "0");
    static void addPostingDate(int32_t day);

    // The test forms' declarations.
    static const documents::MovementFormDeclaration &documentForm();
    static const documents::MovementFormDeclaration &itemForm();
    static const documents::MovementFormDeclaration &deliveryForm();

    // Starts a form on a context of its own with the purchase (room 1, invoice
    // `number`) in the buffers; the answer goes to `answer`.
    rt::Context &startForm(const documents::MovementFormDeclaration &declaration, int request,
                           quint32 number, int *answer);
    // The movement form shown last (on the context given, or any).
    documents::MovementForm *movementForm(rt::Context *context = nullptr,
                                          int wait = WindowHarness::timeout);
    win::FormPanel *formPanel(rt::Context *context = nullptr, int wait = WindowHarness::timeout);
    // The form the test started on this context has ended (see WindowHarness::ended).
    bool closed(rt::Context &context);
    bool press(rt::Context &context, const QString &button);
    bool key(rt::Context &context, int key);

    static int32_t dayOf(int d, int m, int y);

    WindowHarness harness;
    WarningRecorder recorder;

private:
    std::unique_ptr<CurrentFolder> m_current;
    std::shared_ptr<bool> m_testRunning = std::make_shared<bool>(true);
};
