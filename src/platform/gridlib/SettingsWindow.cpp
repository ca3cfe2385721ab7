/*
 * Builds a form from a GridSettings object and, on OK, writes the form's values back into that
 * same object. The constructor fills the widgets from the settings and take() reads them back, so
 * until OK is clicked the settings stay as they were. Papers, orders and captions come from
 * tables: the paper box carries its code as item data, the order boxes rely on their item index
 * matching the table, and the caption edits are kept with their slot. The window holds only a
 * reference, so the settings must outlive it.
 */
#include "platform/gridlib/SettingsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

namespace gridlib {

namespace {

// Paper codes as the printer settings know them; 99 keeps the printer's own.
const std::pair<int, const char *> gridPapers[] = {
    {99, "Papel da impressora"}, {9, "A4"}, {1, "Carta"}, {5, "Ofício"}};

// The grid's texts the user may change, by format slot.
struct GridCaptionEntry
{
    int slot;
    const char *name, *label;
};
// One line edit is built per entry, in this order. The slot alone ties an edit to the settings, so
// entries can be moved, but a slot listed twice would be written twice on OK, the later edit
// winning.
const GridCaptionEntry gridCaptionEntries[] = {
    {9, "?Title", "Título:"},
    {5, "?Corner", "Canto superior esquerdo:"},
    {4, "?RowTotalTitle", "Título da coluna de totais:"},
    {8, "?TotalsLabel", "Rótulo da linha de totais:"},
    {12, "?NumberCaption", "Texto após os números:"},
    {14, "?EmptyCell", "Célula vazia:"},
    {15, "?BelowMinCell", "Célula abaixo do mínimo:"},
};
// Longest caption in characters. QLineEdit cuts a longer text already in it when the limit is set,
// so OK then stores the shortened text.
const int gridCaptionSize = 80;

// The orders the rows and the columns may be printed in.
struct GridOrderEntry
{
    SortOrder order;
    const char *text;
};
// orderBox() adds these in array order and chosenOrder() uses the box index as an array index, so
// both must go on using the same table. The four entries cover every combination of the two flags:
// {true, false} is by total, ascending.
const GridOrderEntry gridOrders[] = {
    {{false, false}, "Pelo título, crescente"},
    {{false, true}, "Pelo título, decrescente"},
    {{true, false}, "Pelo total, menor primeiro"},
    {{true, true}, "Pelo total, maior primeiro"},
};

QComboBox *orderBox(const char *name, SortOrder current)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    for (const GridOrderEntry &entry : gridOrders) {
        box->addItem(QString::fromUtf8(entry.text));
        if (entry.order == current)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// Turns the box's index back into an order: index 3 gives {true, true}. An index outside the
// table, such as -1 for a box with no selection, gives the default order, by title ascending.
SortOrder chosenOrder(const QComboBox *box)
{
    const int i = box->currentIndex();
    return i >= 0 && i < int(std::size(gridOrders)) ? gridOrders[i].order : SortOrder{};
}

} // namespace

SettingsWindow::SettingsWindow(GridSettings &settings) : m_settings(settings)
{
    setObjectName(QStringLiteral("Ask_RptSettings"));
    setWindowTitle(QStringLiteral("Configuração da Grade"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_copies = new QSpinBox;
    m_copies->setObjectName(QStringLiteral("?Copies"));
    m_copies->setRange(1, 99);
    // A stored 0 shows as 1 and a stored 150 as 99.
    m_copies->setValue(qBound(1, settings.copies, 99));
    form->addRow(QStringLiteral("Cópias:"), m_copies);

    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("?PaperSize"));
    for (const auto &[code, name] : gridPapers) {
        m_paper->addItem(QString::fromUtf8(name), code);
        // A code that is not in the table leaves the first entry, 99, selected, since a combo box
        // selects its first item when filled.
        if (code == settings.paperSize)
            m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    form->addRow(QStringLiteral("Papel:"), m_paper);

    m_rowOrder = orderBox("?RowOrder", settings.rowOrder());
    form->addRow(QStringLiteral("Ordem das linhas:"), m_rowOrder);
    m_columnOrder = orderBox("?ColumnOrder", settings.columnOrder());
    form->addRow(QStringLiteral("Ordem das colunas:"), m_columnOrder);

    auto check = [form](const char *name, const char *text, bool on) {
        auto *box = new QCheckBox(QString::fromUtf8(text));
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        form->addRow(QString(), box);
        return box;
    };
    // Only 2 counts as landscape. take() writes 2 or 1 back, so with the box unchecked any other
    // stored value becomes 1 on OK.
    m_landscape = check("?Landscape", "Paisagem", settings.orientation == 2);
    m_preview = check("?Preview", "Visualizar antes de imprimir", settings.preview);
    m_shrinkWidth = check("?ShrinkWidth", "Ajustar à largura da página", settings.shrinkWidth);
    m_shrinkHeight = check("?ShrinkHeight", "Ajustar à altura da página", settings.shrinkHeight);

    m_minCount = new QSpinBox;
    m_minCount->setObjectName(QStringLiteral("?MinCount"));
    m_minCount->setRange(0, 9999);
    m_minCount->setValue(settings.minCount);
    form->addRow(QStringLiteral("Contagem mínima:"), m_minCount);
    m_belowMin = new QLineEdit(settings.belowMinText);
    m_belowMin->setObjectName(QStringLiteral("?BelowMinText"));
    m_belowMin->setMaxLength(20);
    form->addRow(QStringLiteral("Total abaixo do mínimo:"), m_belowMin);

    auto *texts = new QGroupBox(QStringLiteral("Textos da grade"));
    auto *textForm = new QFormLayout(texts);
    for (const GridCaptionEntry &entry : gridCaptionEntries) {
        auto *edit = new QLineEdit(settings.caption(entry.slot));
        edit->setObjectName(QString::fromLatin1(entry.name));
        edit->setMaxLength(gridCaptionSize);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
        edit->setCursorPosition(0); // a long title shows its beginning
        textForm->addRow(QString::fromUtf8(entry.label), edit);
        m_captions.emplace_back(entry.slot, edit);
    }
    layout->addWidget(texts);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("?OkButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancela"));
    cancel->setObjectName(QStringLiteral("?CancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    on(ok, &QPushButton::clicked, [this] {
        take();
        // Set before close() so that anything the closing sets off already sees the accepted
        // state.
        m_accepted = true;
        close();
    });
    on(cancel, &QPushButton::clicked, [this] { close(); });
}

void SettingsWindow::take()
{
    m_settings.copies = m_copies->value();
    m_settings.paperSize = m_paper->currentData().toInt();
    m_settings.setRowOrder(chosenOrder(m_rowOrder));
    m_settings.setColumnOrder(chosenOrder(m_columnOrder));
    m_settings.orientation = m_landscape->isChecked() ? 2 : 1;
    m_settings.preview = m_preview->isChecked();
    m_settings.shrinkWidth = m_shrinkWidth->isChecked();
    m_settings.shrinkHeight = m_shrinkHeight->isChecked();
    m_settings.minCount = m_minCount->value();
    m_settings.belowMinText = m_belowMin->text();
    for (const auto &[slot, edit] : m_captions)
        m_settings.caption(slot) = edit->text();
}

} // namespace gridlib
