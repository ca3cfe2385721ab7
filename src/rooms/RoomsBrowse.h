#pragma once

#include "shell/browse/StandardBrowse.h"

#include "platform/files/expr/Value.h"

class QTabWidget;

namespace win {
class DependentList;
}

namespace rooms {

// The declarations come first so that the browse base is built on them.
struct RoomsDeclarations
{
    RoomsDeclarations();
    win::BrowseDeclaration roomsDeclaration;
    win::BrowseDeclaration productsDeclaration;
};

// The stock-room browse: the stock rooms in two orders with incremental locators and
// a letter strip, and under them the products of the highlighted stock room, read
// without disturbing the context's product record.
class RoomsBrowse : private RoomsDeclarations, public shell::StandardBrowse
{
public:
    RoomsBrowse();
    ~RoomsBrowse() override;

    win::DependentList *products() const { return m_products; }
    // The stock-room code the product list was last filled for.
    const files::expr::Value &filledFor() const { return m_filledFor; }
    // The audit search key of the highlighted product (of the stock room alone when
    // it has none).
    QString productSearchKey() const;

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;
    void rereadLists() override;
    QCoro::Task<> auditKey(int keyCode) override;
    void closing() override;

private:
    void followRoom();

    win::DependentList *m_products = nullptr;
    QTabWidget *m_productSheet = nullptr;
    files::expr::Value m_filledFor;
    bool m_forced = false; // the next follow relocates the product list
};

} // namespace rooms
