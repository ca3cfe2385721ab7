/*
 * Describes the delivery form as data: its fields in order, the lookups behind the three codes,
 * and the hooks for opening, checking and posting. A lookup finds a record in its own file's
 * buffer and copies its key into the delivery, after which a `copied` hook lets the form refresh
 * what depends on it. Hooks that need the form go through the `form` pointer, which the
 * DeliveryForm constructor sets afterwards, so they must not run during construction.
 */
#include "epi/DeliveryForm.h"

#include "exits/LookupProdutos.h"
#include "parties/PesquisaConsumidores.h"
#include "parties/PesquisaDepartamentos.h"

#include "audit/AuditFieldInspection.h"
#include "data/ConsumerKeyWidth.h"
#include "data/audit/AuditSearchKey.h"
#include "data/files/CLIENTES.h"
#include "data/files/EPI.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormPanel.h"
#include "shell/ShellGlobals.h"

namespace epi {

using data::CLIENTES;
using data::EPI;
using data::HISTORIC;
using data::PRODUTO;

namespace {

win::FormField deliveryField(const char *name, const char *prompt, const char *picture,
                             const char *tip = "", bool required = false)
{
    win::FormField f;
    f.field = EPI.fieldIndex(QString::fromLatin1(name));
    // DeliveryForm and the window find controls by such names: "CA" becomes "?EPI:CA".
    f.name = QStringLiteral("?EPI:") + QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    f.required = required;
    f.autoEntry = false;
    return f;
}

// A field of another file shown beside the delivery's own.
win::FormField shownField(files::DataFile &file, const char *prefix, const char *name,
                          const char *prompt, const char *picture)
{
    win::FormField f;
    const int field = file.fieldIndex(QString::fromLatin1(name));
    f.name = u'?' + QString::fromLatin1(prefix) + u':' + QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    // The value is read from the other file's buffer whenever the field is displayed, so reading a
    // new record there and redisplaying is enough to update it. The file is captured by reference
    // and must outlive the declaration.
    f.get = [&file, field] { return win::FieldAccess::read(file.record(), field); };
    f.picture = QString::fromLatin1(picture);
    f.readOnly = true;
    f.history = false;
    f.autoEntry = false;
    return f;
}

// Ctrl+Shift+A: the trail of the department's name and of the product's fields shown.
QCoro::Task<> deliveryFieldAudit(documents::MovementForm &, int control)
{
    // Ties a control to the file and field whose trail it opens. The key is built from the record
    // now in that file's buffer, so the trail belongs to the department or product being shown.
    struct AuditedControl
    {
        int control;
        files::DataFile *file;
        const char *label, *field, *picture;
    };
    static const AuditedControl audited[] = {
        {DeliveryForm::DepartmentNameControl, &CLIENTES, "CLIENTES", "NOMECLIENTE", "@s50"},
        {DeliveryForm::ProductNameControl, &PRODUTO, "PRODUTO", "NOMEPRODUTO", "@s50"},
        {DeliveryForm::CaValidityControl, &PRODUTO, "PRODUTO", "Validade", "@d06"},
        {DeliveryForm::StockControl, &PRODUTO, "PRODUTO", "ESTOQUEATUAL", "@n-13..4"},
    };
    for (const AuditedControl &a : audited) {
        // A control without an entry in the table matches nothing, and the key press ends without
        // a window.
        if (a.control != control)
            continue;
        const QString label = QString::fromLatin1(a.label);
        const int field = a.file->fieldIndex(QString::fromLatin1(a.field));
        const QString key = data::AuditSearchKey(a.file->record().image(), label);
        const QString name = a.file->fieldName(field);
        co_await audit::BrowseAUDITField(QString::fromLatin1(a.picture), label, key, name, a.file,
                                         field);
    }
}

} // namespace

// Fills the declaration that MovementForm is later built from. The lambdas capture this object and
// look at `form` when called, not now, while it is still null.
DeliveryFormParts::DeliveryFormParts()
{
    documents::MovementFormDeclaration &d = declaration;
    d.kind = documents::FormKind::Delivery;
    d.refusesDelete = false; // a delivery may be deleted: nothing goes back to stock
    d.navigates = true;
    d.closeBox = true;
    d.cancelButton = true;
    d.changeFailureAsks = true;
    d.repeatPerContext = false;
    d.cancelledField = EPI.fieldIndex(QStringLiteral("CANCELADA"));
    d.askCancellation = [this] { return form->askCancellation(); };
    d.post = [this] { return form->postNew(); };
    d.postChange = [this] { return form->postChange(); };
    d.postCancellation = [this] { return form->postCancellation(); };
    d.fieldAudit = deliveryFieldAudit;

    win::FormDeclaration &f = d.form;
    f.procedure = QStringLiteral("CadastraMovimentoEPI");
    f.file = &EPI;
    f.files = {&CLIENTES, &HISTORIC, &PRODUTO};
    f.iniNumber = 9;
    f.closeCheck = win::CloseCheck::AskAbandon;
    // Relies on the browse having left its highlighted consumer in the HISTORIC buffer; the
    // consumer's record supplies the department as well.
    f.prime = [] {
        // A new delivery goes to the consumer highlighted in the browse.
        EPI.rec().CODIGOEMPRESA = HISTORIC.rec().GRUPOHISTORICO.value();
        EPI.rec().MATRICULA = HISTORIC.rec().CODIGOHISTORICO.value();
    };
    // The browse's highlighted department is the one the clerk delivers to: one whose code
    // the delivery cannot hold opens no form.
    f.primeRefusal = [] { return data::departmentCodeRefusal(CLIENTES.rec().CODIGOCLIENTE); };
    f.onOpen = [this](win::FormPanel &panel) { form->formOpened(panel); };

    win::FormField department = deliveryField("CODIGOEMPRESA", "Departamento:", "@n05", "", true);
    // Receives the typed code as a 64-bit number, so a code too long for the delivery's field can
    // be refused with its true value.
    department.tooLarge = [](const files::expr::Value &code) {
        return data::departmentCodeRefusal(code.toNumber().toInt64());
    };
    win::FormLookup departments;
    departments.file = &CLIENTES;
    departments.find = [] { return CLIENTES.get(CLIENTES.rec().CHAVE_01); };
    departments.keyField = CLIENTES.fieldIndex(QStringLiteral("CODIGOCLIENTE"));
    departments.browse = parties::PesquisaDepartamentos;
    departments.copy = {{departments.keyField, department.field}};
    departments.button = QStringLiteral("?CallLookup");
    departments.onFinalPass = true;
    // The lookup is copied into the field here, so its settings have to be complete before this
    // line.
    department.lookup = departments;

    win::FormField consumer =
        deliveryField("MATRICULA", "Consumidor::", "@N06", "Código Numerico da Matrícula");
    consumer.tooLarge = [](const files::expr::Value &code) {
        return data::consumerCodeRefusal(code.toNumber().toInt64());
    };
    win::FormLookup consumers;
    consumers.file = &HISTORIC;
    // A consumer is identified by department and number together. The department is taken from the
    // delivery first: 7 typed in department 3 looks for (3, 7), not for a 7 left over from another
    // department.
    consumers.find = [] {
        auto &his = HISTORIC.rec();
        his.GRUPOHISTORICO = EPI.rec().CODIGOEMPRESA.value();
        return HISTORIC.get(his.CHAVE_01);
    };
    consumers.keyField = HISTORIC.fieldIndex(QStringLiteral("CODIGOHISTORICO"));
    consumers.browse = parties::PesquisaConsumidores;
    // A consumer of another department moves the delivery there.
    consumers.copy = {{HISTORIC.fieldIndex(QStringLiteral("GRUPOHISTORICO")), department.field},
                      {consumers.keyField, consumer.field}};
    // The copy may have changed the department, so its name has to be read again as well.
    consumers.copied = [this] { form->consumerChosen(); };
    consumers.button = QStringLiteral("?CallLookup:2");
    consumers.onFinalPass = true;
    consumer.lookup = consumers;
    // The consumer is optional. Number 0 passes, but the HISTORIC buffer is cleared or the
    // previous consumer's name would stay on the screen.
    consumer.rule = []() -> QCoro::Task<bool> {
        if (EPI.rec().MATRICULA == 0)
            HISTORIC.rec().clear(); // no consumer: no name
        co_return true;
    };

    win::FormField ca = deliveryField("CA", "C.A.:", "@n05", "Tipo de EPI", true);
    win::FormLookup products;
    products.file = &PRODUTO;
    products.find = [] {
        auto &pro = PRODUTO.rec();
        // CA 0 is no equipment: the lookup, which lists real CAs only, opens for it.
        if (pro.CA == 0)
            return false;
        // The CA is searched in the working stock room; the room is set on each search because the
        // buffer may hold a product of another one.
        pro.CODIGOFILIAL = shell::ShellGlobals::filialAtual;
        // Must come before the read: a watched record makes the posting fail if another station
        // has changed the product in the meantime.
        PRODUTO.watch();
        return PRODUTO.get(pro.CHAVE_08);
    };
    products.keyField = PRODUTO.fieldIndex(QStringLiteral("CA"));
    products.browse = exits::LookupProdutos;
    products.copy = {{products.keyField, ca.field}};
    products.copied = [this] { form->readProduct(); };
    // The same hook serves both cases, so it is assigned after `copied` has been set; in the
    // opposite order it would be empty.
    products.reread = products.copied;
    products.blankAllowed = false;
    products.button = QStringLiteral("?CallLookup:3");
    ca.lookup = products;
    ca.rule = [this] { return form->caAccepted(); };

    win::FormField quantity =
        deliveryField("QUANTIDADE", "Quantidade:", "@n03", "Quantidade", true);
    // The two hooks work as a pair: entering shows the stock without this delivery, and the rule
    // then checks the quantity and shows the stock it leaves.
    quantity.entered = [this] { form->quantityEntered(); };
    quantity.rule = [this] { return form->quantityAccepted(); };

    // Shows ESTOQUEATUAL from the buffer, which the form overwrites with the stock the delivery
    // would leave. It is a calculated figure until the delivery is posted.
    win::FormField stock = shownField(PRODUTO, "PRO", "ESTOQUEATUAL", "Estoque Atual:", "@n-13.2");
    // The stock shown follows the date: one before an opening leaves the counted stock.
    win::FormField date =
        deliveryField("DATAENTREGA", "Data da entrega:", "@D06", "Data da Entrega", true);
    date.rule = [this] { return form->dateAccepted(); };

    // The order gives the controls their numbers, on which DeliveryForm depends. A name must
    // follow its code directly, since the form joins each name control to the one numbered just
    // before it, and the fields from department to next exchange must stay together because they
    // are enabled as one range.
    f.fields = {
        department,
        shownField(CLIENTES, "CLI", "NOMECLIENTE", "", "@s40"),
        consumer,
        shownField(HISTORIC, "HIS", "NOMEHISTORICO", "", "@s40"),
        date,
        ca,
        shownField(PRODUTO, "PRO", "NOMEPRODUTO", "", "@s40"),
        quantity,
        deliveryField("VALIDADE", "Validade:", "@n03", "Validade do EPI", true),
        shownField(PRODUTO, "PRO", "Validade", "", "@d06"),
        deliveryField("PROXIMATROCA", "Proxima Troca:", "@d06", "Data da próxima troca do EPI"),
        stock};
}

} // namespace epi
