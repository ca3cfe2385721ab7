/*
 * Lets the user edit the QBE object's current criterion: one value, two bounds for a range, or a
 * check box. The constructor picks the mode, builds the widgets and fills the entries through
 * shown(), which formats stored text for display. OK runs accept(), which converts the typed text
 * back with stored(), tests a range with limitAbove() and writes the criterion before closing. A
 * refused entry returns early, leaving the criterion unwritten and confirmed() false.
 */
#include "qbe/ValueWindow.h"

#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"
#include "qbe/QBEClass.h"
#include "qbe/QbeUnits.h"

#include "platform/win/EntryRefusal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qbe {

namespace {

bool valueIsNumeric(int kind)
{
    return kind == NumberKind || kind == PictureKind || kind == DateKind || kind == Number2Kind;
}

// Text that is not wholly a number, the empty string included, gives nullopt, so a caller can tell
// it from a real 0.
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

// The space between the value entry and the limit entry, in dialog units.
constexpr int valueEntryGap = 18;

} // namespace

ValueWindow::ValueWindow(QBEClass &qbe) : m_qbe(qbe)
{
    setObjectName(QStringLiteral("QbeValue"));
    const QbeField &f = m_qbe.field();
    const QbeCriterion &c = m_qbe.criterion();
    m_range = c.type == InsideRange || c.type == OutsideRange;
    // A range wins over the check box: a check field with a range criterion still gets two typed
    // bounds.
    m_checkField = !m_range && f.type == CheckKind;
    setWindowTitle(m_range ? QStringLiteral("Entre limites do intervalo")
                           : QStringLiteral("Entre valor de procura"));
    m_valuePrompt = new QLabel(
        m_range ? QStringLiteral("&Limite inferior:") : QStringLiteral("&Valor Procura:"), this);
    m_valuePrompt->setObjectName(QStringLiteral("?ValuePrompt"));
    m_limitPrompt = new QLabel(QStringLiteral("Limite &superior:"), this);
    m_limitPrompt->setObjectName(QStringLiteral("?LimitPrompt"));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("?Value"));
    m_limit = new QLineEdit(this);
    m_limit->setObjectName(QStringLiteral("?Limit"));
    m_valuePrompt->setBuddy(m_value);
    m_limitPrompt->setBuddy(m_limit);
    m_check = new QCheckBox(f.prompt, this);
    m_check->setObjectName(QStringLiteral("?Check"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("?OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancela"), this);
    m_cancel->setObjectName(QStringLiteral("?Cancel"));
    on(m_ok, &QPushButton::clicked, [this]() { accept(); });
    on(m_cancel, &QPushButton::clicked, [this]() { close(); });

    const rt::Picture picture = rt::Picture::parse(f.picture);
    if (picture.isValid() && picture.kind() == rt::Picture::Kind::String && picture.width() > 0) {
        m_value->setMaxLength(picture.width());
        m_limit->setMaxLength(picture.width());
    }
    if (m_checkField) {
        // The picture holds the true and false values; without one they are 1 and 0.
        m_trueValue = f.picture.isEmpty() ? QStringLiteral("1") : f.picture.section(u'|', 0, 0);
        // A picture of "S|N" gives "S" as the true value and "N" as the false one. With no end
        // index this call takes the rest after the first bar, so a picture without a bar leaves
        // the false value empty.
        m_falseValue = f.picture.isEmpty() ? QStringLiteral("0") : f.picture.section(u'|', 1);
        m_check->setChecked(c.value == m_trueValue);
    }
    QString value = c.value, limit = c.limit;
    if (m_range) {
        // A limit below the value is raised to it before anything is typed.
        const auto v = numberOf(value), l = numberOf(limit);
        // Numbers are compared as numbers, since as text "10" sorts before "9" and the bounds 9
        // and 10 would be taken as reversed. Text order applies if either bound is not a number.
        if (v && l ? *l < *v : limit < value)
            limit = value;
        // Tested after the raising: a value of "5" with an empty limit becomes 5 and 5, which
        // counts as numeric.
        m_numbers = numberOf(value) && numberOf(limit);
    }
    m_value->setText(shown(value));
    m_limit->setText(shown(limit));
    layOut();
    (m_checkField ? static_cast<QWidget *>(m_check) : m_value)->setFocus();
}

