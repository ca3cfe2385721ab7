/*
 * Builds the declarations of a browse of representatives with its form and of a browse of
 * manufacturers without one, and runs them as coroutines. Each declaration is a local static,
 * built on the first call and handed out by reference, so callers share one object. The browse
 * reaches its form through the procedure stored in its form member, which runs
 * representativeForm(). The hooks patternTags, patternSearch and patternAfterRead are read when
 * the lambdas run, not when the declaration is built, so they can be changed between runs.
 */
#include "PatternDemo.h"

#include "shell/browse/StandardBrowse.h"
#include "shell/browse/StandardForm.h"

#include "data/files/FABRICAN.h"
#include "data/files/REPRESEN.h"

namespace patterndemo {

using data::FABRICAN;
using data::REPRESEN;

namespace {

// The header is read as UTF-8 because titles such as "Código" have accents; the pictures are plain
// ASCII.
win::BrowseColumn patternColumn(const char *header, int field, const char *picture, int width)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = field;
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    return c;
}

// Finds the field by name, so the declarations do not depend on the order of the fields in the
// file.
int representativeField(const char *name)
{
    return REPRESEN.fieldIndex(QString::fromLatin1(name));
}

} // namespace

const win::BrowseDeclaration &representatives()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("PesquisaPadraoRepresentantes");
        d.title = QStringLiteral("Representantes");
        d.file = &REPRESEN;
        d.iniNumber = 93;
        d.rows = 10;
        d.form = CadastraPadraoRepresentantes;
        // An index into d.tabs as filled below, so byName has to stay the first tab.
        d.alphabetTab = 0;
        // Judges the record that REPRESEN holds at the moment of the call, by its pointer. With
        // patternTags empty no row passes.
        d.tagFilter = [] { return patternTags.count(REPRESEN.pointer()) > 0; };
        // With no patternSearch set, the search answers 2 at once.
        d.search = []() -> QCoro::Task<int> { co_return patternSearch ? patternSearch() : 2; };

        win::BrowseTab byName;
        byName.text = QStringLiteral("&1-Nome");
        byName.key = REPRESEN.layout().keyIndex(u"CHAVE_02");
        byName.locator = win::LocatorKind::Step;
        win::BrowseTab byCode;
        byCode.text = QStringLiteral("&2-Código");
        byCode.key = REPRESEN.layout().keyIndex(u"CHAVE_01");
        byCode.locator = win::LocatorKind::Entry;
        byCode.entry = {QStringLiteral("?REP:CODIGOREPRESENT"),
                        QStringLiteral("@n06"),
                        QStringLiteral("Código do representante"),
                        {}};
        byCode.thumb = win::ThumbKind::Numeric;
        win::BrowseTab typed;
        typed.text = QStringLiteral("&3-Digitado");
        // The same key as the second tab, so the same order of rows; the two differ in how a row
        // is located.
        typed.key = byCode.key;
        typed.locator = win::LocatorKind::Incremental;
        typed.scrollClearsLocator = true;
        d.tabs = {byName, byCode, typed};
        d.columns = {patternColumn("Código", representativeField("CODIGOREPRESENT"), "@n06", 60),
                     patternColumn("Nome", representativeField("NOMEREPRESENT"), "@s40", 260)};
        return d;
    }();
    return d;
}

const win::FormDeclaration &representativeForm()
{
    static const win::FormDeclaration d = [] {
        win::FormDeclaration d;
        d.procedure = QStringLiteral("CadastraPadraoRepresentantes");
        d.file = &REPRESEN;
        d.iniNumber = 94;
        // Copies the procedure name, so it has to come after procedure is set.
        d.accessName = d.procedure;
        // One bar between the two names and 30 after them make 31, which part the text into 32
        // places, the last 30 of them empty.
        d.rightsTemplate = QStringLiteral("Access|Tela") + QString(30, u'|');
        d.screenRight = 2;
        d.closeCheck = win::CloseCheck::AskAbandon;
        win::FormField code;
        code.name = QStringLiteral("?REP:CODIGOREPRESENT");
        code.prompt = QStringLiteral("&Código:");
        code.field = representativeField("CODIGOREPRESENT");
        code.picture = QStringLiteral("@n06");
        // The clerk cannot type the code: it is the field that the numbering below is set up for.
        code.readOnly = true;
        win::FormField name;
        name.name = QStringLiteral("?REP:NOMEREPRESENT");
        name.prompt = QStringLiteral("&Nome:");
        name.field = representativeField("NOMEREPRESENT");
        name.picture = QStringLiteral("@s40");
        name.required = true;
        d.fields = {code, name};
        win::FormNumbering numbering;
        // The return type is spelled out so that the lambda gives a reference to the key in the
        // current record; a plain lambda would return a copy.
        numbering.key = []() -> const files::Key & { return REPRESEN.rec().CHAVE_01; };
        numbering.field = code.field;
        numbering.dateField = representativeField("DATACADASTRO");
        numbering.afterRead = [] {
            // Tested at each call, since the hook may be unset.
            if (patternAfterRead)
                patternAfterRead();
        };
        d.numbering = numbering;
        return d;
    }();
    return d;
}

const win::BrowseDeclaration &manufacturers()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("PesquisaPadraoFabricantes");
        d.title = QStringLiteral("Fabricantes");
        d.file = &FABRICAN;
        d.iniNumber = 95;
        d.rows = 10;
        win::BrowseTab byName;
        byName.text = QStringLiteral("&1-Nome");
        byName.key = FABRICAN.layout().keyIndex(u"CHAVE_02");
        byName.locator = win::LocatorKind::Step;
        byName.thumb = win::ThumbKind::Text;
        // Copied after byName is complete, so key and thumb are the same and only the text and the
        // locator are replaced.
        win::BrowseTab typed = byName;
        typed.text = QStringLiteral("&2-Digitado");
        typed.locator = win::LocatorKind::Incremental;
        d.tabs = {byName, typed};
        d.columns = {patternColumn("Código", FABRICAN.fieldIndex(u"CODFABRICANTE"), "@n06", 60),
                     patternColumn("Nome", FABRICAN.fieldIndex(u"NOMEFABRICANTE"), "@s40", 260)};
        return d;
    }();
    return d;
}

QCoro::Task<> PesquisaPadraoRepresentantes()
{
    // The task ends only when the browse does. The declaration is static, so the reference stays
    // valid while the coroutine is suspended.
    co_await shell::runBrowse(representatives());
}

QCoro::Task<> CadastraPadraoRepresentantes()
{
    co_await shell::runForm(representativeForm());
}

QCoro::Task<> PesquisaPadraoFabricantes()
{
    co_await shell::runBrowse(manufacturers());
}

} // namespace patterndemo
