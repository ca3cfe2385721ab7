#pragma once

class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace seclib {

// The look of the login library's windows: sober colours, a title band, roomy fields.
void applySecurityStyle(QWidget *window);
QLabel *titleBand(const QString &text, QWidget *parent);
// A password entry: hidden text, nothing remembered or suggested.
void makePasswordEntry(QLineEdit *entry);

} // namespace seclib
