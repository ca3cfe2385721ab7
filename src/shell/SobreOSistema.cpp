/*
 * Shows the about page in a small browser window. prepare() writes the HTML file to the working
 * folder, windowShown() puts its path in the address entry and calls go(), and go() turns the
 * entry's text into an address for open(). Clicked links reach open() as well, which chooses
 * between this window and the user's own browser. When the source changes, pageShown() brings the
 * window title and the address entry into line with it.
 */
#include "shell/SobreOSistema.h"

#include "data/FileUtilities.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {

// One text serves as both label and tip. The style is set because a QToolButton shows just its
// icon by default.
QToolButton *browserButton(QWidget *parent, const QString &name, const QString &text,
                           const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    WindowProcedure::setButton(button, text, text, icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// Only web and mail addresses leave the window: files open here, with the history.
bool goesToUserBrowser(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

} // namespace

SobreOSistema::SobreOSistema() : WindowProcedure(QStringLiteral("SobreOSistema"))
{
    setAutoEntry(true); // the address entry keeps its history
}

// Worked out from the current folder at each call, so prepare() and windowShown() agree on the
// file as long as the working folder does not change between them.
QString SobreOSistema::pagePath()
{
    return QDir::current().filePath(QLatin1String(pageFile));
}

// Builds the whole page in memory. The points and features go in as HTML just as they stand, so an
// ampersand or angle bracket added to one has to be written as an entity.
QString SobreOSistema::pageText(const QString &version)
{
    const QString points[] = {
        QStringLiteral("Estoque por almoxarifado, sempre conferido a cada movimento"),
        QStringLiteral("Entradas digitadas ou importadas do XML da NF-e"),
        QStringLiteral("Saídas por departamento e funcionário"),
        QStringLiteral("Controle de entrega de EPI"),
        QStringLiteral("Vários usuários ao mesmo tempo, com senha e direitos de acesso"),
        QStringLiteral("Relatórios, etiquetas e exportação para CSV"),
        QStringLiteral("Suporte direto com quem faz o sistema"),
    };
    const QString features[] = {
        QStringLiteral("Várias empresas (até 9.999)"),
        QStringLiteral("Almoxarifados"),
        QStringLiteral("Fornecedores"),
        QStringLiteral("Produtos"),
        QStringLiteral("Posição de estoque com ponto crítico"),
        QStringLiteral("Saldo de produtos"),
        QStringLiteral("Gráfico da curva ABC"),
    };
    // The head declares iso-8859-1; the file has to be written in that encoding for the accented
    // letters to read correctly.
    QString page = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
        "<title>Sobre o Sistema</title>\n"
        "<style type=\"text/css\">body { scrollbar-face-color: #ffffcc; "
        "scrollbar-arrow-color: #800000; scrollbar-track-color: #ffffee; }</style>\n"
        "</head><body bgcolor=\"#ffffcc\">\n"
        "<div align=\"center\">\n"
        "<h1><font color=\"#0000ff\">Controle de Trevolandime-VKT</font></h1>\n");
    // The version comes from outside this function, so it is trimmed and escaped: " 005.0002.11 "
    // appears as "Versão: 005.0002.11".
    page += QStringLiteral("<h2>Versão: %1</h2>\n").arg(version.trimmed().toHtmlEscaped());
    page += QStringLiteral("<h3>Suporte: suporte@trevolandime.com.br e "
                           "atendimento@trevolandime.com.br</h3>\n</div>\n");
    page += QStringLiteral("<p><h3><font color=\"#800000\">O que oferecemos a você:</font></h3>"
                           "\n<ul>\n");
    for (const QString &point : points)
        page += QStringLiteral("<li>%1</li>\n").arg(point);
    page += QStringLiteral("</ul></p>\n<p><h3><font color=\"#800000\">Abaixo algumas "
                           "funcionalidades deste sistema:</font></h3>\n<ul>\n");
    for (const QString &feature : features)
        page += QStringLiteral("<li>%1</li>\n").arg(feature);
    page += QStringLiteral("</ul></p>\n<br><br>\n</body></html>");
    return page;
}

void SobreOSistema::createControls(ProcedureWindow &window)
{
    window.setObjectName(QStringLiteral("P196$WINDOW"));
    window.setWindowTitle(QStringLiteral("Sobre o Sistema"));
    auto *layout = new QVBoxLayout(&window);

    auto *toolbar = new QWidget(&window);
    toolbar->setObjectName(QStringLiteral("?TOOLBAR1"));
    auto *bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    m_url = new QLineEdit(toolbar);
    m_url->setObjectName(QStringLiteral("?LOC:URL"));
    // The limit also applies to setText(), so a longer path put in by pageShown() is cut to 255
    // characters.
    m_url->setMaxLength(255);
    bar->addWidget(m_url, 1);
    auto *back = browserButton(toolbar, QStringLiteral("?BTN_BACK"), QStringLiteral("Volta"),
                               QStringLiteral("btnback.ico"));
    auto *forward =
        browserButton(toolbar, QStringLiteral("?BTN_FORWARD"), QStringLiteral("Para a Frente"),
                      QStringLiteral("btnforward.ico"));
    auto *goButton = browserButton(toolbar, QStringLiteral("?BTN_GO"), QStringLiteral("Ir"),
                                   QStringLiteral("btngo.ico"));
    auto *refreshButton =
        browserButton(toolbar, QStringLiteral("?BTN_REFRESH"), QStringLiteral("Atualizar"),
                      QStringLiteral("btnrefresh.ico"));
    auto *closeButton = new QPushButton(toolbar);
    closeButton->setObjectName(QStringLiteral("?CloseButton"));
    setButton(closeButton, QStringLiteral("&Sair"));
    // The casts give the list one element type; QToolButton and QPushButton pointers together
    // would not let it be deduced.
    for (QWidget *button : {static_cast<QWidget *>(back), static_cast<QWidget *>(forward),
                            static_cast<QWidget *>(goButton), static_cast<QWidget *>(refreshButton),
                            static_cast<QWidget *>(closeButton)})
        bar->addWidget(button);
    layout->addWidget(toolbar);

    auto *message = new QLabel(&window);
    message->setObjectName(QStringLiteral("?LOC:MENSAGEM"));
    message->hide(); // nothing sets it
    layout->addWidget(message);

    // Visible from the opening until the first pageShown() hides it.
    m_loading = new QLabel(QStringLiteral("Carregando o formulário. Aguarde..."), &window);
    m_loading->setObjectName(QStringLiteral("?STRING1"));
    layout->addWidget(m_loading);

    m_browser = new QTextBrowser(&window);
    m_browser->setObjectName(QStringLiteral("?JHtmlCtrl"));
    // The browser just reports a clicked link and leaves the navigation to open(); otherwise it
    // would also load the link itself, web addresses included.
    m_browser->setOpenLinks(false);
    m_browser->setMinimumSize(560, 380);
    layout->addWidget(m_browser, 1);

    m_status = new QLabel(&window);
    m_status->setObjectName(QStringLiteral("?StatusZone1"));
    layout->addWidget(m_status);

    // The history starts empty and the browser signals availability later, so both buttons begin
    // disabled.
    back->setEnabled(false);
    forward->setEnabled(false);
    QObject::connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    QObject::connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    QObject::connect(m_browser, &QTextBrowser::sourceChanged, &window, [this] { pageShown(); });
    // Leaving a link sends an empty address, which clears the status text again.
    QObject::connect(m_browser, &QTextBrowser::highlighted, m_status,
                     [this](const QUrl &link) { m_status->setText(link.toDisplayString()); });
    // A link is resolved against the page it stands on: "b.htm" on C:/Dados/a.htm opens
    // C:/Dados/b.htm.
    QObject::connect(m_browser, &QTextBrowser::anchorClicked, &window,
                     [this](const QUrl &link) { open(m_browser->source().resolved(link)); });
    window.on(back, &QToolButton::clicked, [this] { m_browser->backward(); });
    window.on(forward, &QToolButton::clicked, [this] { m_browser->forward(); });
    window.on(goButton, &QToolButton::clicked, [this] { go(); });
    window.on(m_url, &QLineEdit::returnPressed, [this] { go(); });
    window.on(refreshButton, &QToolButton::clicked, [this] { m_browser->reload(); });
    window.on(closeButton, &QPushButton::clicked, [this] { close(); });
}

QCoro::Task<bool> SobreOSistema::prepare()
{
    // The page always holds exactly this run's version; a failed write still shows
    // whatever the browser finds.
    const QString path = pagePath();
    // Once the old page is deleted, a failed write cannot leave an earlier version's page to be
    // shown as this run's.
    data::DeleteFileByName(path);
    data::WriteTextFile(false, 0, true, pageText(ShellGlobals::versionString), path);
    // Answers true whatever the two file calls did, so a page that could not be written does not
    // keep the window from opening.
    co_return true;
}

QCoro::Task<> SobreOSistema::windowShown()
{
    m_url->setText(pagePath());
    // go() reads the address entry, so the path has to be set before this call.
    go();
    // The name must match the one given in createControls(), because the pointer is used without a
    // test.
    window()->findChild<QPushButton *>(QStringLiteral("?CloseButton"))->setFocus();
    co_return;
}

void SobreOSistema::go()
{
    const QString typed = m_url->text().trimmed();
    if (typed.isEmpty())
        return;
    window()->act();
    // Text without a scheme is taken as a file, whether or not it exists: "notas.htm" with
    // C:/Dados as current folder becomes the file C:/Dados/notas.htm. Text with a scheme, such as
    // https, keeps it.
    open(QUrl::fromUserInput(typed, QDir::currentPath(), QUrl::AssumeLocalFile));
}

// Common end of typed addresses and clicked links. An invalid address is dropped silently, and so
// is one with a scheme that neither branch knows, such as ftp.
void SobreOSistema::open(const QUrl &address)
{
    if (!address.isValid())
        return;
    if (goesToUserBrowser(address)) {
        // The page shown here stays as it was, so pageShown() does not run and the entry keeps the
        // typed text.
        QDesktopServices::openUrl(address);
        return;
    }
    if (address.isLocalFile() || address.scheme().isEmpty() ||
        address.scheme() == QLatin1String("qrc"))
        m_browser->setSource(address);
}

void SobreOSistema::pageShown()
{
    m_loading->hide();
    // A page without a title leaves the window with the title it had.
    const QString title = m_browser->documentTitle().trimmed();
    if (!title.isEmpty())
        window()->setWindowTitle(title);
    // Shows the file as the user would type it, C:\Dados\a.htm for C:/Dados/a.htm. Setting the
    // text does not raise returnPressed, so no second load follows; for a source that is not a
    // file the entry is left alone.
    if (m_browser->source().isLocalFile())
        m_url->setText(QDir::toNativeSeparators(m_browser->source().toLocalFile()));
}

QCoro::Task<> runSobreOSistema()
{
    SobreOSistema about;
    co_await about.run();
}

} // namespace shell
