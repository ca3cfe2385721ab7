#pragma once

#include "labels/LabelLayout.h"

#include "platform/report/LabelSheet.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace labels {

// The steps of a label run that come before its question and at its first label:
// the definition the user chooses, the sender's right, and the definition applied to
// the printer, the paper, the sheet and the label's typeface.
class LabelRun
{
public:
    // BrowseDynaLbls in select mode on this context (the request put back after);
    // false when none was chosen, or the chosen one has no label size (told).
    static QCoro::Task<bool> chooseDefinition();
    // A definition narrower than the layout needs: said, naming the width needed; true
    // when the clerk goes on with it, false to pick another.
    static QCoro::Task<bool> wideEnough(const LabelLayout &layout, const QString &labelsOf);
    // The sender labels' own right: "AccessRestricted" and false without it.
    static QCoro::Task<bool> senderAllowed();

    // The printer the definition names, or the default one.
    static QString printer();
    // At the first label: the paper the printer must take when the pages go to it
    // (refused: "Problem!"; a PDF, HTML or text file takes any paper), the typeface of
    // the printer when `typeface` (chosen on first use; given up: false). The sheet
    // when the run goes on.
    static QCoro::Task<std::optional<report::LabelSheet>> apply(LabelLayout &layout, bool typeface,
                                                                bool toPrinter);
};

} // namespace labels
