#include "platform/style/DesktopSetup.h"

#include "platform/rt/FontFamilies.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <clocale>
#include <locale.h>
#include <utility>

namespace style {

namespace {

// The type column of the file dialog names folders, drives and links through texts that
// the toolkit's Brazilian catalogue lacks (they moved to a new context in Qt 6).
class FileTypeTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char *, const char *> texts[] = {
            {"Folder", "Pasta"},  {"File Folder", "Pasta de arquivos"},
            {"Drive", "Unidade"}, {"Shortcut", "Atalho"},
            {"Alias", "Atalho"},  {"Unknown", "Desconhecido"}};
        for (const auto &[english, portuguese] : texts)
            if (qstrcmp(source, english) == 0)
                return QString::fromUtf8(portuguese);
        return {};
    }
};

// Each file dialog, when shown: the name takes the room left, the other columns their
// contents' width, and the dialog is wide enough for a date and a size beside a name.
class FileDialogFit : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                fit(dialog);
        return false;
    }

private:
    static void fit(QFileDialog *dialog)
    {
        constexpr int wide = 860, high = 520;
        const QRect screen = dialog->screen() ? dialog->screen()->availableGeometry() : QRect();
        if (dialog->width() < wide && (screen.isEmpty() || screen.width() > wide))
            dialog->resize(wide, std::max(dialog->height(), std::min(high, screen.height())));
        for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
            QHeaderView *header = view->header();
            if (header->count() < 2)
                continue;
            header->setStretchLastSection(false);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            for (int column = 1; column < header->count(); ++column)
                header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
};

} // namespace

void DesktopSetup::installFontFamilies()
{
    for (const auto &[windows, installed] : rt::windowsFontFamilies())
        QFont::insertSubstitution(windows, installed);
}

bool DesktopSetup::installTranslations(const QString &folder)
{
    const QString where =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    bool any = false;
    for (const char *catalogue : {"qtbase", "qt"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(brazil, QString::fromLatin1(catalogue), QStringLiteral("_"), where) &&
            QCoreApplication::installTranslator(translator)) {
            any = true;
            break; // "qt" is the older bundle of the same texts
        }
        delete translator;
    }
    if (any)
        QCoreApplication::installTranslator(new FileTypeTexts(QCoreApplication::instance()));
    return any;
}

void DesktopSetup::useBrazilianDates()
{
    // A locale the system lacks would make the whole start-up locale fall back to plain
    // ASCII (accented titles and texts lost): then the dates stay as the system gives them.
    if (locale_t brazil = newlocale(LC_TIME_MASK, "pt_BR.UTF-8", locale_t(nullptr))) {
        freelocale(brazil);
        qputenv("LC_TIME", "pt_BR.UTF-8");
    }
}

void DesktopSetup::fitFileDialogs()
{
    QCoreApplication::instance()->installEventFilter(
        new FileDialogFit(QCoreApplication::instance()));
}

void DesktopSetup::installIconTheme()
{
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace style
