/*
 * Prepares a private data folder, a logged-in user and a catching printer, then lets tests fill
 * the files and run listings against them. The add helpers write records; print() or
 * openSelection() starts a procedure as a coroutine; the printer callback turns its pages into
 * text lines that tests compare with kept texts. The member answer ties these steps together: it
 * is -1 while a procedure runs and takes the procedure's resposta when it ends. Ranges, login
 * handle, printer and ini folders are process-wide, so SetUp and TearDown have to set and reset
 * them around each test.
 */
#include "ListingsFixture.h"

#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/CLIENTES.h"
#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "platform/files/Files.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/TextGenerator.h"
#include "platform/report/TextPage.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/rt/Picture.h"
#include "platform/seclib/SecLib.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

// The base class goes first, then the folders are redirected, and only then are files placed and
// written. A fatal failure here skips the test body, but TearDown still runs.
void ListingsFixture::SetUp()
{
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // A fatal failure inside a called function only leaves that function, so the macro is needed
    // to stop SetUp as well.
    ASSERT_NO_FATAL_FAILURE(
        placeDataFiles({"CLIENTES", "FABRICAN", "FILIAIS", "USUARIO", "REPRESEN", "FORNECE",
                        "HISTORIC", "GRUPO", "PRODUTO"}));
    writeCompany(QStringLiteral("ALMOXARIFADO CENTRAL LTDA"));
    // The ranges as at program start.
    shell::SelectionRanges::Numero1 = shell::SelectionRanges::Numero2 = 0;
    // The ranges are static and keep what an earlier test or window stored, so they are written
    // again before every test.
    shell::SelectionRanges::Numero3 = shell::SelectionRanges::Numero4 = 0;
    shell::SelectionRanges::Numero5 = shell::SelectionRanges::Numero6 = 0;
    shell::SelectionRanges::Numero14 = 0;
    shell::SelectionRanges::Produto1.clear();
    // The upper bound is a run of Z, so that upper-case codes sort below it; the product name
    // bounds further down start empty at both ends instead.
    shell::SelectionRanges::Produto2 = QString(15, u'Z');
    shell::SelectionRanges::NomeProduto_1.clear();
    shell::SelectionRanges::NomeProduto_2.clear();
    shell::SelectionRanges::NomeFornecedor1.clear();
    shell::SelectionRanges::NomeFornecedor2 = QString(40, u'Z');
    shell::SelectionRanges::NomeRepresentante1.clear();
    shell::SelectionRanges::NomeRepresentante2 = QString(40, u'Z');
    shell::SelectionRanges::SoCodigoNome = 0;
    const int16_t user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    // The first user's login serves only to grant the rights and is closed before ANA logs in. The
    // listings then run under ANA's handle.
    const int32_t admin = loginFirstUser();
    // Rights are granted by procedure name, so a further selection window under test needs its
    // name in this list.
    for (const char *name :
         {"LimitaDepartamentosCompleta", "LimitaConsumidores", "LimitaFabricanteCompleta",
          "LimitaFornecedor", "LimitaRepresentante", "LimitaRepresentanteCompleta",
          "LimitaProdutosEstoque", "LimitaProdutosCompleta", "LimitaProdutosResumida"})
        ASSERT_TRUE(security().setRights(admin, user, QString::fromLatin1(name), 0b11));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    // The callback captures this and is stored outside the fixture, so TearDown must take it out
    // before the object dies.
    shell::run::setReportPrinter(
        [this](const report::PageRecorder &pages, const report::PrintOptions &) {
            m_printed.clear();
            m_pages = pages.pageCount();
            // Held by the fixture itself, so a test can still render the page after the run is
            // over.
            m_firstPage = pages.page(0);
            // The text output as the program writes it, every page in one file.
            report::TextGenerator text;
            text.setOutputFile(folder() + QStringLiteral("/saida-texto.txt"));
            // Emptied before the export, so a failed export leaves no text from an earlier run.
            m_textOutput.clear();
            if (report::PageExporter::run(pages, {}, text)) {
                QFile written(text.outputFile());
                if (written.open(QIODevice::ReadOnly))
                    m_textOutput = QString::fromUtf8(written.readAll());
            }
            // The run's date and time change from run to run.
            const QString today = rt::Picture::parse(u"@d06").format(rt::today());
            // Matches only a full hh:mm:ss: 14:05:09 becomes <hora>, while 14:05 alone stays as
            // printed.
            static const QRegularExpression clock(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b"));
            for (int i = 0; i < pages.pageCount(); ++i) {
                // The separator goes between pages, not after the last: two pages give the first
                // page's lines, <page>, then the second's.
                if (i > 0)
                    m_printed << QStringLiteral("<page>");
                for (QString line : report::TextPage::lines(*pages.page(i)))
                    m_printed << line.replace(today, QStringLiteral("<hoje>"))
                                     .replace(clock, QStringLiteral("<hora>"));
            }
            // A failed text export does not fail the print; it shows only as an empty
            // textOutput().
            return true;
        });
    // Shorter than the 50 that TearDown puts back, to keep the runs quick.
    shell::run::reportTickInterval = 10;
    recorder.answers[QStringLiteral("Previsão")] = 2; // "&Não": straight to the printer
}

// Undoes SetUp. Windows are closed first, while the printer, login and folders they may still use
// are in place. The check is an EXPECT, so the remaining cleanup goes on even if a window refuses
// to close.
void ListingsFixture::TearDown()
{
    EXPECT_TRUE(harness.closeAll());
    shell::run::setReportPrinter({});
    shell::run::reportTickInterval = 50;
    shell::ShellGlobals::loginHandle = 0;
    // SetUp does not touch this name, so a value left by a run would otherwise reach the next
    // test.
    shell::ShellGlobals::reportHeaderName.clear();
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    m_current.reset();
    SecurityFixture::TearDown();
}

// Consumers live in HISTORIC, with the department number in GRUPOHISTORICO. Like the other add
// helpers, it works in a context of its own, opens the file, adds one record and closes it again.
void ListingsFixture::addConsumer(const Consumer &consumer)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::HISTORIC.open());
    auto &his = data::HISTORIC.rec();
    // Empties the record buffer first, so that fields not set below do not carry over old values.
    his.clear();
    his.GRUPOHISTORICO = consumer.department;
    his.CODIGOHISTORICO = consumer.code;
    his.NOMEHISTORICO = QString::fromUtf8(consumer.name);
    his.CARGO = QString::fromUtf8(consumer.job);
    his.TELEFONES = QString::fromUtf8(consumer.phones);
    ASSERT_TRUE(data::HISTORIC.add()) << qPrintable(files::error());
    data::HISTORIC.close();
}

