// Points, sizes and rectangles in whole pixels; a rectangle holds [Left, Right) x [Top, Bottom).
#pragma once

#include <algorithm>

namespace spanly {

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Half-open: Right and Bottom lie just outside, so Width is Right - Left with no +1.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    // FromBounds(2, 3, 4, 5) is {2, 3, 6, 8}.
    static Rect FromBounds(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // A rectangle with crossed sides counts as empty too.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // {0, 0, 10, 10} holds (9, 9) but not (10, 10).
    bool Contains(Point p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    Rect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // Negative amounts shrink the rectangle.
    Rect Inflate(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    Rect Intersect(const Rect& o) const {
        Rect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
               std::min(Bottom, o.Bottom)};
        // Any empty overlap becomes the all-zero rectangle, so every disjoint pair yields Rect{}.
        return r.IsEmpty() ? Rect{} : r;
    }
    // The smallest rectangle holding both; an empty side does not count.
    Rect Union(const Rect& o) const {
        // An empty rectangle adds nothing even if it has a position: {5, 5, 5, 5} joined with {0,
        // 0, 2, 2} gives {0, 0, 2, 2}.
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
                std::max(Bottom, o.Bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace spanly
