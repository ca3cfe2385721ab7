/*
 * Declares the window's interface, its state and the widgets it drives. The pages come in by
 * reference and the options by value; the shown page, zoom, marks and search hits are state that
 * the public methods, the event handlers and the private steps share. A caller opens the window,
 * calls start(), and reads the answer through printChosen(), chosenPrinter(), copies() and marks()
 * once it has closed, while the object still exists.
 */
#pragma once

#include "platform/report/PageSearch.h"
#include "platform/win/Window.h"
#include "ui/WindowHelperSet.h"
#include "ui/preview/PageMarks.h"
#include "ui/preview/PreviewOptions.h"
#include "ui/preview/PreviewPages.h"
#include "ui/preview/PrinterChooser.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QHBoxLayout;

namespace ui {

class PageListModel;
class PageView;

// The print preview "Previsão do Relatório": shows recorded pages one at a time,
// zooms, pages, searches their text, marks the pages to print or export, and ends
// with the user's choice (print or not, the printer, the copies).
class PreviewWindow : public win::Window
{
    Q_OBJECT
public:
    static constexpr int maxExportButtons = 7;
    static inline const QString procedureName = QStringLiteral("ITPreviewer1");

    PreviewWindow(const PreviewPages &pages, const PreviewOptions &options);
    // Must be defined where PageListModel is a complete type: the unique_ptr in m_model deletes
    // it, and this header only declares it forward.
    ~PreviewWindow() override;

    // After open(): the window helpers, the list formats, the zoom of the mode and page 1.
    void start();

    // The user's choice, read once the window has closed.
    bool printChosen() const { return m_print; }
    // Refers to the window's own member, so copy it before the window is destroyed. It can be
    // empty, so test it before dereferencing.
    const std::optional<PrinterTarget> &chosenPrinter() const { return m_chosen; }
    int copies() const;
    const PageMarks &marks() const { return m_marks; }

    int currentPage() const { return m_current; } // 0-based
    int zoom() const { return m_zoom; }
    int zoomMode() const { return m_zoomMode; }
    QSize naturalPageSize() const { return m_natural; }
    PageView *pageView() const { return m_view; }

    void showPageAt(int page); // 0-based
    void setZoom(int zoom);
    void applyZoomMode();
    void zoomIn();
    void zoomOut();
    void pageDown();
    void pageUp();
    void wheelTowardsUser();  // next
    void wheelAwayFromUser(); // previous

    void togglePageMark();
    // With two overloads, taking the address of togglePageMark is ambiguous; a connect to it needs
    // qOverload or a lambda.
    void togglePageMark(int page);
    void applyPagesToPrint();
    void searchPages();
    void markFoundPages(bool found);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildToolbar(QWidget *toolbar);
    void buildClientArea(QHBoxLayout *client);
    void buildStatus();
    void connectActions();
    void setUpExportButtons();
    void addCompletion(QLineEdit *entry);

    void showCurrentPage();
    void setPageList(bool shown);
    QSize clientSize() const;
    bool pageFits() const;
    void setScroll(bool bottom);
    // scrollBottom has three states: true and false name an end of the page as in setScroll(),
    // nullopt names neither.
    void moveTo(int page, std::optional<bool> scrollBottom);
    void marksChanged();
    const QImage &pageImage();

    // A coroutine can be suspended while the event loop runs, so members may have changed by the
    // time it resumes after a co_await.
    QCoro::Task<> print(bool shownPageOnly);
    QCoro::Task<> exportPages(int button);
    void finishWith(bool print);

    // Not owned: the object bound here must outlive the window.
    const PreviewPages &m_pages;
    PreviewOptions m_options;
    PageMarks m_marks;
    WindowHelperSet m_helpers;
    std::unique_ptr<PageListModel> m_model;
    std::vector<report::SearchHit> m_found;

    // Has no default here, so the constructor must set it. PreviewZoom::forMode() reads -2 as fit
    // height, -1 as fit width, 0 as 100 % and another number as the percentage itself.
    int m_zoomMode;
    int m_zoom = 100;
    int m_current = 0;
    QSize m_natural;
    bool m_zoomFromMode = false; // the zoom is the mode's, not stepped by the user
    bool m_print = false;
    bool m_closing = false;
    bool m_started = false;
    std::optional<PrinterTarget> m_chosen;

    // The page and zoom that m_image goes with; -1 is no 0-based page, so the starting pair
    // matches none.
    int m_imagePage = -1;
    int m_imageZoom = -1;
    QImage m_image;

    QWidget *m_body = nullptr;
    QMenuBar *m_menu = nullptr;
    QToolButton *m_printAll = nullptr;
    QToolButton *m_printOne = nullptr;
    QToolButton *m_cancel = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_prev = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QSpinBox *m_pageSpin = nullptr;
    QLabel *m_ofString = nullptr;
    QCheckBox *m_showList = nullptr;
    QToolButton *m_zoomInButton = nullptr;
    QToolButton *m_zoomOutButton = nullptr;
    QToolButton *m_zoomWidth = nullptr;
    QToolButton *m_zoomHeight = nullptr;
    QToolButton *m_zoom100 = nullptr;
    QSpinBox *m_zoomStep = nullptr;
    QLineEdit *m_pagesToPrint = nullptr;
    QLineEdit *m_searchString = nullptr;
    QToolButton *m_searchButton = nullptr;
    QTreeWidget *m_foundList = nullptr;
    QProgressBar *m_percent = nullptr;
    QToolButton *m_tagAll = nullptr;
    QToolButton *m_untagAll = nullptr;
    QSpinBox *m_copies = nullptr;
    QList<QToolButton *> m_exportButtons;
    QToolButton *m_toggleMark = nullptr;
    QWidget *m_listPanel = nullptr;
    QTreeView *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QLabel *m_statusSearch = nullptr;
    QLabel *m_statusZoom = nullptr;
    QLabel *m_statusPages = nullptr;
};

} // namespace ui
