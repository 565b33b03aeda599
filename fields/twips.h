#pragma once
// Window geometry is designed in twips (1/1440 inch); at 96 dots per inch 15
// twips make one pixel. Every window and field converts with these helpers,
// so a layout given in twips lands on the same pixels everywhere.

#include <QRect>

namespace corvane::fields {

inline constexpr int kTwipsPerPixel = 15;

// The nearest whole pixel; a half pixel rounds away from zero.
constexpr int TwipsToPixels(int twips)
{
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

}  // namespace corvane::fields
