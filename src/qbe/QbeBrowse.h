#pragma once

#include "platform/win/Procedure.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <vector>

namespace files {
class DataFile;
}

namespace qbe {

// What a browse does with its search: "&Procura" and the filtered view of the
// records tagged for its own file.
class QbeBrowse
{
public:
    enum Reaction
    {
        Refresh,      // any other answer
        ShowChanged,  // 1: the record changed after "&Edita Este"
        ShowFiltered, // 13: refresh, or switch the filtered view on
    };

    // Runs the form with request 8; after "&Edita Este" (11) runs it again with
    // request 2 on the record found (or the request `editRequest` gives: 6, a view,
    // for a user who may not change). GLO:Resposta is 0 afterwards.
    static QCoro::Task<Reaction> procura(win::Procedure form,
                                         std::function<int()> editRequest = {});
    // The browse's answer for a reaction: 1, 13, or 2 for a refresh.
    static int answerOf(Reaction reaction);
    // The record filter of the filtered view: the record in the buffer is tagged in
    // set 1 for this file.
    static std::function<bool()> taggedOnly(files::DataFile &file);
    // The positions of those records while they are few (a filtered page then reads
    // only them); none when many, and the view tests each record instead.
    static std::function<std::optional<std::vector<qint64>>()> fewTagged(files::DataFile &file);
};

} // namespace qbe
