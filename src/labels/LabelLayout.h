#pragma once

#include "platform/report/Band.h"

#include <QString>
#include <functional>
#include <vector>

namespace labels {

// One label of a report: the band as designed, in thousandths of an inch from the
// label's top left corner, and where each field takes its text from.
class LabelLayout
{
public:
    LabelLayout();

    // A one-line field; a width of 0 sizes it by its text ("auto").
    void field(const char *name, std::function<QString()> value, const char *picture, double x,
               double y, double width = 0, double height = 0, double points = 8);
    void caption(const char *text, double x, double y, double width = 0, double height = 0);
    // A text over several lines inside its box.
    void textBox(const char *name, std::function<QString()> value, double x, double y, double width,
                 double height);
    void barCode(const char *name, std::function<QString()> digits, double x, double y,
                 double width, double height);

    // Runs first at each fill: what a label reads besides its record.
    void setBeforeFill(std::function<void()> before) { m_before = std::move(before); }
    // The record buffers' values into the fields, just before the label prints.
    void fill();

    // How wide a label must be for the layout's fixed boxes, in thousandths of an inch.
    double neededWidth() const;
    // The narrowest label on which its bar codes still scan (narrowed, with their quiet
    // zones), in thousandths of an inch; 0 without bar codes.
    double barCodesWidth() const;

    report::Band &band() { return m_band; }
    const report::Band &band() const { return m_band; }

private:
    struct Source
    {
        QString control;
        std::function<QString()> value;
        QString picture;
    };
    report::Band m_band;
    std::vector<Source> m_sources;
    std::function<void()> m_before;
};

} // namespace labels