// Departments are CLIENTES records. Address and phone are derived from the code, which makes each
// record recognisable in the output: code 7 gives "RUA 7" and "(63) 3215-0007".
void ListingsFixture::addDepartment(quint32 code, const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::CLIENTES.open());
    auto &cli = data::CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = code;
    cli.NOMECLIENTE = name;
    cli.ENDERECOR = QStringLiteral("RUA %1").arg(code);
    cli.CIDADER = QStringLiteral("PALMAS");
    cli.ESTADOR = QStringLiteral("TO");
    cli.CEP_R = QStringLiteral("77000000");
    // Pads to at least four digits; a code above 9999 is not cut and makes the number longer.
    cli.TELEFONES = QStringLiteral("(63) 3215-%1").arg(code, 4, 10, QChar(u'0'));
    ASSERT_TRUE(data::CLIENTES.add()) << qPrintable(files::error());
    data::CLIENTES.close();
}

// The date is passed on as the digits the caller gives, and the default empty text leaves the
// maker without one.
void ListingsFixture::addManufacturer(const Maker &maker)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::FABRICAN.open());
    auto &fab = data::FABRICAN.rec();
    fab.clear();
    fab.CODFABRICANTE = maker.code;
    fab.NOMEFABRICANTE = maker.name;
    fab.TELEFONES = maker.phones;
    fab.CONTATO = maker.contact;
    fab.DATACADASTRO = maker.date;
    fab.OBS = maker.remarks;
    ASSERT_TRUE(data::FABRICAN.add()) << qPrintable(files::error());
    data::FABRICAN.close();
}

