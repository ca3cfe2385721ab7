#pragma once

#include "CurrentFolder.h"
#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "platform/report/Page.h"
#include "platform/win/Procedure.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A data folder with the master files the listings read, a user with every right on
// their selection windows, the printer replaced by a recorder of page texts, and the
// selection ranges as at program start.
class ListingsFixture : public SecurityFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void addDepartment(quint32 code, const QString &name);
    struct Consumer
    {
        quint16 department;
        quint16 code;
        const char *name;
        const char *job = "";
        const char *phones = "";
    };
    static void addConsumer(const Consumer &consumer);
    struct Maker
    {
        quint32 code;
        const char *name;
        const char *phones = "";
        const char *contact = "";
        const char *date = ""; // the day number's digits
        const char *remarks = "";
    };
    static void addManufacturer(const Maker &maker);
    static void writeCompany(const QString &name);
    static void addRoom(quint16 code, const char *name);
    static void addGroup(quint32 code, const char *name);
    static void addSupplier(quint32 code, const char *name, const char *phones = "(11) 5555-0000");
    static void addRepresentative(quint32 code, const char *name, const char *remarks = "");
    struct Product
    {
        quint32 room;
        const char *code;
        const char *name;
        quint32 supplier = 1;
        quint32 group = 1;
        const char *stock = "10";
        const char *critical = "5";
        const char *status = "ATIVO";
        const char *picture = "";
        const char *cost = "12.5";
    };
    static void addProduct(const Product &product);

    // Runs a listing (or a selection window's OK path) printed without the preview;
    // true once it answered.
    bool print(win::Procedure listing);
    // Opens a selection window on a context of its own; the window or nullptr.
    QWidget *openSelection(win::Procedure window, const QString &procedure);
    // A selection window opened and active; nullptr when it did not open.
    QWidget *open(win::Procedure window, const char *procedure);
    // Types into an entry (its text selected first) and leaves it with Tab.
    void type(const char *entry, const QString &text);
    QString entryText(const char *entry);
    // OK pressed and the window's answer given.
    bool pressOk();
    // Every printed page's text lines, pages apart by a line "<page>".
    QStringList printedText() const { return m_printed; }
    int printedPages() const { return m_pages; }
    // The text output of the pages printed last, as the text generator writes it.
    const QString &textOutput() const { return m_textOutput; }
    const std::optional<report::Page> &firstPage() const { return m_firstPage; }
    // The lines of a page text kept with the tests; a test that differs writes the
    // actual text beside it as <name>.actual.txt.
    static QStringList expected(const QString &name);
    static void keepActual(const QString &name, const QStringList &lines);

    WindowHarness harness;
    WarningRecorder recorder;
    int answer = -1;

private:
    std::unique_ptr<CurrentFolder> m_current;
    QStringList m_printed;
    QString m_textOutput;
    int m_pages = 0;
    std::optional<report::Page> m_firstPage;
};

// Compares printed text with a kept page text.
#define EXPECT_PAGE_TEXT(name)                                                                     \
    do {                                                                                           \
        const QStringList listingActual = printedText();                                           \
        const QStringList listingWanted = expected(QStringLiteral(name));                          \
        if (listingActual != listingWanted)                                                        \
            keepActual(QStringLiteral(name), listingActual);                                       \
        EXPECT_EQ(listingActual.join(u'\n'), listingWanted.join(u'\n'));                           \
    } while (false)
