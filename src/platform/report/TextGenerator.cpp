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
    m_pages = 0;
    m_started = !outputFile().isEmpty();
    if (!m_started)
        return fail(QStringLiteral("Nenhum arquivo de saída foi escolhido."));
    return true;
}

bool TextGenerator::addPage(const Page &page)
{
    if (!m_started)
        return fail(QStringLiteral("A geração do texto não foi iniciada."));
    if (m_pages++ > 0)
        m_text += '\f';
    for (const QString &line : TextPage::lines(page))
        m_text += line.toUtf8() + "\n";
    return true;
}

bool TextGenerator::finish()
{
    if (!m_started)
        return fail(QStringLiteral("A geração do texto não foi iniciada."));
    m_started = false;
    QSaveFile file(outputFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(m_text) != m_text.size() || !file.commit())
        return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(outputFile(), file.errorString()));
    m_text.clear();
    noteWritten(outputFile());
    return true;
}

} // namespace report