// Keeps a single company record: the first one in record order is updated if it exists, otherwise
// one is added. A second call therefore renames the company rather than adding another.
void ListingsFixture::writeCompany(const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::USUARIO.open());
    data::USUARIO.setRecordOrder();
    const bool found = data::USUARIO.next();
    // Cleared only for a new record; an existing one keeps its other fields when it is put back.
    if (!found)
        data::USUARIO.rec().clear();
    data::USUARIO.rec().USUARIOEMPRESA = name;
    ASSERT_TRUE(found ? data::USUARIO.put() : data::USUARIO.add()) << qPrintable(files::error());
    data::USUARIO.close();
}

// Rooms are FILIAIS records; a product refers to one by the same CODIGOFILIAL.
void ListingsFixture::addRoom(quint16 code, const char *name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::FILIAIS.open());
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = code;
    fil.NOMEFILIAL = QString::fromUtf8(name);
    ASSERT_TRUE(data::FILIAIS.add()) << qPrintable(files::error());
    data::FILIAIS.close();
}

// Products default to group 1 but addProduct() creates no group, so a test that needs the group's
// record adds it here.
void ListingsFixture::addGroup(quint32 code, const char *name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::GRUPO.open());
    auto &gru = data::GRUPO.rec();
    gru.clear();
    gru.CODIGOGRUPO = code;
    gru.NOMEGRUPO = QString::fromUtf8(name);
    ASSERT_TRUE(data::GRUPO.add()) << qPrintable(files::error());
    data::GRUPO.close();
}

// Contact and address are the same for every supplier; only code, name and phones tell them apart
// in the output.
void ListingsFixture::addSupplier(quint32 code, const char *name, const char *phones)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::FORNECE.open());
    auto &f = data::FORNECE.rec();
    f.clear();
    f.CODIGOFORNE = code;
    f.NOMEFORNE = name;
    f.TELEFONES = phones;
    f.CONTATO = "VENDAS";
    f.ENDERECOR = "RUA DO COMERCIO, 10";
    ASSERT_TRUE(data::FORNECE.add()) << qPrintable(files::error());
    data::FORNECE.close();
}

// Everything but code, name and remarks is fixed, so differences between printed representatives
// come from those three alone.
void ListingsFixture::addRepresentative(quint32 code, const char *name, const char *remarks)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::REPRESEN.open());
    auto &r = data::REPRESEN.rec();
    r.clear();
    r.CODIGOREPRESENT = code;
    r.NOMEREPRESENT = name;
    r.DATACADASTRO = "81535";
    r.ENDERECOR = "AV. TEOTONIO SEGURADO, 201";
    r.CIDADER = "PALMAS";
    r.ESTADOR = "TO";
    r.CEP_R = "77001002";
    r.TELEFONES = "(63) 3214-0000";
    r.OBS = remarks;
    ASSERT_TRUE(data::REPRESEN.add()) << qPrintable(files::error());
    data::REPRESEN.close();
}

