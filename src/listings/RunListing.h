#pragma once

#include <QCoro/QCoroTask>

namespace listings {

struct ListingDeclaration;

// Runs a listing on the report runner: preview question, progress, pages, outputs.
QCoro::Task<> runListing(const ListingDeclaration &listing);

} // namespace listings
