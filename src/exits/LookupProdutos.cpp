#include "exits/LookupProdutos.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/StandardBrowse.h"

#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/Value.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/BrowsePanel.h"
#include "qbe/QbeBrowse.h"

#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPixmap>

namespace exits {

using data::PRODUTO;

namespace {

win::Procedure &lookupProductForm()
{
    static win::Procedure form;
    return form;
}

QCoro::Task<> callLookupProductForm()
{
    if (lookupProductForm())
        co_await lookupProductForm()();
}

QCoro::Task<int> searchLookupProducts()
{
    const win::Procedure form = callLookupProductForm;
    const int answer = co_await qbe::QbeBrowse::browseSearch(form);
    co_return answer;
}

win::BrowseColumn lookupColumn(const char *header, const char *field, const char *picture,
                               int width, Qt::Alignment alignment)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = PRODUTO.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// The picture of the highlighted product; a blank name shows nothing.
void showLookupPicture(win::BrowsePanel &panel)
{
    auto *picture = panel.window()->findChild<QLabel *>(QStringLiteral("?IMAGE1"));
    if (!picture)
        return;
    const QString file = PRODUTO.rec().IMAGEMDIR.text().trimmed();
    const QPixmap image = file.isEmpty() ? QPixmap() : QPixmap(file);
    picture->setPixmap(image.isNull() ? QPixmap()
                                      : image.scaled(picture->size(), Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation));
}

win::BrowseDeclaration declareProductLookup()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("LookupProdutos");
    d.title = QStringLiteral("Seleciona PRODUTOS");
    d.file = &PRODUTO;
    d.accessName = QStringLiteral("LookupProdutos");
    d.rightsTemplate = QStringLiteral("Access|Seleciona|Inclui|Altera|Exclui") + QString(27, u'|');
    d.selectRight = 2;
    d.insertRight = 4;
    d.changeRight = 8;
    d.deleteRight = 16;
    d.iniNumber = 15;
    d.form = callLookupProductForm;
    d.closeText = QStringLiteral("&Saída");
    d.alphabetTab = 0;
    d.stripes = true;
    d.stripeColour = QColor(255, 255, 0); // 65535
    d.auditLabel = QStringLiteral("PRODUTO");
    d.tagFilter = qbe::QbeBrowse::taggedOnly(PRODUTO);
    d.search = searchLookupProducts;
    d.onNewSelection = showLookupPicture;

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Trevolandime + Nome do Produto");
    byName.key = PRODUTO.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.rangeField = QStringLiteral("PRO:CODIGOFILIAL");
    byName.rangeValue = [] {
        return files::expr::Value::number(rt::Decimal(qint64(shell::ShellGlobals::filialAtual)));
    };
    byName.filter = QStringLiteral(
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND (PRO:SITUACAO <> LOC:Situacao AND PRO:CA > 0)");
    byName.locator = win::LocatorKind::Step;
    byName.thumb = win::ThumbKind::Keyless;
    d.tabs = {byName};

    d.columns = {lookupColumn("CA", "CA", "@n05", 60, Qt::AlignHCenter),
                 lookupColumn("Nome do Produto:", "NOMEPRODUTO", "@s50", 300, Qt::AlignLeft),
                 lookupColumn("Emb:", "EMBALAGEM", "@s5", 50, Qt::AlignHCenter),
                 lookupColumn("Preço Custo:", "PRECOCUSTO", "@n-15.`2", 100, Qt::AlignRight),
                 lookupColumn("Ponto Crítico:", "PONTOCRITICO", "@n13..2", 100, Qt::AlignRight),
                 lookupColumn("Estoque Atual:", "ESTOQUEATUAL", "@n-13..2", 100, Qt::AlignRight)};
    return d;
}

class ProductLookup : public shell::StandardBrowse
{
public:
    ProductLookup() : StandardBrowse(productLookupBrowse())
    {
        addFile(data::FORNECE);
        addFile(data::VENDAS);
    }

protected:
    QCoro::Task<bool> prepare() override
    {
        // Every status passes ("DESATIVO" included): the filter only asks for a CA.
        files::expr::BoundNames::current().bind(
            QStringLiteral("LOC:Situacao"),
            files::expr::Binding::string([] { return QStringLiteral("XXX"); }));
        const bool open = co_await StandardBrowse::prepare();
        co_return open;
    }
    void createControls(shell::ProcedureWindow &window) override
    {
        StandardBrowse::createControls(window);
        auto *picture = new QLabel(&window);
        picture->setObjectName(QStringLiteral("?IMAGE1"));
        picture->setFixedSize(120, 90);
        picture->setAlignment(Qt::AlignCenter);
        if (window.layout())
            window.layout()->addWidget(picture);
    }
};

} // namespace

const win::BrowseDeclaration &productLookupBrowse()
{
    static const win::BrowseDeclaration declaration = declareProductLookup();
    return declaration;
}

void setProductForm(win::Procedure form)
{
    lookupProductForm() = std::move(form);
}

QCoro::Task<> LookupProdutos()
{
    ProductLookup procedure;
    co_await procedure.run();
}

} // namespace exits
