/*
 * Builds the entry form for one FILIAIS record and runs it as a window procedure. declareForm
 * gathers titles, key, fields and the priming hook into one declaration, roomForm keeps that
 * declaration for the whole run, and CadastraTrevolandimes runs a RoomForm over it. The fields are
 * tied to FILIAIS by column name, so a column renamed in the file layout has to be renamed here
 * too.
 */
#include "rooms/CadastraTrevolandimes.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/browse/StandardForm.h"

#include "data/files/FILIAIS.h"
#include "platform/win/browse/FormDeclaration.h"

TREV_COROUTINE_FRAMES_BEGIN

namespace rooms {

using data::FILIAIS;

namespace {

win::FormField roomField(const char *name, const char *prompt, const char *picture,
                         const char *status = "")
{
    win::FormField f;
    f.field = FILIAIS.fieldIndex(QString::fromLatin1(name));
    // The control name is '?' followed by the name the file itself gives for the resolved index,
    // not the text passed in.
    f.name = u'?' + FILIAIS.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.status = QString::fromUtf8(status);
    f.autoEntryValues = 6; // each text entry offers its last six values
    return f;
}

void primeRoom()
{
    // SAIDADOESTOQUE has no field on this form, so priming is the only place here that gives it a
    // value.
    FILIAIS.rec().SAIDADOESTOQUE = "V";
}

win::FormDeclaration declareForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraTrevolandimes");
    d.file = &FILIAIS;
    d.iniNumber = 11;
    d.accessName = QStringLiteral("CadastraTrevolandimes");
    // One named right followed by 31 bars makes 32 places, of which only the first has a name.
    d.rightsTemplate = QStringLiteral("Access") + QString(31, u'|');
    d.titles = {{1, QStringLiteral("Registro será incluído")},
                {2, QStringLiteral("Registro será alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    d.tabs = {QStringLiteral("&1-Geral")};
    d.closeCheck = win::CloseCheck::AskAbandon;
    d.keyDescriptions = {
        {FILIAIS.layout().keyIndex(QStringLiteral("CHAVE_01")), QStringLiteral("Filial")}};

    // Code, state and postal code are built ahead of the list because each switches off the auto
    // entry that roomField sets up; the others go in as roomField returns them.
    win::FormField code = roomField("CODIGOFILIAL", "Código:", "@n03", "Código do trevolandime");
    code.autoEntry = false;
    win::FormField state = roomField("USUARIOESTADO", "Estado:", "");
    state.kind = win::ControlKind::DropList;
    state.dropList = win::brazilianStates();
    state.autoEntry = false;
    win::FormField zip = roomField("USUARIOCEP", "CEP:", "@P#####-###P", "CEP do trevolandime");
    zip.autoEntry = false;
    d.fields = {code,
                roomField("NOMEFILIAL", "Nome:", "@s20", "Nome do trevolandime"),
                roomField("USUARIOENDERECO", "Endereço:", "@s35", "Endereço do trevolandime"),
                roomField("USUARIOBAIRRO", "Bairro:", "@s15", "Bairro do trevolandime"),
                roomField("USUARIOCIDADE", "Cidade:", "@s15", "Cidade do trevolandime"),
                state,
                zip,
                roomField("USUARIOEMPRESA", "Responsável:", "@s50"),
                roomField("USUARIOTELS", "Telefones:", "@s30", "Telefones do trevolandime"),
                roomField("USUARIOFAX", "FAX:", "@s14", "Fax do trevolandime"),
                roomField("EMAIL", "E-mail:", "@s30")};
    d.prime = primeRoom;
    return d;
}

// Stock rooms have no audit trail: the audit keys are taken and do nothing.
class RoomForm : public shell::StandardForm
{
public:
    using StandardForm::StandardForm;

protected:
    QCoro::Task<> auditKey(int) override { co_return; }
};

} // namespace

const win::FormDeclaration &roomForm()
{
    // Built on the first call, not at program start, because declareForm asks FILIAIS for its
    // layout. Callers get a reference to this one object, which stays valid until the program
    // ends.
    static const win::FormDeclaration declaration = declareForm();
    return declaration;
}

QCoro::Task<> CadastraTrevolandimes()
{
    RoomForm procedure(roomForm());
    co_await procedure.run();
}

} // namespace rooms

TREV_COROUTINE_FRAMES_END
