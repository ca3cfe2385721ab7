#pragma once

#include "CurrentFolder.h"
#include "TempFolderTest.h"
#include "WarningRecorder.h"

#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{' << qPrintable(list.join(QStringLiteral(", "))) << '}';
}

// A temporary data folder with the parents and children of the relation table, and a
// context of its own; messages and halts recorded.
//
// Every record is named by a row "LABEL:a/b/c" of its identifying fields:
//   exits      VENDAS:fil/dept/number/series/consumer, their items MOVVENDA:doc/P1 and
//              doc/P2, receivable RECEBER:doc, receipts CONTREC:doc/100 and doc/200
//              (doc = fil/dept/number/series)
//   purchases  COMPRAS:fil/supplier/number/series, items MOVENTRA:doc/P1 and doc/P2,
//              payable PAGAMEN:doc, payments CONTPAG:doc/100 and doc/200
//   consumers  HISTORIC:dept/code, deliveries EPI:dept/code/date
//   PRODUTO:fil/code, CLIENTES:code, FILIAIS:code, FORNECE:code
class CascadeFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The files of the relation table, parents and children.
    static const std::vector<files::DataFile *> &relatedFiles();

    // Stores the standard world:
    //   stock rooms 1, 2; departments 10, 20; suppliers 100, 200
    //   consumers 10/1, 10/2, 20/1; deliveries 10/1/1000, 10/1/2000, 10/2/1000, 20/1/1000
    //   exits 1/10/1/A/1, 1/10/2/A/2, 1/10/3/A/0, 2/20/1/A/1, 1/10/1/B/1
    //   purchases 1/100/1/A, 2/100/1/A, 1/200/2/A; products 1/A, 1/B, 2/A
    void storeWorld();

    void addExit(int fil, quint32 dept, quint32 number, const char *series, quint32 consumer,
                 bool withReceivable = true);
    void addPurchase(int fil, quint32 supplier, quint32 number, const char *series);
    void addConsumer(int dept, int code);
    void addDelivery(int dept, int code, int date);
    void addProduct(quint32 fil, const char *code);
    void addDepartment(quint32 code);
    void addStockRoom(int code);
    void addSupplier(quint32 code);

    // Every record of the related files as rows, sorted (read on another context).
    QStringList rows();
    static QStringList rowsOf(const QStringList &all, const QString &label);

    // Reads the record of `file` whose row is `row` ("1/10/1/A/1") into its buffer,
    // watched, as a form does; takes the file for the test.
    void readForForm(files::DataFile &file, const QString &row);
    void readRow(files::DataFile &file, const QString &row); // the same, on an open file

    // The parent taken for the test, as a form holds it.
    void take(files::DataFile &file);

    rt::Context context;
    rt::ContextScope scope{context};
    WarningRecorder recorder;

private:
    void addRecord(files::DataFile &file);
    std::unique_ptr<CurrentFolder> m_current;
    rt::Context m_reader;
    std::vector<files::DataFile *> m_taken;
    int m_sequence = 0;
};
