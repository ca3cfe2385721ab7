/*
 * Builds the range rows of the product selection windows by adding file, key, lookup window and
 * name display to the generic code and text entries. Each row's check searches a key with the
 * values in its file's buffer. Product rows depend on the window's stock room: they copy it from
 * the FILIAIS buffer into the PRODUTO buffer before searching, so the room has to be read before
 * the product is checked.
 */
#include "listings/ProductRangeEntries.h"

#include "listings/NameRangeEntry.h"

#include "shell/run/RangeEntries.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"

namespace listings {

using data::FILIAIS;
using data::FORNECE;
using data::GRUPO;
using data::PRODUTO;

namespace {

win::Procedure namedLookup(const char *name)
{
    // The name is copied into the closure, which runs long after this call, when the user opens
    // the lookup.
    const QString procedure = QString::fromLatin1(name);
    return [procedure] { return shell::callNamed(procedure); };
}

void named(shell::SelectionEntry &e, const char *button, const char *nameControl)
{
    // Requires an entry whose lookup is already set, so it is called after the entry is built.
    e.field.lookup->button = QString::fromLatin1(button);
    e.nameControl = QString::fromLatin1(nameControl);
}

// The product buffer's stock room: the one the window read or chose last.
void productRoomFromWindow()
{
    PRODUTO.rec().CODIGOFILIAL = FILIAIS.rec().CODIGOFILIAL;
}

} // namespace

shell::SelectionEntry roomRangeEntry(const char *control, const QString &prompt, const QString &tip,
                                     int32_t &global, const char *button, const char *nameControl)
{
    shell::SelectionEntry e = codeRangeEntry(
        QString::fromLatin1(control), prompt, tip, global, FILIAIS,
        FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL")),
        FILIAIS.fieldIndex(QStringLiteral("NOMEFILIAL")),
        [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); }, namedLookup("PesquisaTrevolandimes"),
        QStringLiteral("@n03"), 20);
    // A stock-room code is a USHORT: a wider one names no stock room.
    e.field.range = {rt::Decimal(0), rt::Decimal(65535)};
    named(e, button, nameControl);
    return e;
}

shell::SelectionEntry supplierRangeEntry(const char *control, const QString &prompt,
                                         const QString &tip, int32_t &global, const char *button,
                                         const char *nameControl)
{
    shell::SelectionEntry e = codeRangeEntry(
        QString::fromLatin1(control), prompt, tip, global, FORNECE,
        FORNECE.fieldIndex(QStringLiteral("CODIGOFORNE")),
        FORNECE.fieldIndex(QStringLiteral("NOMEFORNE")),
        [] { return FORNECE.get(FORNECE.rec().CHAVE_01); }, namedLookup("PesquisaFornecedor"),
        QStringLiteral("@n06"), 25);
    named(e, button, nameControl);
    return e;
}

shell::SelectionEntry groupRangeEntry(const char *control, const QString &prompt, int32_t &global,
                                      const char *button, const char *nameControl)
{
    shell::SelectionEntry e = codeRangeEntry(
        QString::fromLatin1(control), prompt, QString(), global, GRUPO,
        GRUPO.fieldIndex(QStringLiteral("CODIGOGRUPO")),
        GRUPO.fieldIndex(QStringLiteral("NOMEGRUPO")),
        [] { return GRUPO.get(GRUPO.rec().CHAVE_01); }, namedLookup("PesquisaGrupos"),
        QStringLiteral("@n05"), 25);
    named(e, button, nameControl);
    // The check when OK is pressed also covers a code that was never typed in this window, such as
    // one left in the global by an earlier run.
    e.checkOnOk = true;
    int32_t *bound = &global;
    // Puts the current bound in the group buffer, read from the global at that moment. A negative
    // bound becomes 0 instead of wrapping to a huge unsigned code.
    e.preset = [bound] { GRUPO.rec().CODIGOGRUPO = uint32_t(std::max(*bound, 0)); };
    return e;
}

shell::SelectionEntry productCodeRangeEntry(const char *control, const QString &prompt,
                                            const QString &tip, QString &global, const char *button,
                                            const char *nameControl)
{
    shell::SelectionEntry e = shell::textRangeEntry(
        QString::fromLatin1(control), prompt, global, 15, PRODUTO,
        PRODUTO.fieldIndex(QStringLiteral("CODIGOPRODUTO")),
        [] {
            // The same product code can stand in several rooms, so the room must be in the buffer
            // before the key is searched.
            productRoomFromWindow();
            return PRODUTO.get(PRODUTO.rec().CHAVE_01);
        },
        namedLookup("PesquisaProdutos"));
    e.field.tip = tip;
    // Sets the room for the lookup as well, so that it starts from the room that the check uses.
    e.preset = productRoomFromWindow;
    e.nameField = PRODUTO.fieldIndex(QStringLiteral("NOMEPRODUTO"));
    e.nameWidth = 40;
    named(e, button, nameControl);
    return e;
}

shell::SelectionEntry productNameRangeEntry(const char *control, const QString &prompt,
                                            const QString &tip, QString &global)
{
    // Has no name display or named button, since the value entered is itself the name. The search
    // goes through CHAVE_02, the name key, where the product code row uses CHAVE_01.
    shell::SelectionEntry e = shell::textRangeEntry(
        QString::fromLatin1(control), prompt, global, 40, PRODUTO,
        PRODUTO.fieldIndex(QStringLiteral("NOMEPRODUTO")),
        [] {
            productRoomFromWindow();
            return PRODUTO.get(PRODUTO.rec().CHAVE_02);
        },
        namedLookup("PesquisaProdutos"));
    e.field.tip = tip;
    return e;
}

} // namespace listings
