#pragma once

#include "platform/files/expr/Value.h"
#include "platform/win/browse/BrowseDeclaration.h"

#include <vector>

namespace win {

// The 0-100 scroll bar of a browse. Keyless: 50 in the middle, 0 at the start, 100
// at the end. Keyed: a table of 100 key values between the order's first and last
// record; the thumb shows where the highlighted key lies among them and a drag
// locates the value of its step.
class BrowseThumb
{
public:
    void setKind(ThumbKind kind) { m_kind = kind; }
    ThumbKind kind() const { return m_kind; }

    // Keyed kinds: builds the table from the first and last key values. `integer`
    // truncates numeric steps; `keyLength` and `flags` are the text generator's.
    void build(const files::expr::Value &first, const files::expr::Value &last, bool integer,
               int keyLength, unsigned char flags, bool noCase);
    void clear() { m_steps.clear(); }
    const std::vector<files::expr::Value> &steps() const { return m_steps; }

    // The thumb for a highlighted key value (keyed kinds).
    int positionOf(const files::expr::Value &key) const;

private:
    int compare(const files::expr::Value &a, const files::expr::Value &b) const;

    ThumbKind m_kind = ThumbKind::Keyless;
    bool m_noCase = false;
    std::vector<files::expr::Value> m_steps;
};

} // namespace win
