#pragma once

#include "platform/report/ReportGenerator.h"
#include "platform/report/TextPage.h"

#include <memory>

namespace report {

// Writes every page to one UTF-8 text file, margins 0 and no page length: the
// pages follow each other, a form feed before each page after the first.
class TextGenerator : public ReportGenerator
{
    Q_OBJECT
public:
    explicit TextGenerator(QObject *parent = nullptr);

    QString displayName() const override { return QStringLiteral("TEXTO"); }
    QString fileFilter() const override;
    QString defaultSuffix() const override { return QStringLiteral("txt"); }

    bool begin(int pageCount) override;
    bool addPage(const Page &page) override;
    bool finish() override;

private:
    QByteArray m_text;
    std::unique_ptr<TextDocument> m_document;
    bool m_started = false;
};

} // namespace report
