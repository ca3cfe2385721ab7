/*
 * Writes a report as HTML: one file per page, a shared style sheet, PNG images and a navigation
 * page that loads the pages into a frame. begin() must succeed first, as it makes the folders and
 * sets m_started; addPage() then numbers and writes each page, and finish() writes the navigation
 * page from the count in m_pages. On a page, lines, boxes and bars go into one SVG drawing in page
 * units, while texts, images and check marks become positioned elements in CSS lengths. Links
 * between the files are relative, so the output works as long as its files and folders stay
 * together.
 */
#include "platform/report/HtmlGenerator.h"

#include "platform/report/BarCode.h"
#include "platform/report/TextMeasure.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <vector>

namespace report {

namespace {

// QString::number() ignores the user's locale, so the decimal separator is a point, as CSS and SVG
// require, even where the system writes a comma.
QString number(double value)
{
    return QString::number(value, 'f', 3);
}

// HexRgb leaves out the alpha channel, so a half-transparent colour comes out solid.
QString colour(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

QString cssUnit(Unit unit)
{
    return unit == Unit::Millimetres ? QStringLiteral("mm") : QStringLiteral("in");
}

// Units other than millimetres are thousandths of an inch: 8500 becomes 8.5, which cssUnit()
// labels "in". SVG coordinates do not pass through here, as the viewBox scales them.
double cssValue(double value, Unit unit)
{
    return unit == Unit::Millimetres ? value : value / 1000.0;
}

// The browser tries the family the report names first, then the installed one used for measuring,
// then any sans-serif.
QString fontStyle(const FontSpec &font)
{
    QString css = QStringLiteral("font-family:'%1','%2',sans-serif;font-size:%3pt;")
                      .arg(font.family, installedFamily(font.family), number(font.pointSize));
    if (font.bold)
        css += QStringLiteral("font-weight:bold;");
    if (font.italic)
        css += QStringLiteral("font-style:italic;");
    if (font.underline)
        css += QStringLiteral("text-decoration:underline;");
    return css;
}

// Where a text stands: its box's left edge, right edge or centre by its alignment, the
// text drawn from there whole. A box width never hides part of a text: the browser's
// glyphs may be a little wider than the PDF's, and an overflow box would cut them.
QString anchorStyle(const TextItem &item, Unit unit)
{
    const QRectF &box = item.box;
    // Filled in two steps: each branch's arg() takes the lowest marker, %1, and the last line
    // fills %2 and %3. The "-100%" and "-50%" added in between stay as they are, since no digit
    // follows their percent sign.
    QString css = QStringLiteral("left:%1%3;top:%2%3;");
    if (item.alignment & Qt::AlignRight) {
        // The left edge is put at the anchor and the element then shifted back by its own width as
        // the browser renders it, so the right edge holds even if the browser's letters are wider
        // than measured. A negative box width counts as zero.
        css = css.arg(number(cssValue(box.left() + std::max(0.0, box.width()), unit)));
        css += QStringLiteral("transform:translateX(-100%);");
    } else if (item.alignment & Qt::AlignHCenter) {
        css = css.arg(number(cssValue(box.left() + std::max(0.0, box.width()) / 2, unit)));
        css += QStringLiteral("transform:translateX(-50%);");
    } else {
        css = css.arg(number(cssValue(box.left(), unit)));
    }
    return css.arg(number(cssValue(box.top(), unit)), cssUnit(unit));
}

// A text of the page: where its letters start and its row's height, in page units.
struct PlacedText
{
    // Points into the page's items, so it must not outlive the page or a change to its list.
    const TextItem *item;
    double left;
    double height;
};

// Lists the non-empty texts in item order. addPage() walks the same items and takes these entries
// one by one, so both must skip exactly the same texts.
std::vector<PlacedText> placedTexts(const Page &page)
{
    const Unit unit = page.setup.unit;
    std::vector<PlacedText> placed;
    for (const PageItem &item : page.items) {
        const auto *t = std::get_if<TextItem>(&item);
        if (!t || t->text.isEmpty())
            continue;
        // For left-aligned text the box's left edge is already where the letters start, so nothing
        // needs measuring.
        double left = t->box.left();
        if (t->alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double width = textWidth(t->text, t->font, unit);
            // Right alignment uses the full widths and centring half of each. With a box at 10, 40
            // wide, and a text 15 wide, right alignment anchors at 50 and starts at 35; centring
            // anchors at 30 and starts at 22.5.
            const double anchor = t->box.left() + std::max(0.0, t->box.width()) /
                                                      ((t->alignment & Qt::AlignRight) ? 1 : 2);
            left = anchor - width / ((t->alignment & Qt::AlignRight) ? 1 : 2);
        }
        // The point size in page units stands for the row height: 10 points are 10 / 72 * 25.4 =
        // 3.53 mm.
        placed.push_back({t, left, t->font.pointSize / 72 * unitsPerInch(unit)});
    }
    return placed;
}

// How much a text is narrowed to stand whole in its room: up to the next text of its row,
// or the page's edge, less a blank; 1 where it fits. A value or caption is never cut:
// one wider than the paper lets it be is drawn condensed instead. Widths are the PDF's.
double widthScale(const PlacedText &text, const std::vector<PlacedText> &page, double pageWidth,
                  Unit unit)
{
    const TextItem &item = *text.item;
    double room = pageWidth - text.left;
    for (const PlacedText &other : page) {
        // Two texts share a row when their heights overlap, even if their tops differ a little;
        // rows that merely touch do not count. Only texts starting further right limit the room,
        // so one starting at the same place is ignored.
        const bool sameRow = other.item->box.top() < item.box.top() + text.height &&
                             item.box.top() < other.item->box.top() + other.height;
        if (other.item != &item && sameRow && other.left > text.left)
            room = std::min(room, other.left - text.left);
    }
    // Measured only where it may not fit: no letter is wider than an em and a tenth, no
    // blank wider than six tenths of one.
    const double em = item.font.pointSize / 72 * unitsPerInch(unit);
    // With ten letters of 10 points, anything from 11.6 em, about 40.9 mm, is accepted without
    // measuring.
    if (item.text.size() * 1.1 * em + 0.6 * em <= room)
        return 1;
    const double width = textWidth(item.text, item.font, unit);
    // A width of zero or less leaves here, which also keeps it out of the division below.
    if (width <= 0 || width + 0.6 * em <= room)
        return 1;
    // The width of an "x" is kept free as the gap to the next text. With 25 of room, a gap of 2
    // and a text 30 wide, the scale is 23 / 30 = 0.767.
    room -= textWidth(QStringLiteral("x"), item.font, unit);
    return width <= room ? 1.0 : std::max(room, 0.0) / width;
}

// A file name inside a script's string.
QString scriptString(const QString &text)
{
    QString escaped;
    for (QChar c : text) {
        if (c == u'"' || c == u'\\' || c == u'<' || c == u'>' || c == u'&' || c == u'\'')
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return u'"' + escaped + u'"';
}

QString position(const QRectF &box, Unit unit)
{
    QString u = cssUnit(unit);
    return QStringLiteral("left:%1%3;top:%2%3;")
        .arg(number(cssValue(box.left(), unit)), number(cssValue(box.top(), unit)), u);
}

} // namespace

HtmlGenerator::HtmlGenerator(QObject *parent) : ReportGenerator(parent) {}

QString HtmlGenerator::fileFilter() const
{
    return QStringLiteral("HTML (*.htm *.html *.HTM);;Todos (*)");
}

// Only the last suffix is dropped: "vendas.2.htm" gives "vendas.2". The folders, the style sheet
// and the page files all build on this name, so the links agree with the files.
QString HtmlGenerator::baseName() const
{
    return QFileInfo(outputFile()).completeBaseName();
}

QString HtmlGenerator::filesFolder() const
{
    QFileInfo info(outputFile());
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_Files"));
}

QString HtmlGenerator::imagesFolder() const
{
    QFileInfo info(outputFile());
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_Images"));
}

QString HtmlGenerator::pageFileName(int pageNumber) const
{
    // Padded to four digits so that the files sort in page order: page 7 of "vendas.htm" is
    // "vendas_0007.htm".
    return QStringLiteral("%1_%2.htm").arg(baseName()).arg(pageNumber, 4, 10, QLatin1Char('0'));
}

bool HtmlGenerator::writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier file of that name as it was. The path is noted only after that.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(path, file.errorString()));
    noteWritten(path);
    return true;
}

bool HtmlGenerator::begin(int)
{
    // Everything from an earlier run is dropped first, so the same object can export again: pages
    // restart at 1 and image names at imagem001.png. The page count passed in is not used;
    // addPage() counts for itself.
    clearRun();
    m_images.clear();
    m_pages = 0;
    m_started = false;
    if (outputFile().isEmpty())
        return fail(QStringLiteral("Nenhum arquivo de saída foi escolhido."));
    if (!QDir().mkpath(filesFolder()) || !QDir().mkpath(imagesFolder()))
        return fail(QStringLiteral("Não foi possível criar as pastas \"%1\" e \"%2\".")
                        .arg(filesFolder(), imagesFolder()));
    // Set only once both folders exist, since addPage() and finish() refuse to work without it.
    m_started = true;
    const QByteArray css =
        "body { margin: 0; background: #808080; }\n"
        // Nothing is hidden at the page's edge: a browser's letters a little wider than
        // the measure's still show whole.
        ".pagina { position: relative; background: #ffffff; margin: 8px auto; }\n"
        ".pagina svg { position: absolute; left: 0; top: 0; }\n"
        ".t { position: absolute; white-space: pre; line-height: 1.15; }\n"
        ".m { position: absolute; white-space: pre-wrap; line-height: 1.15; }\n"
        ".i { position: absolute; }\n"
        ".navegacao { background: #e0e0e0; padding: 4px; font-family: sans-serif; }\n"
        ".navegacao a { margin-right: 12px; }\n"
        "iframe { width: 100%; height: 90vh; border: 0; }\n";
    return writeFile(QDir(filesFolder()).filePath(baseName() + QStringLiteral(".css")), css);
}

QString HtmlGenerator::imageFor(const ImageItem &item)
{
    // An image in memory is known by its own key, never by a file's name.
    const bool inMemory = !item.image.isNull();
    // The leading bar sets a cache key, which is only a number, apart from a file name made of the
    // same digits. Copies of a QImage share the key until one is changed, so a logo repeated on
    // each page is saved once.
    const QString key = inMemory ? QStringLiteral("|%1").arg(item.image.cacheKey()) : item.fileName;
    auto it = m_images.find(key);
    if (it != m_images.end())
        return *it;
    QString relative;
    const QImage image = inMemory ? item.image : QImage(item.fileName);
    if (!image.isNull()) {
        // The number comes from the size of the cache, which also counts images that failed, so
        // numbers may have gaps: if the first image cannot be read, the second is still
        // imagem002.png.
        QString name =
            QStringLiteral("imagem%1.png").arg(m_images.size() + 1, 3, 10, QLatin1Char('0'));
        QString path = QDir(imagesFolder()).filePath(name);
        if (image.save(path, "PNG")) {
            noteWritten(path);
            // Starts with "../" because the page files stand in filesFolder(), beside the images
            // folder.
            relative = QStringLiteral("../%1/%2").arg(QFileInfo(imagesFolder()).fileName(), name);
        }
    }
    // A failure is kept too, as an empty path, so an unreadable image is not loaded again for each
    // page that uses it.
    m_images.insert(key, relative);
    return relative;
}

bool HtmlGenerator::addPage(const Page &page)
{
    if (!m_started)
        return fail(QStringLiteral("A geração do HTML não foi iniciada."));
    const int pageNumber = ++m_pages;
    const Unit unit = page.setup.unit;
    const QString u = cssUnit(unit);
    const QSizeF size = page.setup.sizeInUnits();

    // The viewBox spans the page in its own units while width and height give its real size, so
    // lines, boxes and bars below use their coordinates unconverted.
    QString svg =
        QStringLiteral("<svg width=\"%1%3\" height=\"%2%3\" viewBox=\"0 0 %4 %5\">\n")
            .arg(number(cssValue(size.width(), unit)), number(cssValue(size.height(), unit)), u,
                 number(size.width()), number(size.height()));
    // One CSS pixel in page units, about 0.265 in millimetres. Items with a width of zero or less
    // get it, as SVG does not paint a stroke of width 0.
    const double hairline = unitsPerInch(unit) / 96.0;
    QString html;
    const std::vector<PlacedText> texts = placedTexts(page);
    size_t nextText = 0;
    for (const PageItem &item : page.items) {
        if (auto t = std::get_if<TextItem>(&item)) {
            if (t->text.isEmpty())
                continue;
            // Must come after the test for empty text, which placedTexts() leaves out; otherwise
            // the index would run ahead of the items.
            const PlacedText &placed = texts[nextText++];
            const bool fromLeft = !(t->alignment & (Qt::AlignRight | Qt::AlignHCenter));
            // Only left-aligned texts are condensed. The others already carry a translateX() from
            // anchorStyle(), and a second transform later in the same style would replace it and
            // lose the alignment.
            const double scale = fromLeft ? widthScale(placed, texts, size.width(), unit) : 1.0;
            const QString condensed =
                scale < 1 ? QStringLiteral("transform:scaleX(%1);transform-origin:0 0;")
                                .arg(QString::number(scale, 'f', 4))
                          : QString();
            // One arg() call fills all five markers in a single pass, so a "%1" within the
            // report's own text is left alone.
            html += QStringLiteral("<div class=\"t\" style=\"%1%2%3color:%4;\">%5</div>\n")
                        .arg(anchorStyle(*t, unit), condensed, fontStyle(t->font),
                             colour(t->colour), t->text.toHtmlEscaped());
        } else if (auto m = std::get_if<TextBoxItem>(&item)) {
            // Every line of a memo shows, also those its box cuts on paper.
            html +=
                QStringLiteral("<div class=\"m\" style=\"%1width:%2%4;min-height:%3%4;%5color:%6;"
                               "\">%7</div>\n")
                    .arg(position(m->box, unit), number(cssValue(m->box.width(), unit)),
                         number(cssValue(m->box.height(), unit)), u, fontStyle(m->font),
                         colour(m->colour), m->text.toHtmlEscaped());
        } else if (auto l = std::get_if<LineItem>(&item)) {
            svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                                  "stroke-width=\"%6\"/>\n")
                       .arg(number(l->line.x1()), number(l->line.y1()), number(l->line.x2()),
                            number(l->line.y2()), colour(l->colour),
                            number(l->width > 0 ? l->width : hairline));
        } else if (auto b = std::get_if<BoxItem>(&item); b && b->ellipse) {
            // SVG wants the centre and half axes: a box 40 by 20 gives rx 20 and ry 10. An invalid
            // fill or border colour means that part is not painted. Boxes that are not ellipses
            // fall through to the next branch.
            svg += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\" "
                                  "stroke=\"%6\" stroke-width=\"%7\"/>\n")
                       .arg(number(b->box.center().x()), number(b->box.center().y()),
                            number(b->box.width() / 2), number(b->box.height() / 2),
                            b->fill.isValid() ? colour(b->fill) : QStringLiteral("none"),
                            b->border.isValid() ? colour(b->border) : QStringLiteral("none"),
                            number(b->borderWidth > 0 ? b->borderWidth : hairline));
        } else if (auto b = std::get_if<BoxItem>(&item)) {
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" "
                                  "stroke=\"%6\" stroke-width=\"%7\"/>\n")
                       .arg(number(b->box.x()), number(b->box.y()), number(b->box.width()),
                            number(b->box.height()),
                            b->fill.isValid() ? colour(b->fill) : QStringLiteral("none"),
                            b->border.isValid() ? colour(b->border) : QStringLiteral("none"),
                            number(b->borderWidth > 0 ? b->borderWidth : hairline));
        } else if (auto image = std::get_if<ImageItem>(&item)) {
            QString source = image->fileName.trimmed().isEmpty() && image->image.isNull()
                                 ? QString()
                                 : imageFor(*image);
            // No image given, or one that could not be loaded or saved: the page goes on without
            // it instead of failing.
            if (source.isEmpty())
                continue;
            html += QStringLiteral("<img class=\"i\" src=\"%1\" alt=\"\" style=\"%2width:%3%5;"
                                   "height:%4%5;\">\n")
                        .arg(source.toHtmlEscaped(), position(image->box, unit),
                             number(cssValue(image->box.width(), unit)),
                             number(cssValue(image->box.height(), unit)), u);
        } else if (auto bars = std::get_if<BarCodeItem>(&item)) {
            BarPattern pattern = barPattern(bars->symbology, bars->data);
            if (pattern.isEmpty())
                continue;
            // The box is divided evenly among the modules, so the bars fill its width; the empty
            // pattern has already left, so the divisor is not zero.
            double module = bars->box.width() / pattern.modules.size();
            // With text, the bars take 78 per cent of the height and the text starts right below:
            // in a box 20 high, the bars take 15.6.
            double height = bars->box.height() * (bars->showText ? 0.78 : 1.0);
            // One rectangle per bar, however many modules wide.
            for (int i = 0; i < pattern.modules.size();) {
                // For "1101", the first turn finds end = 2 and draws a bar two modules wide, the
                // second meets the light module and draws nothing, and the third draws the last
                // bar.
                int end = i;
                while (end < pattern.modules.size() && pattern.modules[end] == u'1')
                    ++end;
                if (end > i)
                    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>\n")
                               .arg(number(bars->box.x() + i * module), number(bars->box.y()),
                                    number((end - i) * module), number(height));
                // A light module leaves end equal to i, so i + 1 is what keeps the loop moving.
                i = std::max(end, i + 1);
            }
            // The text goes in unescaped: the encoders let through only digits, capitals, blanks
            // and "-.$/+%", none of which HTML treats as markup.
            if (bars->showText)
                html += QStringLiteral("<div class=\"t\" style=\"%1width:%2%3;text-align:center;"
                                       "font-family:monospace;font-size:8pt;\">%4</div>\n")
                            .arg(position(bars->box.translated(0, height), unit),
                                 number(cssValue(bars->box.width(), unit)), u, pattern.text);
        } else if (auto check = std::get_if<CheckItem>(&item)) {
            QString mark = check->radio ? (check->checked ? u"(*)"_qs : u"(_)"_qs)
                                        : (check->checked ? u"[X]"_qs : u"[_]"_qs);
            html += QStringLiteral("<div class=\"t\" style=\"%1%2color:%3;\">%4 %5</div>\n")
                        .arg(position(check->box, unit), fontStyle(check->font),
                             colour(check->colour), mark, check->label.toHtmlEscaped());
        }
    }
    svg += QStringLiteral("</svg>\n");

    QString document =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1 - Página %2</title>\n"
                       "<link rel=\"stylesheet\" href=\"%3.css\">\n</head>\n<body>\n"
                       "<div class=\"pagina\" style=\"width:%4%6;height:%5%6;\">\n")
            .arg(m_documentName.toHtmlEscaped())
            .arg(pageNumber)
            .arg(baseName().toHtmlEscaped(), number(cssValue(size.width(), unit)),
                 number(cssValue(size.height(), unit)), u);
    // The drawing goes before the elements, and positioned elements at the same level paint in
    // document order, so texts and images lie over lines and boxes whatever order the items had.
    document += svg + html + QStringLiteral("</div>\n</body>\n</html>\n");
    return writeFile(QDir(filesFolder()).filePath(pageFileName(pageNumber)), document.toUtf8());
}

