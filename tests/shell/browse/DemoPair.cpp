/*
 * Declares a small pair of windows for the browse tests: a manufacturers browse with its form, and
 * a representatives browse that the form opens as a lookup. Each declaration is built on first use
 * and then shared, unchanged, by later calls. Whatever a test varies is therefore read at run
 * time, through callbacks or when a procedure starts, from variables such as representativeLimit
 * and representativeRequired. The declarations refer to the procedures only as functions to call
 * later, so browse, form and lookup can name each other without building one another in a loop.
 */
#include "DemoPair.h"

#include "shell/browse/StandardBrowse.h"
#include "shell/browse/StandardForm.h"

#include "data/files/FABRICAN.h"
#include "data/files/REPRESEN.h"

#include <QDate>

namespace demo {

using data::FABRICAN;
using data::REPRESEN;
using files::expr::Value;

namespace {

// Columns and form fields refer to a file's field by its index, so the name is looked up once,
// while the declaration is built.
int fab(const char *name)
{
    return FABRICAN.fieldIndex(QString::fromLatin1(name));
}

int rep(const char *name)
{
    return REPRESEN.fieldIndex(QString::fromLatin1(name));
}

// Gives the key's index in the file's layout, which is how a tab names its sort order.
int key(files::DataFile &file, const char *name)
{
    return file.layout().keyIndex(QString::fromLatin1(name));
}

} // namespace

const win::BrowseDeclaration &manufacturers()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("PesquisaDemoFabricantes");
        d.title = QStringLiteral("Fabricantes");
        d.file = &FABRICAN;
        // Becomes part of the INI entry names, as in ktSelectedTab90_ and ktBrowseFormat90_;
        // changing it would orphan saved settings and break the tests that read them.
        d.iniNumber = 90;
        // The paging tests count reads and rows against this page size.
        d.rows = 12;
        d.form = CadastraDemoFabricantes;

        win::BrowseTab byName;
        byName.text = QStringLiteral("&Nome");
        byName.key = key(FABRICAN, "CHAVE_02");
        byName.locator = win::LocatorKind::Incremental;
        byName.thumb = win::ThumbKind::Text;
        byName.textStepFlags = 1;
        win::BrowseTab byCode;
        byCode.text = QStringLiteral("&Código");
        byCode.key = key(FABRICAN, "CHAVE_01");
        byCode.locator = win::LocatorKind::Step;
        byCode.thumb = win::ThumbKind::Numeric;
        win::BrowseTab byRepresentative;
        byRepresentative.text = QStringLiteral("&Representante");
        // This tab sorts by an expression instead of a key: by representative first, then by name
        // regardless of case.
        byRepresentative.order =
            QStringLiteral("+FAB:CODIGOREPRESENTANTE,+UPPER(FAB:NOMEFABRICANTE)");
        byRepresentative.rangeField = QStringLiteral("FAB:CODIGOREPRESENTANTE");
        // A callback, because the declaration is built only once: a value stored here would freeze
        // representativeLimit at what it was on first use.
        byRepresentative.rangeValue = [] {
            return Value::number(rt::Decimal(qint64(representativeLimit)));
        };
        byRepresentative.locator = win::LocatorKind::Incremental;
        byRepresentative.thumb = win::ThumbKind::Text;
        // Tests choose tabs by this order: 0 is the name, 1 the code, 2 the representative.
        d.tabs = {byName, byCode, byRepresentative};

        auto column = [](const char *header, int field, const char *picture, int width,
                         Qt::Alignment alignment = Qt::AlignLeft) {
            win::BrowseColumn c;
            // Headers can hold accented letters, as in "Código", and so are read as UTF-8; the
            // pictures are plain ASCII.
            c.header = QString::fromUtf8(header);
            c.field = field;
            c.picture = QString::fromLatin1(picture);
            c.width = width;
            c.alignment = alignment;
            return c;
        };
        // The order matters to the tests, which read the code from column 0 and the name from
        // column 1, and to the colour rule below, which is set on column 1. The name's width of
        // 220 is checked too.
        d.columns = {column("Código", fab("CODFABRICANTE"), "@n_6", 60, Qt::AlignRight),
                     column("Nome", fab("NOMEFABRICANTE"), "@s40", 220),
                     column("Cidade", fab("CIDADER"), "@s15", 110),
                     column("UF", fab("ESTADOR"), "@s2", 30),
                     column("CEP", fab("CEP_R"), "@P#####-###P", 80),
                     column("Repr.", fab("CODIGOREPRESENTANTE"), "@n_6B", 60, Qt::AlignRight)};
        // Inactive manufacturers (no city) show in grey.
        d.columns[1].colours = [] {
            // Gets no row as an argument: it judges the record in FABRICAN's buffer, which must be
            // that of the row being coloured.
            win::CellColours c;
            if (FABRICAN.rec().CIDADER.clipped().isEmpty())
                c.foreground = QColor(0x80, 0x80, 0x80);
            return c;
        };
        return d;
    }();
    return d;
}

const win::BrowseDeclaration &representatives()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("PesquisaDemoRepresentantes");
        d.title = QStringLiteral("Representantes");
        d.file = &REPRESEN;
        d.iniNumber = 91;
        d.rows = 8;
        // This browse has no form, so the buttons that would need one are left out.
        d.insertButton = d.changeButton = d.deleteButton = false;
        win::BrowseTab byName;
        byName.text = QStringLiteral("&Nome");
        byName.key = key(REPRESEN, "CHAVE_02");
        byName.locator = win::LocatorKind::Incremental;
        win::BrowseTab byCode;
        byCode.text = QStringLiteral("&Código");
        byCode.key = key(REPRESEN, "CHAVE_01");
        byCode.locator = win::LocatorKind::Step;
        d.tabs = {byName, byCode};
        win::BrowseColumn code;
        code.header = QStringLiteral("Código");
        code.field = rep("CODIGOREPRESENT");
        code.picture = QStringLiteral("@n_6");
        code.alignment = Qt::AlignRight;
        win::BrowseColumn name;
        name.header = QStringLiteral("Nome");
        name.field = rep("NOMEREPRESENT");
        name.width = 220;
        d.columns = {code, name};
        return d;
    }();
    return d;
}