// Writes only the product; the room, supplier and group it names must be added separately if a
// listing is to find them.
void ListingsFixture::addProduct(const Product &product)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::PRODUTO.open());
    auto &pro = data::PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = product.room;
    pro.CODIGOPRODUTO = QString::fromUtf8(product.code);
    pro.NOMEPRODUTO = QString::fromUtf8(product.name);
    pro.CODIGOFORNE = product.supplier;
    pro.CODIGOGRUPO = product.group;
    pro.EMBALAGEM = "CX";
    pro.QUANTEMBALAGEM = 1200;
    // The three amounts must be text that Decimal::parse accepts, such as "12.5" with a point,
    // because the result is dereferenced unchecked.
    pro.ESTOQUEATUAL = *rt::Decimal::parse(std::string_view(product.stock));
    pro.PONTOCRITICO = *rt::Decimal::parse(std::string_view(product.critical));
    pro.PRECOCUSTO = *rt::Decimal::parse(std::string_view(product.cost));
    pro.SITUACAO = QString::fromUtf8(product.status);
    pro.IMAGEMDIR = QString::fromUtf8(product.picture);
    ASSERT_TRUE(data::PRODUTO.add()) << qPrintable(files::error());
    data::PRODUTO.close();
}

// Clears the earlier pages before starting, so a listing that prints nothing leaves no lines, zero
// pages and no first page. Returns false if the procedure has not ended when the harness stops
// waiting.
bool ListingsFixture::print(win::Procedure listing)
{
    answer = -1;
    m_printed.clear();
    m_pages = 0;
    m_firstPage.reset();
    harness.start([this, listing]() -> QCoro::Task<> {
        co_await listing();
        // Read inside the coroutine, where the current context is still the one the listing ran
        // on.
        answer = rt::Context::current().resposta;
    });
    return harness.waitFor([&] { return answer != -1; });
}

// Returns while the window is still open; answer changes only once the window closes. Close it and
// wait for that before starting another procedure, since both would write the same member.
QWidget *ListingsFixture::openSelection(win::Procedure window, const QString &procedure)
{
    answer = -1;
    m_printed.clear();
    harness.start([this, window]() -> QCoro::Task<> {
        co_await window();
        answer = rt::Context::current().resposta;
    });
    return harness.find(procedure);
}

// Keyboard focus needs an active window, and type() depends on focus moving. A window that fails
// to become active is recorded as a failure but still returned.
QWidget *ListingsFixture::open(win::Procedure window, const char *procedure)
{
    QWidget *w = openSelection(window, QString::fromLatin1(procedure));
    if (w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
}

// Leaving with Tab matters: the tests expect the lookup and the stored bound right after this
// call, without pressing OK.
void ListingsFixture::type(const char *entry, const QString &text)
{
    auto *edit = harness.find<QLineEdit>(QString::fromLatin1(entry));
    ASSERT_TRUE(edit) << entry;
    edit->setFocus();
    // Without the selection the keys would be added to the old content, such as the run of Z in an
    // upper bound.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

QString ListingsFixture::entryText(const char *entry)
{
    auto *edit = harness.find<QLineEdit>(QString::fromLatin1(entry));
    return edit ? edit->text() : QStringLiteral("<none>");
}

// Relies on openSelection() having set answer to -1; if the button is not found or clicked, it
// returns false without waiting.
bool ListingsFixture::pressOk()
{
    return harness.click(QStringLiteral("?OkButton")) &&
           harness.waitFor([&] { return answer != -1; });
}

// A missing file yields one line naming it, so the comparison fails with the reason in view.
QStringList ListingsFixture::expected(const QString &name)
{
    QFile file(QStringLiteral(TREV_LISTINGS_EXPECTED "/") + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no expected text %1>").arg(name)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A file ending in a newline splits into an extra empty line: "a\nb\n" gives a, b and an empty
    // string, which is dropped here.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ListingsFixture::keepActual(const QString &name, const QStringList &lines)
{
    // Beside the test in the build folder, never in the source tree.
    QFile file(name + QStringLiteral(".actual.txt"));
    // Ends the text with a newline that expected() strips again, so the written file can serve as
    // a kept text unchanged.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((lines.join(u'\n') + u'\n').toUtf8());
}
