#pragma once

#include "platform/report/FontSpec.h"
#include "platform/report/StandardPageHeader.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <Qt>
#include <functional>
#include <memory>
#include <vector>

namespace files {
class DataFile;
class View;
} // namespace files

namespace shell::run {
class RowSource;
}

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
    QString field;                   // "FAB:NOMEFABRICANTE"; a memo by its name ("FAB:OBS")
    files::DataFile *file = nullptr; // whose record buffer; nullptr: the primary file
    QString picture; // "@s40", "@n06", "@D06B", "@P#####-###P"; empty: the text as it is
    QPointF at;
    double width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor colour = Qt::black;
    bool bold = false;
    double pointSize = 0;
    double boxHeight = 0; // above 0: wrapped inside width x boxHeight, cut at its foot
    QString family;       // empty: the band's
    bool underline = false;
};

// A line of the detail band.
struct ListingLine
{
    QPointF from;
    double length = 0;
};

// A group band printed before the detail of the first record and of every record
// whose group value (or that of a group around it) differs from the group being
// printed; headers are not repeated on a new page. An optional footer (an empty band)
// closes the group before the next one and at the end.
struct ListingGroup
{
    QString name; // "?GRUPODEPARTAMENTO"
    double height = 0;
    report::FontSpec font{QStringLiteral("Arial"), 8};
    std::vector<ListingLabel> labels;
    std::vector<ListingField> fields;
    std::function<qint64()> value; // the group of the record just read
    std::function<void()> onBreak; // reads what the band shows besides the record
    QString footer;                // "?GROUPFOOTER1"; empty: none
    double footerHeight = 0;
};

// A box of the detail band with a black border ("?CAIXA"); an invalid fill leaves it clear.
struct ListingBox
{
    QString name;
    QRectF rect;
    QColor fill;
    bool hidden = false; // shown by `beforeDetail` where a record asks for it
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
    bool readsProfile = true; // the company name read from USUARIO; false: NOMEUSUARIO as it is
    std::function<void()> starting;      // before the preview question (the run's date and time)
    std::function<QString()> buildIndex; // a run-time index: error text, empty when built
    report::FontSpec font{QStringLiteral("Arial"), 9};
    QRectF body{500, 1300, 8500, 9000};
    report::StandardPageHeader header; // listingHeader(title)
    QPointF headerAt{500, 250};
    double detailHeight = 0;
    std::vector<ListingLabel> labels;
    std::vector<ListingField> fields;
    std::vector<ListingLine> lines;
    std::vector<ListingBox> boxes;
    std::vector<ListingGroup> groups;               // nested, the outermost first
    std::function<void(report::Band &)> pageHeader; // what the page header adds (a legend)
    std::function<void(files::View &)> view;        // order, start and filter
    // The rows read by key in place of the view (large files: the indexes carry the run).
    std::function<std::unique_ptr<shell::run::RowSource>()> rows;
    // Before each detail prints, with the record's values filled in.
    std::function<void(report::Band &)> beforeDetail;
};

// The detail band of a listing, its values from the primary record buffer.
report::Band detailBand(const ListingDeclaration &listing);
// A group band of a listing, its values from the record buffers.
report::Band groupBand(const ListingDeclaration &listing, const ListingGroup &group);

} // namespace listings
