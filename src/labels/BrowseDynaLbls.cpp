#include "labels/BrowseDynaLbls.h"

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

win::BrowseTab typeTab(const char *text, int type, win::ThumbKind thumb)
{
    win::BrowseTab tab;
    tab.text = QString::fromUtf8(text);
    tab.key = DynaLbls.layout().keyIndex(QStringLiteral("LABELTYPENAMEKEY"));
    tab.rangeField = QStringLiteral("DYN:LabelType");
    tab.rangeValue = [type] { return Value::number(rt::Decimal(qint64(type))); };
    tab.locator = win::LocatorKind::Step;
    tab.thumb = thumb;
    return tab;
}

win::BrowseColumn labelColumn(const char *header, int field, const char *picture, int width,
                              Qt::Alignment alignment = Qt::AlignLeft)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = field;
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// "Matricial" is held in six characters, so a dot-matrix row shows "Matric".
QString typeText()
{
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
        d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
        d.insertRight = 2;
        d.changeRight = 4;
        d.deleteRight = 8;
        d.iniNumber = 11;
        d.rows = 12;
        d.form = UpdateDynaLbls;
        d.onOpen = labelButtons;

        win::BrowseTab byName;
        byName.text = QStringLiteral("&1-Nome da Etiqueta");
        byName.key = DynaLbls.layout().keyIndex(QStringLiteral("LABELNAMEKEY"));
        byName.locator = win::LocatorKind::Incremental;
        byName.thumb = win::ThumbKind::Text;
        byName.textStepFlags = 1;
        d.tabs = {byName, typeTab("&2-Matricial", 1, win::ThumbKind::Numeric),
                  typeTab("&3-Laser", 2, win::ThumbKind::Keyless)};

        win::BrowseColumn type;
        type.header = QStringLiteral("Tipo");
        type.computed = typeText;
        type.width = 56;
        type.alignment = Qt::AlignCenter;
        const char *number = "@n-7.3";
        const auto right = Qt::AlignRight;
        const int groupedWidth = 118; // the group's name rides in the header
        d.columns = {
            labelColumn("Nome da Etiqueta", dynaField("LabelName"), "@s33", 180),
            type,
            labelColumn("Nome do Papel", dynaField("PaperName"), "@s20", 140),
            labelColumn("Papel Largura", dynaField("PaperWidth"), number, groupedWidth, right),
            labelColumn("Papel Altura", dynaField("PaperHeight"), number, groupedWidth, right),
            labelColumn("Etiqueta Largura", dynaField("LabelWidth"), number, groupedWidth, right),
            labelColumn("Etiqueta Altura", dynaField("LabelHeight"), number, groupedWidth, right),
            labelColumn("Margem Topo", dynaField("TopMargin"), number, groupedWidth, right),
            labelColumn("Margem Esquerda", dynaField("LeftMargin"), number, groupedWidth, right)};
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
}

} // namespace labels
