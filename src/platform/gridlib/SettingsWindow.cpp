#include "platform/gridlib/SettingsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gridlib {

namespace {

// Paper codes as the printer settings know them; 99 keeps the printer's own.
const std::pair<int, const char *> gridPapers[] = {
    {99, "Papel da impressora"}, {9, "A4"}, {1, "Carta"}, {5, "Ofício"}};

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
    m_copies->setValue(qBound(1, settings.copies, 99));
    form->addRow(QStringLiteral("Cópias:"), m_copies);

    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("?PaperSize"));
    for (const auto &[code, name] : gridPapers) {
        m_paper->addItem(QString::fromUtf8(name), code);
        if (code == settings.paperSize)
            m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    form->addRow(QStringLiteral("Papel:"), m_paper);

    auto check = [form](const char *name, const char *text, bool on) {
        auto *box = new QCheckBox(QString::fromUtf8(text));
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        form->addRow(QString(), box);
        return box;
    };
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
    form->addRow(QStringLiteral("Abaixo do mínimo:"), m_belowMin);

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
        m_accepted = true;
        close();
    });
    on(cancel, &QPushButton::clicked, [this] { close(); });
}

void SettingsWindow::take()
{
    m_settings.copies = m_copies->value();
    m_settings.paperSize = m_paper->currentData().toInt();
    m_settings.orientation = m_landscape->isChecked() ? 2 : 1;
    m_settings.preview = m_preview->isChecked();
    m_settings.shrinkWidth = m_shrinkWidth->isChecked();
    m_settings.shrinkHeight = m_shrinkHeight->isChecked();
    m_settings.minCount = m_minCount->value();
    m_settings.belowMinText = m_belowMin->text();
}

} // namespace gridlib
