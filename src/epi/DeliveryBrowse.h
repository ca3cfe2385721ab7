#pragma once

#include "epi/DeliveryTags.h"

#include "documents/RelatedBrowse.h"

class QPushButton;

namespace epi {

class DeliveryBrowse;

// What the declaration's columns and row test share with the window.
struct DeliveryBrowseParts
{
    DeliveryBrowseParts();
    DeliveryBrowse *browse = nullptr;
    DeliveryTags tags; // this window's own: another browse keeps its own
    DeliveryTags::Show show = DeliveryTags::Show::All;
    documents::RelatedBrowseDeclaration declaration;
};

// "Pesquisa Movimento de EPI": the departments, the consumers of the highlighted one
// and his deliveries; the deliveries are tagged here and the highlighted consumer's
// supply form printed.
class DeliveryBrowse : private DeliveryBrowseParts, public documents::RelatedBrowse
{
public:
    DeliveryBrowse();

    const DeliveryTags &tags() const { return DeliveryBrowseParts::tags; }
    DeliveryTags::Show showMode() const { return show; }

    // "Marcar" (Space, a click in the mark's column), "Marcar Tudo", "Desmarcar Tudo",
    // "Reverter", "Mostrar" and "Imprime EPI".
    void toggleTag();
    void tagAll();
    void untagAll();
    void reverseTags();
    void nextShowMode();
    void nameShowMode();
    QCoro::Task<> print();

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<> auditKey(int keyCode) override;

private:
    std::vector<DeliveryTag> consumersDeliveries() const;
    void reloadDeliveries();

    QPushButton *m_showButton = nullptr;
};

QCoro::Task<> PesquisaMovimentoEPI();

} // namespace epi
