#pragma once

namespace stock {

// Makes the product file refuse, with the rebuild lock's message, a product's delete and
// a change of its stock while a live run rebuilds the product's room: the run writes each
// product's positions and stock in its own transaction, so a product deleted or given
// another stock meanwhile would be rebuilt over or lost. The run's own writes go through.
// Called once at start-up.
void guardProductsDuringRebuild();

// The rebuild's own write of a product, for as long as it lives (no wait inside).
class RebuildWritesProduct
{
public:
    RebuildWritesProduct();
    ~RebuildWritesProduct();
    RebuildWritesProduct(const RebuildWritesProduct &) = delete;
    RebuildWritesProduct &operator=(const RebuildWritesProduct &) = delete;

private:
    bool m_outer;
};

} // namespace stock
