/*
 * Declares the product form and runs it for insert, change, view and search. One static
 * declaration ties the PRODUTO fields to their prompts, lookups and rules. Most callbacks get no
 * form: they work on the shared record buffers and find the window through the current context.
 * Opening records the request, reads the four names and adds the bars and picture widgets; saving
 * uses that request to choose between an update and an insert that also writes the stock opening.
 * Search mode reuses the same declaration and depends on the order of its fields.
 */
#include "catalogue/CadastraProdutos.h"

#include "catalogue/ProductBarCode.h"
#include "catalogue/ProductBars.h"
#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/browse/FormControls.h"

#include "shell/FileChooser.h"
#include "shell/NeatMessageOptions.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/StandardForm.h"

#include "qbe/QBEClass.h"
#include "qbe/QbeFormProcedure.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/ALIQUOTA.h"
#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/TAB_IMPO.h"
#include "data/files/USUARIO.h"
#include "data/opening/TakeDataFile.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormDeclaration.h"
#include "platform/win/browse/FormPanel.h"
#include "platform/win/browse/RecordWrites.h"
#include "stock/OpeningPosition.h"
#include "stock/RebuildLock.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <map>

TREV_COROUTINE_FRAMES_BEGIN

namespace catalogue {

using data::ALIQUOTA;
using data::FABRICAN;
using data::FILIAIS;
using data::FORNECE;
using data::GRUPO;
using data::PRODUTO;
using files::expr::Value;

namespace {

// The values are positions in the declaration's tab list: 0 must stay the data title there and 1
// the picture title.
enum ProductTab
{
    productDataTab,
    productPictureTab,
};

// The control name is built from the file's own field name, and the rest of the form finds its
// widgets by it, as with ?PRO:CODIGO_BARRAS. Prompts and tips are read as UTF-8 because they carry
// accents. autoEntry starts off, so a field that wants it turns it on afterwards.
win::FormField productField(int tab, const char *name, const char *prompt, const char *picture,
                            const char *auditPicture, const char *tip = "")
{
    win::FormField f;
    f.tab = tab;
    f.field = PRODUTO.fieldIndex(QString::fromLatin1(name));
    f.name = u'?' + PRODUTO.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.auditPicture = QString::fromLatin1(auditPicture);
    f.tip = QString::fromUtf8(tip);
    f.autoEntry = false;
    return f;
}

// The names shown beside the four codes: each read by its code, blank when not found.
void readNames()
{
    auto &pro = PRODUTO.rec();
    // The code goes into the looked-up file's own buffer first, because the key is taken from
    // there. A code of 0 skips the read, and a failed read clears the buffer again, so neither the
    // code nor the name of an earlier product remains.
    const auto read = [](files::DataFile &file, auto &record, auto &code, auto value,
                         const files::Key &key) {
        record.clear();
        code = value;
        if (!value || !file.get(key))
            record.clear();
    };
    read(FILIAIS, FILIAIS.rec(), FILIAIS.rec().CODIGOFILIAL, pro.CODIGOFILIAL.value(),
         FILIAIS.rec().CHAVE_01);
    read(FABRICAN, FABRICAN.rec(), FABRICAN.rec().CODFABRICANTE, pro.CODFABRICANTE.value(),
         FABRICAN.rec().CHAVE_01);
    read(FORNECE, FORNECE.rec(), FORNECE.rec().CODIGOFORNE, pro.CODIGOFORNE.value(),
         FORNECE.rec().CHAVE_01);
    read(GRUPO, GRUPO.rec(), GRUPO.rec().CODIGOGRUPO, pro.CODIGOGRUPO.value(),
         GRUPO.rec().CHAVE_01);
}

// The text is fetched at each get, so a redisplay after readNames shows what the four buffers hold
// now; nothing is copied into the field. Callers therefore have to run readNames first and
// redisplay second.
win::FormField shownName(const QString &name, std::function<QString()> text)
{
    win::FormField f;
    f.name = name;
    f.readOnly = true;
    f.autoEntry = false;
    f.history = false;
    f.picture = QStringLiteral("@s40");
    f.get = [text = std::move(text)] { return Value::string(text()); };
    return f;
}

// The ICMS rate of the company's state (the last profile record), 0 when none.
void applyStateRate()
{
    rt::Decimal rate;
    auto &usu = data::USUARIO.rec();
    QString state;
    // Each record overwrites the state, so the one left after the loop is that of the last record
    // in record order. With an empty file the state stays empty and the rate file is not read.
    data::USUARIO.setRecordOrder();
    while (data::USUARIO.next())
        state = usu.USUARIOESTADO.clipped();
    auto &ali = ALIQUOTA.rec();
    ali.clear();
    ali.ESTADO = state;
    if (!state.isEmpty() && ALIQUOTA.get(ali.CHAVE_01))
        rate = ali.ICMS.value();
    // Assigned whether or not a rate was found, so a value already in the product buffer does not
    // survive this call.
    PRODUTO.rec().ALIQUO_IMP = rate;
}

// Starting values of a new product: the current stock room, active, and a rate of 18.00.
// applyStateRate assigns the same rate field when an insert opens. The literal has to remain a
// well-formed number, since value() is taken from the parse without a check.
void primeProduct()
{
    auto &pro = PRODUTO.rec();
    pro.CODIGOFILIAL = quint32(shell::ShellGlobals::filialAtual);
    pro.ALIQUO_IMP = rt::Decimal::parse(QStringLiteral("18.00")).value();
    pro.SITUACAO = "ATIVO";
}

// Null until openProductForm has added the label, so callers test the result.
QLabel *pictureOf(win::FormPanel &form)
{
    return form.findChild<QLabel *>(QStringLiteral("?Image1"));
}

// Reads the path from the buffer, not from the control. A file that cannot be loaded empties the
// label, so the picture of another path does not linger. Others are fitted into 240 x 180 with
// their proportions kept: 480 x 480 becomes 180 x 180, and a small one is enlarged.
void showPicture(win::FormPanel &form)
{
    if (QLabel *image = pictureOf(form)) {
        const QPixmap picture(PRODUTO.rec().IMAGEMDIR.clipped());
        image->setPixmap(picture.isNull() ? QPixmap()
                                          : picture.scaled(240, 180, Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    }
}

// The picture chosen in the file dialog: a file of the current folder by its name alone.
QCoro::Task<> choosePicture(win::FormPanel &form)
{
    // The picture can be chosen while inserting (1) or changing (2); in a view the button does
    // nothing.
    if (form.request() != 1 && form.request() != 2)
        co_return;
    const QString chosen = co_await shell::FileChooser::choose(
        QStringLiteral("Escoha um arquivo"), PRODUTO.rec().IMAGEMDIR.clipped(),
        QStringLiteral("*.bmp;*.gif;*.wmf;*.pcx;*.jpg|*.bmp;*.gif;*.wmf;*.pcx;*.jpg"));
    // An empty answer means that no file was chosen, and the path in the buffer stays as it was.
    if (chosen.isEmpty())
        co_return;
    const QFileInfo file(chosen);
    // A picture in the current folder is stored as foto.jpg, say, and one elsewhere with its whole
    // path. The bare name works because a relative path is resolved against the current folder
    // when showPicture loads it, so it follows the program's folder when that moves.
    const bool here = QDir(file.absolutePath()) == QDir(QDir::currentPath());
    PRODUTO.rec().IMAGEMDIR = here ? file.fileName() : QDir::toNativeSeparators(chosen);
    form.redisplay();
    showPicture(form);
}

// Controls that the rights word hides or disables, shown and enabled again first.
void applyRights(win::FormPanel &form)
{
    // Each bit decides one control. With a word of 6, bits 1 and 2, the critical point row shows
    // and OK is enabled, while the stock and status rows are hidden and Cancel and Help are
    // disabled. Both directions are set on every call, so a right granted since the last call
    // takes effect too.
    const unsigned rights =
        win::BrowseServices::instance().rights(QStringLiteral("CadastraProdutos"));
    const auto row = [&form](const char *name, bool visible) {
        QWidget *w = form.control(QString::fromLatin1(name));
        // The whole form row is switched, so the prompt disappears with its entry. A control that
        // is absent, or not laid out in a form layout, is passed over.
        if (auto *layout = w ? qobject_cast<QFormLayout *>(w->parentWidget()->layout()) : nullptr)
            layout->setRowVisible(w, visible);
    };
    row("?PRO:PONTOCRITICO", rights & productRights::criticalPoint);
    row("?PRO:ESTOQUEATUAL", rights & productRights::stock);
    row("?PRO:SITUACAO", rights & productRights::status);
    const auto button = [&form](const char *name, bool enabled) {
        if (auto *b = form.findChild<QPushButton *>(QString::fromLatin1(name)))
            b->setEnabled(enabled);
    };
    button("?OK", rights & productRights::ok);
    button("?Cancel", rights & productRights::cancel);
    button("?Help", rights & productRights::help);
}

// The bars under the bar code, and the picture tab's button and image.
const win::FormDeclaration &productDeclaration();

// The request each context's product form opened for: its write tells an insert.
std::map<int, int> &formRequests()
{
    // Keyed by context id because writeProduct is called without the form. Each opening overwrites
    // the entry of its context, and an id with no entry yields 0, which writeProduct treats as an
    // update.
    static std::map<int, int> requests;
    return requests;
}

// A new product saved with a stock (a duplicate, a ditto) opens its day in the same
// transaction: an opening the later movements start from, which the rebuild keeps.
QCoro::Task<int> writeProduct()
{
    auto &services = win::BrowseServices::instance();
    const int request = formRequests()[rt::Context::current().id()];
    // Anything but an insert is a plain update of the product: the position and opening files are
    // neither opened nor touched, and the result of the update is passed on as it is.
    if (request != 1) {
        const int result = co_await services.update(PRODUTO);
        co_return result;
    }
    // These two files are not in the form's declared list, so the insert takes them itself. If the
    // second cannot be opened the first is given back at once; from there on every path reaches
    // the two releases at the end. The return value is 0 for a saved product and 1 for one that
    // was not.
    const bool open = co_await data::TakeDataFile(data::POSESTOK);
    if (!open)
        co_return 1;
    const bool openings = co_await data::TakeDataFile(data::ABERTURA);
    if (!openings) {
        data::FileUse::release(data::POSESTOK);
        co_return 1;
    }
    bool written = false;
    bool refused = false;
    {
        // The block ends the transaction before any message is shown, so none is held open while
        // the user reads. The three files named here are the ones written together.
        files::Transaction tx({&PRODUTO, &data::POSESTOK, &data::ABERTURA}, 2);
        // Inside the transaction, as a posting checks it: a rebuild of the room running on
        // another station would lose or double the opening.
        refused = tx.active() && stock::openingRefused(rt::today());
        // Typed with a stock, it opens at its cost price: the average it has from then on.
        if (!PRODUTO.rec().ESTOQUEATUAL.value().isZero())
            PRODUTO.rec().PRECOCUSTOMEDIO = stock::openingAverage();
        // Evaluated from left to right and stopped at the first failure, with the commit last: a
        // refused opening adds no product, and a product whose opening fails is not committed. The
        // average cost has to be in the buffer before add(), which writes the record from it.
        written = tx.active() && !refused && PRODUTO.add() && stock::writeOpening(rt::today()) &&
                  tx.commit();
    }
    // Warned while the position file is still open: its closing would clear the error.
    if (refused)
        co_await win::message(stock::RebuildLock::busyMessage());
    else if (!written)
        co_await win::recordwrites::warnInsertFailed(PRODUTO, productDeclaration().keyDescriptions);
    data::FileUse::release(data::ABERTURA);
    data::FileUse::release(data::POSESTOK);
    co_return written ? 0 : 1;
}

// The icon button under the bars: the window's help tip, the one its Help shows.
void addHelpTipButton(win::FormPanel &form, QFormLayout &layout, int row)
{
    // The button is also the context object of the connection, so the click handler goes when the
    // button does. Help is asked for under the name ?Help, with the procedure name taken from the
    // form's declaration.
    auto *button = new QToolButton(layout.parentWidget());
    button->setObjectName(QStringLiteral("?BotaoToolTip"));
    if (const auto &icon = win::BrowseServices::instance().icon)
        button->setIcon(icon(QStringLiteral("HelpTip.ico")));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // typing goes on from the bar code to the CA
    layout.insertRow(row, QString(), button);
    QObject::connect(button, &QToolButton::clicked, button, [button, &form] {
        win::BrowseServices::instance().help(button, QStringLiteral("BUTTON"),
                                             QStringLiteral("?Help"), form.declaration().procedure);
    });
}

// Runs once the panel has its declared controls and adds what the declaration cannot express. The
// request is recorded first for writeProduct, and the names are read before the redisplay that
// shows them. Rights come last, so they apply to the finished form.
void openProductForm(win::FormPanel &form)
{
    formRequests()[rt::Context::current().id()] = form.request();
    readNames();
    form.redisplay();
    // The stock room changes only through its lookup button.
    if (auto *room = qobject_cast<QLineEdit *>(form.control(QStringLiteral("?PRO:CODIGOFILIAL"))))
        win::formcontrols::setReadOnly(room, true);
    if (QWidget *code = form.control(QStringLiteral("?PRO:CODIGO_BARRAS"))) {
        auto *layout = qobject_cast<QFormLayout *>(code->parentWidget()->layout());
        auto *bars = new ProductBars(code->parentWidget());
        bars->setCode(PRODUTO.rec().CODIGO_BARRAS.clipped());
        // The position of the bar code entry is looked up, not fixed, so fields can be added above
        // it. With the entry in row 12 the bars go into row 13 and the help button into row 14;
        // the bars must be inserted first for that to hold.
        int row = -1;
        QFormLayout::ItemRole role;
        layout->getWidgetPosition(code, &row, &role);
        layout->insertRow(row + 1, QString(), bars);
        addHelpTipButton(form, *layout, row + 2);
    }
    if (QWidget *path = form.control(QStringLiteral("?PRO:IMAGEMDIR"))) {
        auto *layout = qobject_cast<QFormLayout *>(path->parentWidget()->layout());
        auto *image = new QLabel(path->parentWidget());
        // pictureOf and prepareProductSearch find the label by this name, so it has to be set
        // before showPicture is called below.
        image->setObjectName(QStringLiteral("?Image1"));
        image->setMinimumSize(240, 180);
        image->setFrameShape(QFrame::StyledPanel);
        image->setAlignment(Qt::AlignCenter);
        layout->addRow(QString(), image);
        showPicture(form);
        auto *browse = new QPushButton(QStringLiteral("..."), path->parentWidget());
        browse->setObjectName(QStringLiteral("?BuscaImagem"));
        // Without this, Enter in a dialog could press the browse button instead of the default
        // one.
        browse->setAutoDefault(false);
        browse->setFixedWidth(28);
        layout->addRow(QString(), browse);
        form.host().on(browse, &QPushButton::clicked,
                       [&form]() -> QCoro::Task<> { co_await choosePicture(form); });
    }
    applyRights(form);
}

// The bars of the form on this context follow the buffer's bar code.
void showBars()
{
    // The rules that call this receive no form, so the window on top of the current context is
    // taken. Without a window there is nothing to draw and the buffer alone holds the code.
    win::Window *window = win::Window::topOf(rt::Context::current());
    if (!window)
        return;
    if (auto *bars = window->findChild<ProductBars *>(QStringLiteral("?TRANSLATEDDATA")))
        bars->setCode(PRODUTO.rec().CODIGO_BARRAS.clipped());
    // The bar code's own control shows a proposal too.
    if (auto *form = window->findChild<win::FormPanel *>()) {
        // redisplayControl takes the position in the declaration's field list, so the name is
        // searched for its index. Redisplaying this one control leaves the other entries as typed.
        const auto &fields = form->declaration().fields;
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == u"?PRO:CODIGO_BARRAS")
                form->redisplayControl(int(i));
    }
}

// Entering the bar code while there is none starts it with the country prefix.
void startBarCode()
{
    auto &pro = PRODUTO.rec();
    // A code already present is left alone; only the buffer is changed here.
    if (barcode::isNone(pro.CODIGO_BARRAS.clipped()))
        pro.CODIGO_BARRAS = "789";
}

constexpr int32_t whiteBackground = 16777215;

// Rule of the bar code entry: false refuses the value, true accepts it and redraws the bars from
// it. A short code returns before showBars, so the bars keep the last code they were given.
QCoro::Task<bool> checkBarCode()
{
    const QString code = PRODUTO.rec().CODIGO_BARRAS.clipped();
    if (barcode::isShort(code)) {
        // The emphasis is shared state that outlives this message, so it is set just before and
        // cleared straight after; otherwise the next message would inherit it.
        shell::NeatMessageOptions::emphasise(whiteBackground);
        co_await win::message(barcode::shortMessage, QStringLiteral("Aviso"), win::Icon::Question);
        shell::NeatMessageOptions::clear(); // also when the runtime's own box showed it
        co_return false;
    }
    showBars();
    co_return true;
}

win::FormDeclaration declareProductForm();

// Built at the first call and then shared by the form, the search and the insert warning.
// declareProductForm must not call this function while it builds, since that would re-enter the
// initialisation of the static; it stores writeProduct, which calls it later, at save time.
const win::FormDeclaration &productDeclaration()
{
    static const win::FormDeclaration declaration = declareProductForm();
    return declaration;
}

win::FormDeclaration declareProductForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraProdutos");
    d.file = &PRODUTO;
    d.files = {&ALIQUOTA, &FABRICAN, &FILIAIS, &FORNECE, &GRUPO, &data::TAB_IMPO, &data::USUARIO};
    d.iniNumber = 17;
    d.accessName = d.procedure;
    // Each bar moves one bit up, so the titles must stay in step with productRights: Ajuda is bit
    // 4, six bars later Est Atual is bit 10, and four more bars bring Situação to bit 14. The 17
    // trailing bars fill the word up to bit 31.
    d.rightsTemplate =
        QStringLiteral("Access|PtoCrític|OK|Cancela|Ajuda||||||Est Atual||||Situação") +
        QString(17, u'|');
    d.titles = {{1, QStringLiteral("Registro será incluido")},
                {2, QStringLiteral("Registro será alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    d.tabs = {QStringLiteral("&1-Dados"), QStringLiteral("&2-Imagem")};
    d.closeCheck = win::CloseCheck::AskAbandon;
    d.auditLabel = QStringLiteral("PRODUTO");
    const auto &layout = PRODUTO.layout();
    d.keyDescriptions = {
        {layout.keyIndex(QStringLiteral("CHAVE_01")), QStringLiteral("Filial + Código do produto")},
        {layout.keyIndex(QStringLiteral("CHAVE_05")), QStringLiteral("Grupo_01")}};
    d.finalPassLookups = false; // only the stock room is looked up again at OK
    d.write = writeProduct;

    // Builds the part the four lookups share. The chosen record's key is copied into the product's
    // code field, and readNames then refreshes the names beside the codes. The browse is given by
    // name, so the spelling must match its registration. find is added by each caller, because it
    // needs the record type of its file.
    const auto lookup = [](files::DataFile &file, const char *keyField, const char *browse,
                           const char *button, const char *productField) {
        win::FormLookup l;
        l.file = &file;
        l.keyField = file.fieldIndex(QString::fromLatin1(keyField));
        l.browse = win::NamedProcedures::later(QString::fromLatin1(browse));
        l.copy = {{l.keyField, PRODUTO.fieldIndex(QString::fromLatin1(productField))}};
        l.copied = readNames;
        l.button = QString::fromLatin1(button);
        return l;
    };
    win::FormField room = productField(productDataTab, "CODIGOFILIAL", "Trevolandime:", "@n03",
                                       "@n03", "Código numérico da filial");
    room.readOnly = false; // changed only through its lookup: the entry itself is locked
    room.lookup =
        lookup(FILIAIS, "CODIGOFILIAL", "PesquisaTrevolandimes", "?LookupButton", "CODIGOFILIAL");
    room.lookup->find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
    room.lookup->onFinalPass = true;
    room.entered = readNames;
    win::FormField maker = productField(productDataTab, "CODFABRICANTE", "Fabricante:", "@n06",
                                        "@n06", "Código numérico do fabricante");
    maker.lookup = lookup(FABRICAN, "CODFABRICANTE", "PesquisaFabricantes", "?LookupButton:2",
                          "CODFABRICANTE");
    maker.lookup->find = [] { return FABRICAN.get(FABRICAN.rec().CHAVE_01); };
    win::FormField supplier =
        productField(productDataTab, "CODIGOFORNE", "Fornecedor:", "@n06", "@n06");
    supplier.lookup =
        lookup(FORNECE, "CODIGOFORNE", "PesquisaFornecedor", "?LookupButton:3", "CODIGOFORNE");
    supplier.lookup->find = [] { return FORNECE.get(FORNECE.rec().CHAVE_01); };
    win::FormField group =
        productField(productDataTab, "CODIGOGRUPO", "Código do Grupo:", "@n05", "@n05");
    group.lookup = lookup(GRUPO, "CODIGOGRUPO", "PesquisaGrupos", "?LookupButton:4", "CODIGOGRUPO");
    group.lookup->find = [] { return GRUPO.get(GRUPO.rec().CHAVE_01); };

    win::FormField code = productField(productDataTab, "CODIGOPRODUTO",
                                       "Código do Produto:", "@s15", "@s15", "Código do Produto");
    code.autoEntry = true;
    // Proposes a bar code from the product code when there is none, so a typed one is kept.
    // showBars is needed because both the bars and the bar code control would otherwise still show
    // the old value. The rule never refuses the product code.
    code.rule = []() -> QCoro::Task<bool> {
        auto &pro = PRODUTO.rec();
        if (barcode::isNone(pro.CODIGO_BARRAS.clipped()))
            pro.CODIGO_BARRAS = barcode::proposed(pro.CODIGOPRODUTO.clipped());
        showBars();
        co_return true;
    };
    win::FormField name = productField(productDataTab, "NOMEPRODUTO", "Descrição:", "@s50", "@s50",
                                       "Nome do produto");
    name.autoEntry = true;
    win::FormField package = productField(productDataTab, "EMBALAGEM", "Embalagem:", "@s5", "@s5",
                                          "Tipo da Embalagem, Ex: Caixa/Metro");
    package.autoEntry = true;
    win::FormField bars = productField(productDataTab, "CODIGO_BARRAS", "Código de Barras:", "@s12",
                                       "@s13", "Sequencia numérica do produto");
    bars.autoEntry = true;
    bars.entered = startBarCode;
    bars.rule = checkBarCode;
    win::FormField stock =
        productField(productDataTab, "ESTOQUEATUAL", "Estoque Atual:", "@n-13..2", "@n-13..4",
                     "Posição atual do estoque");
    stock.readOnly = true;
    stock.historyWhenReadOnly = true; // the ditto writes it all the same
    win::FormField cost = productField(productDataTab, "PRECOCUSTO", "Preço de Custo:", "@n-15.`2",
                                       "@n-15..2", "Preço de custo do produto");
    cost.readOnly = true;
    cost.historyWhenReadOnly = true;
    win::FormField status;
    status.tab = productDataTab;
    status.name = QStringLiteral("?PRO:SITUACAO");
    status.prompt = QStringLiteral("Situação");
    status.kind = win::ControlKind::Radio;
    status.dropList = {QStringLiteral("ATIVO"), QStringLiteral("INATIVO")};
    status.tip = QStringLiteral("Se o cliente está ativo ou não");
    // A radio group bound through get/set: the inspection names the field itself.
    status.auditPicture = QStringLiteral("@s8");
    status.auditFile = &PRODUTO;
    status.auditFileLabel = QStringLiteral("PRODUTO");
    status.auditField = PRODUTO.fieldIndex(QStringLiteral("SITUACAO"));
    status.autoEntry = false;
    // The group works with positions in dropList, the record with text. DESATIVO in any case gives
    // 2, and everything else, a blank included, gives 1. Choosing 2 stores DESATIVO although the
    // button reads INATIVO, so code that tests the field has to compare with the stored word.
    status.get = [] {
        return Value::number(rt::Decimal(
            PRODUTO.rec().SITUACAO.clipped().toUpper() == QStringLiteral("DESATIVO") ? 2 : 1));
    };
    status.set = [](const Value &value) {
        PRODUTO.rec().SITUACAO = value.toNumber() == rt::Decimal(2) ? "DESATIVO" : "ATIVO";
    };
    win::FormField picture = productField(productPictureTab, "IMAGEMDIR", "Imagem:", "@s64", "@s64",
                                          "Nome e Caminho da Imagem");
    picture.autoEntry = true;
    // Both callbacks redraw from the buffer, on entering the path and on leaving it. The rule
    // accepts a path that cannot be loaded: the image just goes empty.
    picture.entered = [] {
        if (win::Window *window = win::Window::topOf(rt::Context::current()))
            if (auto *form = window->findChild<win::FormPanel *>())
                showPicture(*form);
    };
    picture.rule = []() -> QCoro::Task<bool> {
        if (win::Window *window = win::Window::topOf(rt::Context::current()))
            if (auto *form = window->findChild<win::FormPanel *>())
                showPicture(*form);
        co_return true;
    };

    // The fields are copied here, so settings made on the variables above must come before this
    // point. The order counts elsewhere: the search flags hide positions 1, 3, 5 and 7, the four
    // names, and productSearchFields numbers its controls by position. Inserting a field among the
    // first eight means changing those flags too.
    d.fields = {
        room,
        shownName(QStringLiteral("?FIL:NOMEFILIAL"),
                  [] { return FILIAIS.rec().NOMEFILIAL.clipped(); }),
        maker,
        shownName(QStringLiteral("?FAB:NOMEFABRICANTE"),
                  [] { return FABRICAN.rec().NOMEFABRICANTE.clipped(); }),
        supplier,
        shownName(QStringLiteral("?FOR:NOMEFORNE"),
                  [] { return FORNECE.rec().NOMEFORNE.clipped(); }),
        group,
        shownName(QStringLiteral("?GRU:NOMEGRUPO"), [] { return GRUPO.rec().NOMEGRUPO.clipped(); }),
        code,
        name,
        package,
        productField(productDataTab, "QUANTEMBALAGEM", "Qtde  Embalagem:", "@N8.", "@n8",
                     "Quantidade do Produto em uma Embaalagem"),
        bars,
        productField(productDataTab, "CA", "CA:", "@n05", "@n05", "Certificado de Aprovação"),
        productField(productDataTab, "VALIDADE", "Validade:", "@d06", "@d06",
                     "Data de validade do produto"),
        productField(productDataTab, "PONTOCRITICO", "Ponto Crítico:", "@n-15..2", "@n13..4",
                     "Quantidade Mínima no Estoque"),
        stock,
        cost,
        status,
        picture};
    d.prime = primeProduct;
    // The state's rate goes into the buffer for insert (1), change (2) and view (6); other
    // requests keep the rate they came with. It is set before openProductForm redisplays the form.
    d.onOpen = [](win::FormPanel &form) {
        if (form.request() == 1 || form.request() == 2 || form.request() == 6)
            applyStateRate();
        openProductForm(form);
    };
    return d;
}

// The rights are read again whenever the window gains the focus.
class ProductForm : public shell::StandardForm
{
public:
    using StandardForm::StandardForm;

protected:
    void gainedFocus() override
    {
        StandardForm::gainedFocus();
        // The focus can arrive when there is no panel, so it is tested first.
        if (panel())
            applyRights(*panel());
    }
};

void productSearchFields(qbe::QBEClass &q)
{
    q.init(QStringLiteral("CadastraProdutos"));
    struct ProductSearchable
    {
        const char *name;
        const char *picture;
        int kind;
        const char *control;
    };
    static const ProductSearchable searchable[] = {
        {"CA", "@n05", qbe::NumberKind, "?PRO:CA"},
        {"CODFABRICANTE", "@n06", qbe::NumberKind, "?PRO:CODFABRICANTE"},
        {"CODIGOFILIAL", "@n03", qbe::NumberKind, "?PRO:CODIGOFILIAL"},
        {"CODIGOFORNE", "@n06", qbe::NumberKind, "?PRO:CODIGOFORNE"},
        {"CODIGOGRUPO", "@n05", qbe::NumberKind, "?PRO:CODIGOGRUPO"},
        {"CODIGOPRODUTO", "@s15", qbe::StringKind, "?PRO:CODIGOPRODUTO"},
        {"CODIGO_BARRAS", "@s12", qbe::StringKind, "?PRO:CODIGO_BARRAS"},
        {"EMBALAGEM", "@s5", qbe::StringKind, "?PRO:EMBALAGEM"},
        {"ESTOQUEATUAL", "@n-13..2", qbe::NumberKind, "?PRO:ESTOQUEATUAL"},
        {"IMAGEMDIR", "@s64", qbe::StringKind, "?PRO:IMAGEMDIR"},
        {"NOMEPRODUTO", "@s50", qbe::StringKind, "?PRO:NOMEPRODUTO"},
        {"PONTOCRITICO", "@n-15..2", qbe::NumberKind, "?PRO:PONTOCRITICO"},
        {"QUANTEMBALAGEM", "@N8.", qbe::NumberKind, "?PRO:QUANTEMBALAGEM"},
        {"SITUACAO", "@s8", qbe::OptionKind, "?PRO:SITUACAO"},
        {"Validade", "@d06", qbe::DateKind, "?PRO:VALIDADE"},
        {"PRECOCUSTO", "@n-15.`2", qbe::NumberKind, "?PRO:PRECOCUSTO"},
    };
    // Each searchable field is tied to its control by name, not by its place in the table. Control
    // numbers start at 1, leaving 0 for a name not found: CA heads the table, but as entry 13 of
    // the field list it gets control 14.
    const auto &fields = productDeclaration().fields;
    for (const ProductSearchable &s : searchable) {
        int control = 0;
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(QString::fromLatin1(s.control), Qt::CaseInsensitive) == 0)
                control = int(i) + 1;
        const QString name = QString::fromLatin1(s.name);
        q.addField(QStringLiteral("PRODUTO"), QStringLiteral("PRO"), name,
                   QStringLiteral("PRODUTO.") + name, QString::fromLatin1(s.picture), QString(),
                   s.kind, true, control);
    }
}

// Criteria are typed, never looked up: the lookup and picture buttons and what only
// shows a record go.
void prepareProductSearch(win::FormPanel &form)
{
    // Found by object name among all descendants, since some of these widgets are added by
    // openProductForm and are not declared controls. A name that is not there is skipped.
    for (const char *name :
         {"?LookupButton", "?LookupButton:2", "?LookupButton:3", "?LookupButton:4", "?BuscaImagem",
          "?TRANSLATEDDATA", "?BotaoToolTip", "?Image1"})
        if (auto *control = form.findChild<QWidget *>(QString::fromLatin1(name)))
            control->hide();
}

// The setup keeps the addresses of these two, so they must live as long as it does. Being static,
// they are shared by every search form of the process.
int productSearchX = 0;
int productSearchY = 0;

const qbe::QbeFormSetup &productSearchSetup()
{
    // Kept static because it holds a pointer to the declaration and is passed by reference to a
    // coroutine that can suspend for as long as the form is open.
    static const qbe::QbeFormSetup setup = [] {
        qbe::QbeFormSetup s;
        s.declaration = &productDeclaration();
        s.fields = productSearchFields;
        // The looked-up names are not searched: hidden while criteria are entered.
        s.flags = {0, 1, 0, 1, 0, 1, 0, 1};
        s.savedX = &productSearchX;
        s.savedY = &productSearchY;
        s.onQuery = prepareProductSearch;
        return s;
    }();
    return setup;
}

} // namespace

// Hands out the very object the form runs on, not a copy.
const win::FormDeclaration &productForm()
{
    return productDeclaration();
}

QCoro::Task<> CadastraProdutos()
{
    // The form is created inside the inner coroutine, so it starts fresh each time the search
    // wrapper calls it and stays alive until its run has ended.
    co_await qbe::runWithSearchMode(productSearchSetup(), []() -> QCoro::Task<> {
        ProductForm procedure(productDeclaration());
        co_await procedure.run();
    });
}

} // namespace catalogue

TREV_COROUTINE_FRAMES_END
