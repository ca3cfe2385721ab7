/*
 * Describes the two-field form for a product group and runs it through the shared form runner. The
 * declaration is built on first use and reused by later calls, so it must hold nothing that
 * belongs to one particular record.
 */
#include "catalogue/CadastraGrupos.h"

#include "shell/browse/StandardForm.h"

#include "data/files/GRUPO.h"
#include "platform/win/browse/FormDeclaration.h"

namespace catalogue {

namespace {

using data::GRUPO;

win::FormField groupField(const char *name, const char *prompt, const char *picture,
                          const char *tip)
{
    win::FormField f;
    f.field = GRUPO.fieldIndex(QString::fromLatin1(name));
    f.name = u'?' + GRUPO.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    // A group without a code cannot be found by the products, one without a name
    // cannot be told apart in their lookup: both are asked for.
    f.required = true;
    return f;
}

win::FormDeclaration declareGroupForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraGrupos");
    d.file = &GRUPO;
    d.iniNumber = 11;
    d.accessName = QStringLiteral("CadastraGrupos");
    d.rightsTemplate = QStringLiteral("Access|Tela") + QString(30, u'|');
    d.screenRight = 2;
    // Keyed by number: 1 titles an insert, 2 a change and 6 a view. Deleting has no title in this
    // list.
    d.titles = {{1, QStringLiteral("Incluindo GRUPO")},
                {2, QStringLiteral("Alterando GRUPO")},
                {6, QStringLiteral("Visualiza Registro")}};
    // A single tab without a caption; the fields leave their tab number at its default.
    d.tabs = {QString()};
    d.closeCheck = win::CloseCheck::AskAbandon;
    // The key is looked up by name, so the description stays with CHAVE_01 even if the order of
    // the keys changes.
    d.keyDescriptions = {
        {GRUPO.layout().keyIndex(QStringLiteral("CHAVE_01")), QStringLiteral("Código do grupo")}};
    win::FormField code =
        groupField("CODIGOGRUPO", "Código do Grupo:", "@n05", "Código numérico do grupo");
    code.autoEntry = false;
    d.fields = {code, groupField("NOMEGRUPO", "Nome do Grupo:", "@s40", "Descrição do grupo")};
    return d;
}

} // namespace

const win::FormDeclaration &groupForm()
{
    static const win::FormDeclaration declaration = declareGroupForm();
    return declaration;
}

QCoro::Task<> CadastraGrupos()
{
    const win::FormDeclaration &declaration = groupForm();
    co_await shell::runForm(declaration);
}

} // namespace catalogue
