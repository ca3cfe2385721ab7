#pragma once

#include "data/files/ABERTURA.h"

#include <cstdint>

namespace stock {

// Where an opening comes from, as ABERTURA keeps it: its kind and, for a deletion of a
// period, that period. What the forms, the NF-e import and the inventory balance say of it.
struct OpeningOrigin
{
    data::AberturaRecord::Origin kind = data::AberturaRecord::NotRecorded;
    int32_t from = 0;
    int32_t to = 0;

    static OpeningOrigin arrival() { return {data::AberturaRecord::Arrival}; }
    static OpeningOrigin unexplained() { return {data::AberturaRecord::Unexplained}; }
    static OpeningOrigin periodDeletion(int32_t from, int32_t to)
    {
        return {data::AberturaRecord::PeriodDeletion, from, to};
    }
    // The origin the opening in the buffer records.
    static OpeningOrigin of(const data::AberturaRecord &abe)
    {
        return {static_cast<data::AberturaRecord::Origin>(abe.ORIGEM.value()), abe.DATADE,
                abe.DATAATE};
    }
    void storeInto(data::AberturaRecord &abe) const
    {
        abe.ORIGEM = kind;
        abe.DATADE = from;
        abe.DATAATE = to;
    }
};

} // namespace stock
