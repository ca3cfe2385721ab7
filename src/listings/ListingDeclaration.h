#pragma once

#include "platform/report/FontSpec.h"
#include "platform/report/StandardPageHeader.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

namespace files {
class DataFile;
class View;
} // namespace files

namespace report {
class Band;
}

namespace listings {

// A text of the detail band that never changes ("Endereço:").
struct ListingLabel
{
    QString name; // the band's control name; empty: one of its own
    QString text;
    QPointF at;
    double width = 0; // 0: anchored at x by the alignment
    Qt::Alignment alignment = Qt::AlignLeft;
    double pointSize = 0; // 0: the report's font
    bool bold = false;
    QColor colour = Qt::black;
};

// A value of the detail band: a field (or memo) of the primary record through a
// picture, on one line or wrapped in a box.
struct ListingField
{
    QString field;   // "FAB:NOMEFABRICANTE"; a memo by its name ("FAB:OBS")
    QString picture; // "@s40", "@n06", "@D06B", "@P#####-###P"; empty: the text as it is
    QPointF at;
    double width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor colour = Qt::black;
    bool bold = false;
    double pointSize = 0;
    double boxHeight = 0; // above 0: wrapped inside width x boxHeight, cut at its foot
};

// A line of the detail band.
struct ListingLine
{
    QPointF from;
    double length = 0;
};

// The page header of the master-data listings (title and positions as most of them
// have it; a listing changes what differs).
report::StandardPageHeader listingHeader(const QString &title);

// A master-data listing: the standard page header with its title, one detail band per
// record of the primary file in the view's order under its filter.
struct ListingDeclaration
{
    QString name;         // procedure, job and document name
    QString pdfFile;      // "ListagemFabricanteComple.PDF"
    QString documentName; // the PDF and HTML document name; empty: the name
    files::DataFile *primary = nullptr;
    std::vector<files::DataFile *> files; // opened in this order (the primary among them)
    bool countBytes = false;              // progress by bytes read instead of records
    report::FontSpec font{QStringLiteral("Arial"), 9};
    QRectF body{500, 1300, 8500, 9000};
    report::StandardPageHeader header; // listingHeader(title)
    QPointF headerAt{500, 250};
    double detailHeight = 0;
    std::vector<ListingLabel> labels;
    std::vector<ListingField> fields;
    std::vector<ListingLine> lines;
    std::function<void(files::View &)> view; // order, start and filter
    // Before each detail prints, with the record's values filled in.
    std::function<void(report::Band &)> beforeDetail;
};

// The detail band of a listing, its values from the primary record buffer.
report::Band detailBand(const ListingDeclaration &listing);

} // namespace listings