bool HtmlGenerator::finish()
{
    if (!m_started)
        return fail(QStringLiteral("A geração do HTML não foi iniciada."));
    // Cleared before writing, so further pages are refused until begin() runs again, even if the
    // navigation page cannot be written.
    m_started = false;
    const QString folder = QFileInfo(filesFolder()).fileName();
    QString options;
    for (int i = 1; i <= m_pages; ++i)
        options += QStringLiteral("<option value=\"%1\">Página_%1</option>\n").arg(i);
    QString pages;
    // Paths start with the folder's name because the navigation page stands beside that folder,
    // not in it. The array counts from 0 and the pages from 1, hence paginas[n - 1] in the script.
    for (int i = 1; i <= m_pages; ++i)
        pages += scriptString(folder + u'/' + pageFileName(i)) +
                 (i < m_pages ? QStringLiteral(",") : QString());
    // mostra() ignores numbers outside the pages, so "Anterior" on the first page and "Próxima" on
    // the last do nothing; it also keeps the selection list in step with the page shown. Without
    // pages the frame's source stays empty.
    QString document =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%1</title>\n<link rel=\"stylesheet\" href=\"%2/%3.css\">\n</head>\n<body>\n"
            "<div class=\"navegacao\">\n"
            "<a href=\"#\" onclick=\"mostra(1);return false;\">Primeira</a>\n"
            "<a href=\"#\" onclick=\"mostra(atual-1);return false;\">Anterior</a>\n"
            "<a href=\"#\" onclick=\"mostra(atual+1);return false;\">Próxima</a>\n"
            "<a href=\"#\" onclick=\"mostra(paginas.length);return false;\">Última</a>\n"
            "<label for=\"selecao\">Selec. Pág.</label>\n<select id=\"selecao\">\n%4</select>\n"
            "<button onclick=\"mostra(parseInt(document.getElementById('selecao').value))\">"
            "Carrega Página</button>\n</div>\n"
            "<iframe id=\"pagina\" src=\"%5\"></iframe>\n"
            "<script>\nvar paginas = [%6];\nvar atual = 1;\n"
            "function mostra(n) {\n  if (n < 1 || n > paginas.length) return;\n  atual = n;\n"
            "  document.getElementById('pagina').src = paginas[n - 1];\n"
            "  document.getElementById('selecao').value = n;\n}\n</script>\n"
            "</body>\n</html>\n")
            .arg(m_documentName.toHtmlEscaped(), folder.toHtmlEscaped(), baseName().toHtmlEscaped(),
                 options,
                 m_pages > 0 ? QStringLiteral("%1/%2").arg(folder, pageFileName(1)).toHtmlEscaped()
                             : QString(),
                 pages);
    return writeFile(outputFile(), document.toUtf8());
}

} // namespace report