// Strict, so equal bounds fail. In numeric mode an entry that does not parse counts as 0: -5 with
// an emptied limit passes, because -5 is below 0.
bool ValueWindow::limitAbove(const QString &value, const QString &limit) const
{
    if (m_numbers) {
        const auto v = numberOf(value), l = numberOf(limit);
        return v.value_or(0) < l.value_or(0);
    }
    return rt::clip(value) < rt::clip(limit);
}

QString ValueWindow::shown(const QString &storedValue) const
{
    const QbeField &f = m_qbe.field();
    if (!valueIsNumeric(f.type))
        return storedValue;
    const rt::Picture picture = rt::Picture::parse(f.picture);
    return picture.isValid() ? picture.format(storedValue).trimmed() : storedValue;
}

// Reverses shown() for one entry. It returns false just when a valid picture cannot read the text;
// an emptied numeric entry is accepted as an empty string, not as 0.
bool ValueWindow::stored(const QLineEdit *entry, QString &out) const
{
    const QbeField &f = m_qbe.field();
    const QString text = entry->text();
    if (!valueIsNumeric(f.type)) {
        out = rt::clip(text);
        return true;
    }
    if (text.trimmed().isEmpty()) {
        out.clear();
        return true;
    }
    const rt::Picture picture = rt::Picture::parse(f.picture);
    if (!picture.isValid()) {
        out = text.trimmed();
        return true;
    }
    const auto value = picture.deformatText(text);
    out = value.value_or(QString());
    return value.has_value();
}

void ValueWindow::layOut()
{
    const QbeUnits u(*this);
    const int entryLeft = 70, entryWidth = 140;
    m_valuePrompt->setGeometry(u.rect(6, 8, 62, 12));
    m_value->setGeometry(u.rect(entryLeft, 6, entryWidth, 13));
    m_check->setGeometry(u.rect(entryLeft, 6, entryWidth, 13));
    m_limitPrompt->setGeometry(u.rect(6, 8 + valueEntryGap, 62, 12));
    m_limit->setGeometry(u.rect(entryLeft, 6 + valueEntryGap, entryWidth, 13));
    m_check->setVisible(m_checkField);
    m_value->setVisible(!m_checkField);
    m_valuePrompt->setVisible(!m_checkField);
    m_limit->setVisible(m_range);
    m_limitPrompt->setVisible(m_range);
    // Without the limit the buttons move up into its place and the window shrinks.
    const int lift = m_range ? 0 : valueEntryGap;
    // For a single value lift is 18, so the buttons stand at 44 - 18 = 26 and the window is 64 -
    // 18 = 46 units high; for a range they stay at 44 and 64.
    const int buttonsTop = 44 - lift;
    m_ok->setGeometry(u.rect(entryLeft + entryWidth - 104, buttonsTop, 50, 14));
    m_cancel->setGeometry(u.rect(entryLeft + entryWidth - 50, buttonsTop, 50, 14));
    setFixedSize(u.across(entryLeft + entryWidth + 6), u.down(64 - lift));
    centreOnScreen(*this);
}

void ValueWindow::accept()
{
    QString value, limit;
    if (m_checkField) {
        value = m_check->isChecked() ? m_trueValue : m_falseValue;
        // A check field has no limit entry in use, so the criterion's limit is written back
        // unchanged.
        limit = m_qbe.criterion().limit;
    } else {
        const QbeCriterion &c = m_qbe.criterion();
        if (!stored(m_value, value)) {
            win::refuseEntry(m_value, [this, &c] { m_value->setText(shown(c.value)); });
            return;
        }
        limit = c.limit;
        // The limit is converted first, so limitAbove() compares two stored forms, not displayed
        // ones.
        if (m_range && (!stored(m_limit, limit) || !limitAbove(value, limit))) {
            win::refuseEntry(m_limit, [this, &c] { m_limit->setText(shown(c.limit)); });
            return;
        }
    }
    m_qbe.putCriterion(std::nullopt, value, limit);
    m_confirmed = true;
    close();
}

} // namespace qbe
