/*
 * Carries a label run from the choice of a definition to a sheet ready to print. The chosen
 * definition stays in the shared DynaLbls record buffer, where the width check, the printer name
 * and apply() read it, so chooseDefinition() must come first and the buffer must keep that record
 * until apply() has finished with it. A false or empty result tells the caller not to go on with
 * the definition as it stands.
 */
#include "labels/LabelRun.h"

#include "labels/BrowseDynaLbls.h"
#include "labels/LabelDefinitionSheet.h"
#include "labels/PrinterFonts.h"
#include "shell/ShellGlobals.h"

#include "data/files/DynaLbls.h"
#include "platform/printlib/PaperSupport.h"
#include "platform/report/PrintDestination.h"
#include "platform/rt/Context.h"
#include "platform/seclib/AccessCheck.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/Message.h"
#include "platform/win/Procedure.h"

#include <cmath>

namespace labels {

using data::DynaLbls;

QCoro::Task<bool> LabelRun::chooseDefinition()
{
    rt::Context &context = rt::Context::current();
    // The browse is called with a request of its own, so the caller's request is saved and put
    // back before either way out.
    const int saved = context.solicitacao;
    const int answer = co_await win::call(4, BrowseDynaLbls);
    context.solicitacao = saved;
    if (answer == 2)
        co_return false;
    if (!hasLabelSize(DynaLbls.rec())) {
        co_await win::message(noLabelSizeText, QStringLiteral("Etiquetas"), win::Icon::Warning);
        co_return false;
    }
    co_return true;
}

namespace {

QString inches(double value)
{
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

} // namespace

QCoro::Task<bool> LabelRun::wideEnough(const LabelLayout &layout, const QString &labelsOf)
{
    // The layout measures in thousandths of an inch and the definition in inches: 3500 is compared
    // as 3.5. The 1e-9 lets a label of exactly the needed width pass despite rounding in the
    // doubles.
    const double needed = layout.neededWidth() / 1000;
    const double width = DynaLbls.rec().LABELWIDTH.value().toDouble();
    if (width + 1e-9 >= needed)
        co_return true;
    const double bars = layout.barCodesWidth() / 1000;
    // No answer to this message lets the run go on. The width told is rounded up to hundredths:
    // bars of 2.341 give "2,35", since 2,34 would still be too narrow.
    if (width + 1e-9 < bars) {
        // Bars narrower than a scanner reads, or cut, are no bar code: none is printed.
        const QString text = QStringLiteral("As etiquetas de %1 precisam de %2 pol. de largura; "
                                            "os códigos de barras não cabem nesta etiqueta.")
                                 .arg(labelsOf, inches(std::ceil(bars * 100) / 100));
        co_await win::message(text, QStringLiteral("Etiquetas"), win::Icon::Warning,
                              QStringLiteral("&Outra Definição"), 1);
        co_return false;
    }
    const QString text =
        QStringLiteral("As etiquetas de %1 precisam de %2 pol. de largura; o texto que passar da "
                       "etiqueta será cortado.")
            .arg(labelsOf, inches(needed));
    // Answer 1 is the first button, Continuar; another answer leads to a new choice of definition.
    const int answer = co_await win::message(text, QStringLiteral("Etiquetas"), win::Icon::Warning,
                                             QStringLiteral("&Continuar|&Outra Definição"), 1);
    co_return answer == 1;
}

QCoro::Task<bool> LabelRun::senderAllowed()
{
    co_return co_await seclib::checkAccess(shell::ShellGlobals::loginHandle,
                                           QStringLiteral("PrintDynaLabels_4"));
}

QString LabelRun::printer()
{
    const QString named = DynaLbls.rec().PRINTERNAME.clipped();
    return named.isEmpty() ? report::PrintDestination::currentPrinter() : named;
}

QCoro::Task<std::optional<report::LabelSheet>> LabelRun::apply(LabelLayout &layout, bool typeface,
                                                               bool toPrinter)
{
    const auto &d = DynaLbls.rec();
    const QString device = printer();
    // The paper is checked before the typeface, so a printer that refuses it never leads to a font
    // question.
    if (toPrinter && !printlib::PAPERSUPPORT(paperNumber(d.PAPERNAME.text()), device)) {
        co_await win::message(paperRefusedText(device, d.PAPERNAME.text()), paperRefusedCaption,
                              win::Icon::Warning, win::Button::Ok);
        co_return std::nullopt;
    }
    report::LabelSheet sheet(labelDefinition(d), report::Unit::Thousandths);
    if (typeface) {
        QString face = PrinterFonts::typeface(device);
        // `none` means the fonts file has no entry for this printer. choose() stores what is
        // picked, for later runs to find.
        if (face == PrinterFonts::none) {
            face = co_await PrinterFonts::choose(device);
            if (face.isEmpty())
                co_return std::nullopt; // given up: the run ends without a word
        }
        PrinterFonts::apply(layout.band(), face);
    }
    co_return sheet;
}

} // namespace labels
