#pragma once

// The window's colours are fixed by its design (a sky-blue background, black text), so everything drawn
// on that background is fixed with it, whatever the desktop's colour scheme: the classic light scheme
// the design assumes, and a style that draws radio circles and focus marks to be seen on it.

#include <QPalette>
#include <QProxyStyle>

namespace qt {

// Every colour role in every state, for a window of background `window`: black text, a white edit box,
// light grey buttons, the classic etched-frame shades, a dark blue selection.
QPalette ClassicPalette(const QColor& window);

// Fusion, with two changes that make what a user must see to operate a control stand out at least 3:1
// from the window colour: radio circles outlined in the text colour, and the keyboard focus marked by a
// dotted rectangle in the text colour (Fusion draws both in shades of the background).
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace qt
