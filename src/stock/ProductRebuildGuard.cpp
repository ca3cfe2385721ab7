/*
 * Hooks a check into the product file that refuses deletes and stock changes while a live rebuild
 * holds the product's room. The rebuild keeps a RebuildWritesProduct alive around its own write,
 * which raises a process-wide flag that the check reads.
 */
#include "stock/ProductRebuildGuard.h"

#include "stock/RebuildLock.h"

#include "data/files/PRODUTO.h"
#include "data/triggers/WriteGuard.h"

namespace stock {

namespace {

bool &rebuildWriting()
{
    static bool writing = false;
    return writing;
}

QString productRefusal(const files::RecordBase &stored, const files::RecordBase *changed)
{
    const auto &before = static_cast<const data::ProdutoRecord &>(stored);
    // With no changed record the flag is not consulted: a delete depends on the lock alone.
    if (changed) {
        const auto &after = static_cast<const data::ProdutoRecord &>(*changed);
        // An unchanged stock leaves here, before the lock file has to be opened.
        if (rebuildWriting() || after.ESTOQUEATUAL.value() == before.ESTOQUEATUAL.value())
            return {};
    }
    // Every live run, as a posting counts them: another window of this station included.
    return RebuildLock::busy(before.CODIGOFILIAL.value(), QString()) ? RebuildLock::busyMessage()
                                                                     : QString();
}

} // namespace

void guardProductsDuringRebuild()
{
    data::setWriteGuard(data::PRODUTO, productRefusal);
}

// Only the outermost object finds the flag down, and only that one lowers it again, so a nested
// one cannot end the permission early.
RebuildWritesProduct::RebuildWritesProduct() : m_outer(!rebuildWriting())
{
    rebuildWriting() = true;
}

RebuildWritesProduct::~RebuildWritesProduct()
{
    if (m_outer)
        rebuildWriting() = false;
}

} // namespace stock
