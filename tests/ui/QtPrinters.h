/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the global
 * namespace, where the Qt types live; inline lets several test sources include them.
 */
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <ostream>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QColor &color, std::ostream *os)
{
    *os << (color.isValid() ? color.name().toStdString() : std::string("(no colour)"));
}

inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}

inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "QPoint(" << p.x() << "," << p.y() << ")";
}
