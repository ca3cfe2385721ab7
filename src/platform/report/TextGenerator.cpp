/*
 * Collects pages and writes them as one text file when the run ends. The order is begin, addPage
 * for each page, then finish; without a successful begin the other two fail.
 */
#include "platform/report/TextGenerator.h"

#include "platform/report/TextPage.h"

#include <QSaveFile>

namespace report {

TextGenerator::TextGenerator(QObject *parent) : ReportGenerator(parent) {}

QString TextGenerator::fileFilter() const
{
    return QStringLiteral("Texto (*.txt *.TXT);;Todos (*)");
}

bool TextGenerator::begin(int)
{
    clearRun();
    m_text.clear();
    m_document = std::make_unique<TextDocument>();
    // An empty output name leaves the run unstarted, so later calls fail too.
    m_started = !outputFile().isEmpty();
    if (!m_started)
        return fail(QStringLiteral("Nenhum arquivo de saída foi escolhido."));
    return true;
}

bool TextGenerator::addPage(const Page &page)
{
    if (!m_started)
        return fail(QStringLiteral("A geração do texto não foi iniciada."));
    // Laid out at the end, with every page: their columns line up.
    m_document->add(page);
    return true;
}

bool TextGenerator::finish()
{
    if (!m_started)
        return fail(QStringLiteral("A geração do texto não foi iniciada."));
    // Cleared before writing, so even after a failed write a new begin is needed.
    m_started = false;
    bool first = true;
    for (const QStringList &lines : m_document->pages()) {
        if (!first)
            m_text += '\f';
        first = false;
        for (const QString &line : lines)
            m_text += line.toUtf8() + "\n";
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(outputFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(m_text) != m_text.size() || !file.commit())
        return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(outputFile(), file.errorString()));
    m_text.clear();
    noteWritten(outputFile());
    return true;
}

} // namespace report
