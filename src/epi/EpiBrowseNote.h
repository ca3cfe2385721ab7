#pragma once

namespace epi {

// What the deliveries browse notes on its context just before it opens the form for a
// change (GLO:ThreadPesquisaEPI, GLO:AbaPesquisaEPI): the form's record moves then start
// from the delivery shown, in the key.
struct EpiBrowseNote
{
    int context = 0; // the browse's context id; 0: none
    int tab = 0;     // the browse's selected tab
};

// The note of the current context.
EpiBrowseNote &epiBrowseNote();

} // namespace epi
