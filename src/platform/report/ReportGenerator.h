#pragma once

#include "platform/report/Page.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace report {

// An output generator: turns recorded pages into a file. The caller asks its
// properties (a save dialog), then feeds it the pages: begin, addPage for each
// page in order, finish. Dialogs never block: askProperties answers through
// propertiesAnswered, so a procedure can await the signal.
class ReportGenerator : public QObject
{
    Q_OBJECT
public:
    explicit ReportGenerator(QObject *parent = nullptr);
    ~ReportGenerator() override;

    // The name shown to the user ("PDF", "HTML", "TEXTO").
    virtual QString displayName() const = 0;
    virtual QIcon icon() const;
    // Save dialog filter ("PDF (*.pdf)") and the suffix added to a bare name.
    virtual QString fileFilter() const = 0;
    virtual QString defaultSuffix() const = 0;

    // The name proposed in the save dialog ("ListagemEstoqueProdu.PDF").
    void setDefaultFileName(const QString &fileName) { m_defaultFileName = fileName; }
    const QString &defaultFileName() const { return m_defaultFileName; }
    void setOutputFile(const QString &fileName) { m_outputFile = fileName; }
    const QString &outputFile() const { return m_outputFile; }

    // Shows the save dialog. Its answer comes as propertiesAnswered(true) with the
    // output file set, or propertiesAnswered(false) when cancelled (nothing written).
    void askProperties(QWidget *parent = nullptr);

    // The files written by the last run, in the order written.
    const QStringList &writtenFiles() const { return m_written; }
    // Why the last run failed, in words for the user.
    const QString &errorText() const { return m_error; }

    // Writing. Each returns false on failure, with errorText() set; a failed run
    // leaves any earlier file of that name as it was.
    virtual bool begin(int pageCount) = 0;
    virtual bool addPage(const Page &page) = 0;
    virtual bool finish() = 0;

signals:
    void propertiesAnswered(bool ready);

protected:
    void clearRun();
    bool fail(const QString &text);
    void noteWritten(const QString &fileName) { m_written << fileName; }

private:
    QString m_defaultFileName;
    QString m_outputFile;
    QStringList m_written;
    QString m_error;
};

// The title of the generators' save dialog.
QString saveDialogTitle();

} // namespace report
