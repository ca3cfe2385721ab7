#pragma once

#include <QString>
#include <QWidget>

namespace catalogue {

// The product's bar code drawn as EAN-13 bars with its digits under them, where the
// bar-code font would have printed it (`?TRANSLATEDDATA`).
class ProductBars : public QWidget
{
public:
    explicit ProductBars(QWidget *parent = nullptr);

    // The product's bar code field; no bars for a code that has none.
    void setCode(const QString &code);
    QString modules() const { return m_modules; }
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    // Never squeezed below readable bars: a form too short for them scrolls instead.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_modules;
    QString m_text;
};

} // namespace catalogue
