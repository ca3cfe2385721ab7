#include "rooms/RoomsBrowse.h"

#include "rooms/RoomLists.h"

#include "shell/AuditKeys.h"
#include "shell/ProcedureWindow.h"

#include "data/audit/AuditSearchKey.h"
#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/LetterStrip.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rooms {

using data::FILIAIS;
using data::PRODUTO;
using files::expr::Value;

namespace {

const QString productSheetName = QStringLiteral("SHEET3");
// The product list's columns: code, name and, hidden, the stock room.
constexpr int productCodeColumn = 0;
constexpr int productNameColumn = 1;
constexpr int productRoomColumn = 2;

// A stock-room code no product has: the list of an empty stock-room list.
const Value noRoom = Value::number(rt::Decimal(-1));

// A read error closes the window; a view that will not open only warns.
QCoro::Task<> productWarning(shell::WindowProcedure *closing, int number, QString text)
{
    co_await win::BrowseServices::instance().warning(number, text, QString());
    if (closing)
        closing->close();
}

} // namespace

RoomsDeclarations::RoomsDeclarations()
    : roomsDeclaration(roomList()), productsDeclaration(productList())
{}

RoomsBrowse::RoomsBrowse() : shell::StandardBrowse(roomsDeclaration)
{
    addFile(PRODUTO);
    productsDeclaration.tabs.front().rangeValue = [this] { return m_filledFor; };
    roomsDeclaration.onNewSelection = [this](win::BrowsePanel &) { followRoom(); };
    roomsDeclaration.beforeAction = [this](win::BrowsePanel &) {
        if (!m_products)
            return;
        m_products->regetHighlighted();
        m_forced = true; // back from the form, the product list is read anew
    };
}

RoomsBrowse::~RoomsBrowse() = default;

void RoomsBrowse::createControls(shell::ProcedureWindow &window)
{
    StandardBrowse::createControls(window);
    win::BrowsePanel *browse = panel();
    m_productSheet = new QTabWidget(browse);
    m_productSheet->setObjectName(QStringLiteral("?") + productSheetName);
    m_productSheet->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto *page = new QWidget(m_productSheet);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    m_products = new win::DependentList(productsDeclaration, productNameColumn, window, page);
    m_products->setKeepsBuffer(true);
    m_products->setTakesOwnArrows(false); // Down moves the stock rooms wherever the keyboard is
    m_products->model().onReadError = [this, &window](int, const QString &) {
        window.run([this]() { return productWarning(this, 35, QStringLiteral("PRODUTO")); });
    };
    m_products->model().onViewError = [&window](int, const QString &text) {
        window.run([text]() { return productWarning(nullptr, 36, text); });
    };
    pageLayout->addWidget(m_products);
    m_productSheet->addTab(page, QStringLiteral("Tab3"));
    // Between the stock rooms and the buttons: the window's moving keys still reach
    // the stock-room list while the product list has the focus.
    auto *layout = static_cast<QVBoxLayout *>(browse->layout());
    layout->insertWidget(layout->count() - 1, m_productSheet, 1);
    window.resize(640, 600);
}

QCoro::Task<> RoomsBrowse::windowShown()
{
    m_products->restoreFormat();
    co_await StandardBrowse::windowShown();
    const int sheet = win::storedTab(productsDeclaration, productSheetName);
    if (sheet >= 1 && sheet <= m_productSheet->count())
        m_productSheet->setCurrentIndex(sheet - 1);
    m_products->restoreLetter();
}

void RoomsBrowse::rereadLists()
{
    if (!m_products || panel()->busy())
        return;
    // Both lists are read anew.
    m_forced = true;
    panel()->refresh();
    if (m_forced)
        followRoom();
}

void RoomsBrowse::followRoom()
{
    if (!m_products || !window())
        return;
    rt::ContextScope scope(window()->context());
    const bool forced = std::exchange(m_forced, false);
    const Value room = panel()->hasRecord()
                           ? Value::number(rt::Decimal(qint64(FILIAIS.rec().CODIGOFILIAL)))
                           : noRoom;
    if (m_products->fills() == 0 || Value::compare(room, m_filledFor) != 0) {
        m_filledFor = room;
        m_products->refill();
    } else if (forced) {
        m_products->relocate();
    }
}

QString RoomsBrowse::productSearchKey() const
{
    data::ProdutoRecord product;
    const win::BrowseModel &model = m_products->model();
    const int row = model.highlighted();
    if (row >= 0) {
        product.CODIGOFILIAL = model.textAt(row, productRoomColumn).trimmed().toUInt();
        product.CODIGOPRODUTO = model.textAt(row, productCodeColumn);
    } else if (Value::compare(m_filledFor, noRoom) != 0) {
        product.CODIGOFILIAL = quint32(m_filledFor.toNumber().toInt64());
    }
    return data::AuditSearchKey(product.image(), u"PRODUTO");
}

QCoro::Task<> RoomsBrowse::auditKey(int keyCode)
{
    // Only the products have an audit trail; Ctrl+Shift+A shows nothing here.
    if (keyCode != shell::AuditKeys::inspectRecord || !m_products)
        co_return;
    const QString key = productSearchKey();
    co_await shell::AuditKeys::showRecordTrail(QStringLiteral("PRODUTO"), key);
}

void RoomsBrowse::closing()
{
    StandardBrowse::closing();
    if (!m_products)
        return;
    m_products->storeFormat();
    win::storeTab(productsDeclaration, productSheetName, m_productSheet->currentIndex() + 1);
}

} // namespace rooms
