/*
 * Declares the browse over the label definitions and makes it and the six label reports callable
 * by name. labelDefinitions() builds one declaration on its first call and hands out that same
 * object afterwards; BrowseDynaLbls() runs it. The browse has a tab in name order and two tabs
 * held to one label type each, and it calls back into typeText() for the type column and
 * labelButtons() when it opens. registerLabelProcedures() has to run before anything asks for
 * these procedures by name.
 */
#include "labels/BrowseDynaLbls.h"
#include "labels/LabelSelections.h"

#include "labels/PrintDynaLabels.h"
#include "labels/UpdateDynaLbls.h"
#include "shell/browse/StandardBrowse.h"

#include "data/files/DynaLbls.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowsePanel.h"

#include <QPushButton>

namespace labels {

using data::DynaLbls;
using files::expr::Value;

namespace {

int dynaField(const char *name)
{
    return DynaLbls.fieldIndex(QString::fromLatin1(name));
}

// A tab that shows one label type: its rows follow LABELTYPENAMEKEY and are held to records whose
// DYN:LabelType equals `type`.
win::BrowseTab typeTab(const char *text, const char *helpName, int type, win::ThumbKind thumb)
{
    win::BrowseTab tab;
    tab.text = QString::fromUtf8(text);
    tab.helpName = QString::fromLatin1(helpName);
    tab.key = DynaLbls.layout().keyIndex(QStringLiteral("LABELTYPENAMEKEY"));
    tab.rangeField = QStringLiteral("DYN:LabelType");
    // Captured by value, as the browse calls this long after `type` has gone out of scope.
    tab.rangeValue = [type] { return Value::number(rt::Decimal(qint64(type))); };
    tab.locator = win::LocatorKind::Step;
    tab.thumb = thumb;
    return tab;
}

// Widths in pixels, twice the designed dialog units.
win::BrowseColumn labelColumn(const char *header, const char *group, int field, const char *picture,
                              int width, Qt::Alignment alignment = Qt::AlignLeft)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.group = QString::fromUtf8(group);
    c.field = field;
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// "Matricial" is held in six characters, so a dot-matrix row shows "Matric".
QString typeText()
{
    // A type other than 1 or 2 gives an empty cell. Such a record can turn up on the name tab
    // only, since the other tabs are ranged on 1 and 2.
    switch (DynaLbls.rec().LABELTYPE.value()) {
    case 1:
        return QStringLiteral("Matricial").left(6);
    case 2:
        return QStringLiteral("Laser");
    default:
        return QString();
    }
}

// The buttons' own captions and tips; Change is the default button.
void labelButtons(win::BrowsePanel &panel)
{
    struct LabelButton
    {
        const char *name, *caption, *tip;
    };
    static const LabelButton buttons[] = {
        {"?Insert", "F2 Inclui", "Inclui Informações"},
        {"?Change", "F4 Altera", "Altera Informações"},
        {"?Delete", "F6 Exclui", "Exclui Informações"},
        {"?Select", "&Este", "Seleciona o Item Iluminado"},
        {"?Close", "&Saída", "Fecha Esta Tela"},
        {"?Help", "&Ajuda", "Ajuda desta Tela"},
    };
    // A button the panel lacks is skipped. setDefault() also runs with false on the other buttons
    // listed, which takes the default mark off any of them that had it.
    for (const LabelButton &b : buttons)
        if (auto *button = panel.findChild<QPushButton *>(QString::fromLatin1(b.name))) {
            button->setText(QString::fromUtf8(b.caption));
            button->setToolTip(QString::fromUtf8(b.tip));
            button->setDefault(QLatin1String(b.name) == u"?Change");
        }
}

} // namespace

const win::BrowseDeclaration &labelDefinitions()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("BrowseDynaLbls");
        d.title = QStringLiteral("Definições de Etiquetas Disponíveis...");
        d.file = &DynaLbls;
        d.accessName = QStringLiteral("BrowseDynaLbls");
        // Four named rights and 28 more bars make 31 bars, or 32 places. The right numbers below
        // are the bits of those places: Inclui is the second, 2, Altera the third, 4, Exclui the
        // fourth, 8.
        d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
        d.insertRight = 2;
        d.changeRight = 4;
        d.deleteRight = 8;
        d.iniNumber = 11;
        d.rows = 12;
        d.form = UpdateDynaLbls;
        d.onOpen = labelButtons;
        d.menuItems = {win::BrowseMenuItem::Select}; // "F5 Este", greyed but in select mode

        win::BrowseTab byName;
        byName.text = QStringLiteral("&1-Nome da Etiqueta");
        byName.key = DynaLbls.layout().keyIndex(QStringLiteral("LABELNAMEKEY"));
        byName.locator = win::LocatorKind::Incremental;
        byName.thumb = win::ThumbKind::Text;
        byName.textStepFlags = 1;
        // The 1 and 2 here must stay the codes typeText() tests, or a tab's caption and its rows'
        // type column would disagree.
        d.tabs = {byName, typeTab("&2-Matricial", "?Tab2", 1, win::ThumbKind::Numeric),
                  typeTab("&3-Laser", "?Tab3", 2, win::ThumbKind::Keyless)};

        // This column has no field number: its text comes from typeText(), which reads the record
        // buffer, so the buffer must hold the row being drawn.
        win::BrowseColumn type;
        type.header = QStringLiteral("Tipo");
        type.computed = typeText;
        type.width = 50;
        type.alignment = Qt::AlignCenter;
        const char *number = "@n-7.3";
        const auto right = Qt::AlignRight;
        d.columns = {
            labelColumn("Nome da Etiqueta", "", dynaField("LabelName"), "@s33", 180),
            type,
            labelColumn("Nome do Papel", "", dynaField("PaperName"), "@s20", 138),
            labelColumn("Largura", "Papel", dynaField("PaperWidth"), number, 60, right),
            labelColumn("Altura", "Papel", dynaField("PaperHeight"), number, 104, right),
            labelColumn("Largura", "Etiqueta", dynaField("LabelWidth"), number, 56, right),
            labelColumn("Altura", "Etiqueta", dynaField("LabelHeight"), number, 104, right),
            labelColumn("Topo", "Margem", dynaField("TopMargin"), number, 58, right),
            labelColumn("Esquerda", "Margem", dynaField("LeftMargin"), number, 96, right)};
        // Every other column, from the first, on yellow.
        for (size_t i = 0; i < d.columns.size(); i += 2)
            d.columns[i].colours = [] {
                win::CellColours c;
                c.background = QColor(Qt::yellow);
                return c;
            };
        return d;
    }();
    return d;
}

QCoro::Task<> BrowseDynaLbls()
{
    co_await shell::runBrowse(labelDefinitions());
}

void registerLabelProcedures()
{
    win::NamedProcedures::add(QStringLiteral("BrowseDynaLbls"), BrowseDynaLbls);
    // The place in the array gives the number, so the order matters: reports[0] is registered as
    // PrintDynaLabels_1.
    const win::Procedure reports[] = {PrintDynaLabels_1, PrintDynaLabels_2, PrintDynaLabels_3,
                                      PrintDynaLabels_4, PrintDynaLabels_5, PrintDynaLabels_6};
    for (int n = 1; n <= 6; ++n)
        win::NamedProcedures::add(QStringLiteral("PrintDynaLabels_%1").arg(n), reports[n - 1]);
    registerLabelSelections();
}

} // namespace labels
