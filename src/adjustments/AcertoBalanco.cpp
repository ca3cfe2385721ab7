/*
 * Describes the list of balance adjustments and runs it in the standard browse. adjustmentBrowse
 * has the declaration built on its first call and hands out the same object afterwards;
 * AcertoBalanco passes it to the shell and ends when the browse does. Record entry and the search
 * by criteria both lead to the same procedure, CadastraAcertoBalanco.
 */
#include "adjustments/AcertoBalanco.h"

#include "adjustments/CadastraAcertoBalanco.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/ACERTBAL.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "qbe/QbeBrowse.h"

namespace adjustments {

using data::ACERTBAL;

namespace {

QCoro::Task<int> searchAdjustments()
{
    const win::Procedure form = CadastraAcertoBalanco;
    const int answer = co_await qbe::QbeBrowse::browseSearch(form);
    co_return answer;
}

win::BrowseColumn adjustmentColumn(const char *header, const char *field, const char *picture,
                                   int width, Qt::Alignment alignment)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    // The column keeps an index looked up by name, so the name given must be that of an ACERTBAL
    // field.
    c.field = ACERTBAL.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

win::BrowseDeclaration declareAdjustmentBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("AcertoBalanco");
    d.title = QStringLiteral("Pesquisa ACERTO DE BALANÇO");
    d.listTip = QStringLiteral("Pesquisando Registros");
    d.file = &ACERTBAL;
    d.iniNumber = 12;
    d.form = CadastraAcertoBalanco;
    d.selectButton = false;
    d.tagFilter = qbe::QbeBrowse::taggedOnly(ACERTBAL);
    d.tagFilterIcons = false;
    d.search = searchAdjustments;

    // Every room: a digit locates at the first adjustment of that room or the next
    // (a blank product and date 0 after it).
    win::BrowseTab all;
    all.order = QStringLiteral("+ACE:CODIGOFILIAL,+UPPER(ACE:CODIGOPRODUTO),+ACE:DATAMOVIMENTO");
    all.locator = win::LocatorKind::Step;
    all.thumb = win::ThumbKind::Numeric;
    d.tabs = {all};

    d.columns = {adjustmentColumn("Trevolandime:", "CODIGOFILIAL", "@N03", 105, Qt::AlignHCenter),
                 adjustmentColumn("Produto:", "CODIGOPRODUTO", "@s15", 120, Qt::AlignHCenter),
                 adjustmentColumn("Movimento:", "DATAMOVIMENTO", "@D06", 100, Qt::AlignHCenter),
                 adjustmentColumn("Quantidade:", "QUANTIDADE", "@n-15..2", 115, Qt::AlignRight),
                 adjustmentColumn("Valor Total:", "VALORTOTAL", "@n-15..2", 130, Qt::AlignRight)};
    return d;
}

} // namespace

const win::BrowseDeclaration &adjustmentBrowse()
{
    // A local static is built on first use, after ACERTBAL has been constructed with the other
    // globals, and lives until the program ends. The reference returned therefore stays valid
    // while a browse is suspended on it.
    static const win::BrowseDeclaration declaration = declareAdjustmentBrowse();
    return declaration;
}

QCoro::Task<> AcertoBalanco()
{
    co_await shell::runBrowse(adjustmentBrowse());
}

} // namespace adjustments