const win::FormDeclaration &manufacturerForm()
{
    static const win::FormDeclaration d = [] {
        win::FormDeclaration d;
        d.procedure = QStringLiteral("CadastraDemoFabricantes");
        d.file = &FABRICAN;
        // The lookup below reads this second file while the form is open.
        d.files = {&REPRESEN};
        d.iniNumber = 92;
        // Keyed by the request the form is called with: 1 inserts, 2 changes, 6 views.
        d.titles = {{1, QStringLiteral("Incluindo um fabricante")},
                    {2, QStringLiteral("Alterando um fabricante")},
                    {6, QStringLiteral("Visualizando um fabricante")}};
        d.tabs = {QStringLiteral("&Geral"), QStringLiteral("&Endereço")};
        d.closeCheck = win::CloseCheck::AskSave;

        // Builds a field bound to a FABRICAN column. The control's name is "?FAB:" plus the
        // column's name, and tests and CadastraDemoFabricantes() find controls by it; tab is an
        // index into d.tabs.
        auto field = [](const char *name, const char *prompt, int tab, const char *picture) {
            win::FormField f;
            f.name = QStringLiteral("?FAB:") + QString::fromLatin1(name);
            f.prompt = QString::fromUtf8(prompt);
            f.tab = tab;
            f.field = fab(name);
            f.picture = QString::fromLatin1(picture);
            return f;
        };
        win::FormField code = field("CODFABRICANTE", "&Código:", 0, "@n_6");
        code.required = true;
        code.tip = QStringLiteral("Código do fabricante");
        win::FormField name = field("NOMEFABRICANTE", "&Nome:", 0, "@s40");
        name.required = true;
        win::FormField representative = field("CODIGOREPRESENTANTE", "&Representante:", 0, "@n_6B");
        win::FormLookup lookup;
        lookup.file = &REPRESEN;
        lookup.keyField = rep("CODIGOREPRESENT");
        // Searches by the code already in REPRESEN's buffer, so keyField has to be filled before
        // this is called.
        lookup.find = [] { return REPRESEN.get(REPRESEN.rec().CHAVE_01); };
        lookup.browse = PesquisaDemoRepresentantes;
        // Pairs of source and target: the representative's code goes from REPRESEN into the
        // manufacturer's record.
        lookup.copy = {{rep("CODIGOREPRESENT"), fab("CODIGOREPRESENTANTE")}};
        // The name is not stored with the manufacturer; it is only kept in representativeName for
        // the display field below.
        lookup.copied = [] { representativeName = REPRESEN.rec().NOMEREPRESENT.clipped(); };
        lookup.button = QStringLiteral("?CallLookupRepresentante");
        representative.lookup = lookup;
        // Has no file column behind it: get and set work on representativeName. It is read-only
        // and kept out of the history, as its content follows from the representative's code.
        win::FormField shownName;
        shownName.name = QStringLiteral("?LOC:NomeRepresentante");
        shownName.prompt = QStringLiteral("Nome do representante:");
        shownName.get = [] { return Value::string(representativeName); };
        shownName.set = [](const Value &v) { representativeName = v.toText(); };
        shownName.readOnly = true;
        shownName.history = false;
        win::FormField address = field("ENDERECOR", "En&dereço:", 1, "@s40");
        win::FormField city = field("CIDADER", "C&idade:", 1, "@s15");
        city.upper = true;
        win::FormField state = field("ESTADOR", "&UF:", 1, "@s2");
        state.kind = win::ControlKind::DropList;
        // Has to include "SP", which prime() gives to new records.
        state.dropList = {QStringLiteral("MG"), QStringLiteral("PR"), QStringLiteral("RJ"),
                          QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SP")};
        win::FormField zip = field("CEP_R", "C&EP:", 1, "@P#####-###P");
        d.fields = {code, name, representative, shownName, address, city, state, zip};
        // Sets the starting values of a new record.
        d.prime = [] {
            // Stored as text. In Qt's format capital MM is the month, while mm would be minutes.
            FABRICAN.rec().DATACADASTRO = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
            FABRICAN.rec().ESTADOR = "SP";
            // The variable outlives the form, so without this a new record would show the
            // representative of the one before.
            representativeName.clear();
        };
        return d;
    }();
    return d;
}

QCoro::Task<> PesquisaDemoFabricantes()
{
    co_await shell::runBrowse(manufacturers());
}

QCoro::Task<> CadastraDemoFabricantes()
{
    // A second declaration instead of a change to the shared one, which is const and would carry
    // the requirement into later tests.
    static const win::FormDeclaration withRequiredRepresentative = [] {
        win::FormDeclaration d = manufacturerForm();
        for (win::FormField &f : d.fields)
            f.required = f.required || f.name == u"?FAB:CODIGOREPRESENTANTE";
        return d;
    }();
    // The flag is read at each call, so a test sets it before opening the form. Both choices are
    // static objects, so the reference stays valid while the form is suspended.
    co_await shell::runForm(representativeRequired ? withRequiredRepresentative
                                                   : manufacturerForm());
}

QCoro::Task<> PesquisaDemoRepresentantes()
{
    // Runs on its own or as the form's lookup.
    co_await shell::runBrowse(representatives());
}

} // namespace demo
