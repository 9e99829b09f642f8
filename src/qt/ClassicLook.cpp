/*
 * Supplies a fixed light palette and a style that replaces two of Fusion's drawings. ClassicStyle
 * picks out radio circles and focus rectangles in drawPrimitive and leaves the other primitives to
 * Fusion. Both drawings take their colours from the palette in the style option, so what
 * ClassicPalette sets for the text, base, button and mid roles decides how they look in a widget
 * that uses it.
 */
#include "qt/ClassicLook.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace qt {
namespace {

void DrawRadioIndicator(const QStyleOption& option, QPainter& painter)
{
    const QPalette& palette = option.palette;
    const bool enabled = option.state & QStyle::State_Enabled;
    // A 1-pixel pen is centred on the outline, so half a pixel off each side keeps it inside the
    // rectangle: 13 pixels wide gives a circle of 12.
    const QRectF circle = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette.color(enabled ? QPalette::WindowText : QPalette::Mid), 1.0));
    painter.setBrush(option.state & QStyle::State_Sunken ? palette.button() : palette.base());
    painter.drawEllipse(circle);
    if (option.state & QStyle::State_On) {
        // The dot keeps 40 % of the circle's width: 12 less 3.6 on each side leaves 4.8.
        const qreal inset = circle.width() * 0.3;
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.color(enabled ? QPalette::Text : QPalette::Mid));
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
}

void DrawFocusRect(const QStyleOption& option, QPainter& painter)
{
    // As Fusion does: only once the keyboard has been used.
    if (!(option.state & QStyle::State_KeyboardFocusChange))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a 1-pixel pen covers one pixel more than the width it is given, so a 20-wide
    // rectangle is passed as 19 to stay inside.
    painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

QPalette ClassicPalette(const QColor& window)
{
    QPalette palette;
    // Inactive gets the active colour, so these colours stay the same when the window loses the
    // focus.
    const auto set = [&](QPalette::ColorRole role, const QColor& active, const QColor& disabled) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, active);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor greyText(109, 109, 109);
    set(QPalette::Window, window, window);
    set(QPalette::WindowText, black, greyText);
    set(QPalette::Base, white, QColor(240, 240, 240));
    set(QPalette::AlternateBase, QColor(245, 245, 245), QColor(245, 245, 245));
    set(QPalette::Text, black, greyText);
    set(QPalette::PlaceholderText, greyText, greyText);
    set(QPalette::Button, QColor(240, 240, 240), QColor(240, 240, 240));
    set(QPalette::ButtonText, black, greyText);
    set(QPalette::BrightText, white, white);
    // The shades of etched frames and sunken edges.
    set(QPalette::Light, white, white);
    set(QPalette::Midlight, QColor(227, 227, 227), QColor(227, 227, 227));
    set(QPalette::Mid, QColor(160, 160, 160), QColor(160, 160, 160));
    set(QPalette::Dark, QColor(128, 128, 128), QColor(128, 128, 128));
    set(QPalette::Shadow, QColor(64, 64, 64), QColor(64, 64, 64));
    set(QPalette::Highlight, QColor(0, 84, 153), QColor(160, 160, 160));
    set(QPalette::HighlightedText, white, white);
    set(QPalette::Link, QColor(0, 0, 238), QColor(0, 0, 238));
    set(QPalette::LinkVisited, QColor(85, 26, 139), QColor(85, 26, 139));
    set(QPalette::ToolTipBase, QColor(255, 255, 225), QColor(255, 255, 225));
    set(QPalette::ToolTipText, black, black);
    return palette;
}

// The proxy style takes ownership of the Fusion style created here.
ClassicStyle::ClassicStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorRadioButton:
        // Not passed on to Fusion as well, which would paint its own circle over this one.
        DrawRadioIndicator(*option, *painter);
        return;
    case PE_FrameFocusRect:
        DrawFocusRect(*option, *painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

} // namespace qt
