#pragma once

#include "platform/report/ReportGenerator.h"

#include <QHash>

namespace report {

// Writes a navigation page (the output file) with "Primeira", "Anterior", "Próxima",
// "Última", "Selec. Pág." with the pages as "Página_n" and "Carrega Página"; one
// file per page and the style sheet in the folder "<name>_Files"; the images in
// "<name>_Images".
class HtmlGenerator : public ReportGenerator
{
    Q_OBJECT
public:
    explicit HtmlGenerator(QObject *parent = nullptr);

    QString displayName() const override { return QStringLiteral("HTML"); }
    QString fileFilter() const override;
    QString defaultSuffix() const override { return QStringLiteral("htm"); }

    // The document name shown as the navigation page's title.
    void setDocumentName(const QString &name) { m_documentName = name; }

    bool begin(int pageCount) override;
    bool addPage(const Page &page) override;
    bool finish() override;

    QString filesFolder() const;
    QString imagesFolder() const;
    QString pageFileName(int pageNumber) const; // relative to filesFolder()

private:
    bool writeFile(const QString &path, const QByteArray &bytes);
    QString imageFor(const ImageItem &item); // path relative to a page file, or empty
    QString baseName() const;

    QString m_documentName = QStringLiteral("Gerador de Relatórios Trevolandime");
    QHash<QString, QString> m_images;
    int m_pages = 0;
    bool m_started = false;
};

} // namespace report
