/*
 * Extends the standard browse with a product picture. The constructor registers the related files,
 * prepare binds a name before the base class prepares, and createControls adds a label that
 * showPicture later finds by its object name and fills from the PRODUTO record. That name,
 * ?IMAGE1, is the only link between the two methods, so it must stay the same in both.
 */
#include "exits/ProductBrowseWindow.h"

#include "shell/ProcedureWindow.h"

#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/win/browse/BrowsePanel.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>

namespace exits {

using data::PRODUTO;

ProductBrowseWindow::ProductBrowseWindow(const win::BrowseDeclaration &declaration)
    : StandardBrowse(declaration)
{
    addFile(data::FORNECE);
    addFile(data::VENDAS);
}

void ProductBrowseWindow::showPicture(win::BrowsePanel &panel)
{
    // A static method has no label pointer to use, so it searches the panel's window; a window
    // without the label is left alone.
    auto *picture = panel.window()->findChild<QLabel *>(QStringLiteral("?IMAGE1"));
    if (!picture)
        return;
    const QString file = PRODUTO.rec().IMAGEMDIR.text().trimmed();
    // An empty path and a file that cannot be loaded both give a null pixmap, which clears the
    // previous product's picture below.
    const QPixmap image = file.isEmpty() ? QPixmap() : QPixmap(file);
    // The proportions are kept: in the 120 by 90 label a 300 by 300 image becomes 90 by 90.
    picture->setPixmap(image.isNull() ? QPixmap()
                                      : image.scaled(picture->size(), Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation));
}

win::BrowseColumn ProductBrowseWindow::column(const char *header, const char *field,
                                              const char *picture, int width,
                                              Qt::Alignment alignment)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = PRODUTO.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

QCoro::Task<bool> ProductBrowseWindow::prepare()
{
    // Never a status: active and deactivated products are both listed.
    files::expr::BoundNames::current().bind(
        QStringLiteral("LOC:Situacao"),
        files::expr::Binding::string([] { return QStringLiteral("XXX"); }));
    // The base class runs after the binding, so anything it evaluates can already resolve
    // LOC:Situacao.
    const bool open = co_await StandardBrowse::prepare();
    co_return open;
}

void ProductBrowseWindow::createControls(shell::ProcedureWindow &window)
{
    // The base controls come first, so the label lands after whatever they put in the layout.
    StandardBrowse::createControls(window);
    auto *picture = new QLabel(&window);
    picture->setObjectName(QStringLiteral("?IMAGE1"));
    picture->setFixedSize(120, 90);
    picture->setAlignment(Qt::AlignCenter);
    if (window.layout())
        window.layout()->addWidget(picture);
}

} // namespace exits
