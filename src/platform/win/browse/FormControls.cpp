#include "platform/win/browse/FormControls.h"

#include "platform/win/browse/HelpKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace win::formcontrols {

namespace {

// The group's options are numbered from 1 in the order of the field's list, unless the
// field gives each its value.
class RadioGroup : public QWidget
{
public:
    RadioGroup(const FormField &f, QWidget *parent, std::function<void()> edited)
        : QWidget(parent), m_group(new QButtonGroup(this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < f.dropList.size(); ++i) {
            auto *radio = new QRadioButton(f.dropList.at(i), this);
            radio->setObjectName(f.name + QStringLiteral(":Radio") + QString::number(i + 1));
            radio->setToolTip(f.tip);
            m_group->addButton(radio, i < int(f.values.size()) ? f.values[size_t(i)] : i + 1);
            layout->addWidget(radio);
        }
        layout->addStretch(1);
        connect(m_group, &QButtonGroup::idClicked, this, [edited](int) { edited(); });
        if (!m_group->buttons().isEmpty())
            setFocusProxy(m_group->buttons().first());
    }
    QString text() const
    {
        const int id = m_group->checkedId();
        return id >= 0 ? QString::number(id) : QString(); // -1: none checked
    }
    void display(const QString &text)
    {
        bool ok = false;
        const int id = text.trimmed().toInt(&ok);
        QAbstractButton *button = ok ? m_group->button(id) : nullptr;
        if (button) {
            button->setChecked(true);
            return;
        }
        // A value without a button shows none checked.
        m_group->setExclusive(false);
        for (QAbstractButton *b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(true);
    }

private:
    QButtonGroup *m_group;
};

// A memo: the form's value is the text with CR LF line breaks, as stored.
class TextBlock : public QPlainTextEdit
{
public:
    explicit TextBlock(QWidget *parent) : QPlainTextEdit(parent)
    {
        setTabChangesFocus(true);
        setFixedHeight(fontMetrics().lineSpacing() * 4 + 10); // a few lines: memos are short
    }
    QString text() const
    {
        QString t = toPlainText();
        t.replace(u'\n', QStringLiteral("\r\n"));
        return t;
    }
    void display(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (toPlainText() != text)
            setPlainText(text);
    }
};

// A spin box whose typed text is the form's to check: every key goes in (a width of 20
// in a box up to 16, a margin of 3 in one up to 2.5), and a text that does not read as a
// value in its range stays as typed when the box is left, so that the form refuses it
// (a beep, the value shown again) instead of the box cutting or dropping it unseen.
class FormSpinBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString &text, int &pos) const override
    {
        const QValidator::State own = QDoubleSpinBox::validate(text, pos);
        return own == QValidator::Invalid ? QValidator::Intermediate : own;
    }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        if (reads()) {
            QDoubleSpinBox::focusOutEvent(event);
            return;
        }
        static_cast<QObject *>(lineEdit())->event(event); // QObject::event is public
        QWidget::focusOutEvent(event);
        emit editingFinished();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!enter || reads()) {
            QDoubleSpinBox::keyPressEvent(event);
            return;
        }
        event->ignore(); // the window decides what Enter does besides
        emit editingFinished();
    }

private:
    bool reads() const
    {
        QString text = lineEdit()->displayText();
        int pos = 0;
        return QDoubleSpinBox::validate(text, pos) == QValidator::Acceptable;
    }
};

} // namespace

QWidget *create(const FormField &f, int decimals, QWidget *parent, std::function<void()> edited,
                std::function<void()> picked)
{
    switch (f.kind) {
    case ControlKind::Radio: {
        auto *group = new RadioGroup(f, parent, std::move(edited));
        HelpKey::setKind(group, QStringLiteral("OPTION"));
        return group;
    }
    case ControlKind::PickList: {
        auto *box = new QComboBox(parent);
        HelpKey::setKind(box, QStringLiteral("COMBO"));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(f.dropList);
        keepListColours(box);
        QObject::connect(box, &QComboBox::activated, box, [picked](int) { picked(); });
        return box;
    }
    case ControlKind::Spin: {
        auto *spin = new FormSpinBox(parent);
        HelpKey::setKind(spin, QStringLiteral("SPIN"));
        spin->setLocale(QLocale::c()); // the pictures read a point, without grouping
        spin->setDecimals(decimals);
        if (f.range)
            spin->setRange(f.range->first.toDouble(), f.range->second.toDouble());
        spin->setSingleStep(f.step);
        spin->setKeyboardTracking(false);
        // Without keyboard tracking a value arrives on a step or when typing is done.
        QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [edited](double) { edited(); });
        return spin;
    }
    case ControlKind::Text: {
        auto *block = new TextBlock(parent);
        HelpKey::setKind(block, QStringLiteral("TEXT"));
        setReadOnly(block, f.readOnly);
        return block;
    }
    default:
        return nullptr;
    }
}

bool text(const QWidget *control, QString &out)
{
    if (auto *group = dynamic_cast<const RadioGroup *>(control))
        out = group->text();
    else if (auto *spin = qobject_cast<const QDoubleSpinBox *>(control))
        out = spin->cleanText();
    else if (auto *block = dynamic_cast<const TextBlock *>(control))
        out = block->text();
    else
        return false;
    return true;
}

bool display(QWidget *control, const QString &text)
{
    if (auto *group = dynamic_cast<RadioGroup *>(control)) {
        group->display(text);
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control)) {
        const QSignalBlocker block(spin);
        spin->setValue(QLocale::c().toDouble(text.trimmed()));
    } else if (auto *block = dynamic_cast<TextBlock *>(control)) {
        block->display(text);
    } else if (auto *box = qobject_cast<QComboBox *>(control); box && box->isEditable()) {
        box->setEditText(text);
    } else {
        return false;
    }
    return true;
}

void setReadOnly(QWidget *control, bool readOnly)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setReadOnly(readOnly);
    else if (auto *block = qobject_cast<QPlainTextEdit *>(control))
        block->setReadOnly(readOnly);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        spin->setReadOnly(readOnly);
    else
        return;
    control->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

bool isReadOnly(const QWidget *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->isReadOnly();
    if (auto *block = qobject_cast<const QPlainTextEdit *>(control))
        return block->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->isReadOnly();
    return false;
}

bool typedInto(const QWidget *control)
{
    return qobject_cast<const QPlainTextEdit *>(control) ||
           qobject_cast<const QAbstractSpinBox *>(control) ||
           (qobject_cast<const QComboBox *>(control) &&
            static_cast<const QComboBox *>(control)->isEditable());
}

void keepListColours(QComboBox *box)
{
    QAbstractItemView *list = box->view();
    QPalette colours = list->palette();
    const QPalette own = QApplication::palette(list);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto role :
             {QPalette::Base, QPalette::AlternateBase, QPalette::Text, QPalette::Window,
              QPalette::WindowText, QPalette::Highlight, QPalette::HighlightedText})
            colours.setColor(group, role, own.color(group, role));
    list->setPalette(colours);
}

} // namespace win::formcontrols
