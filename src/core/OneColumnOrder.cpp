#include "core/OneColumnOrder.h"

#include <algorithm>

namespace core {

std::vector<const DesignedControl*> OneColumnOrder()
{
    // Each control with the label that names it is one piece, as tall as both.
    struct Piece {
        std::vector<const DesignedControl*> controls;
        int top;
        int bottom;
        int left;
    };
    std::vector<Piece> pieces;
    std::vector<const DesignedControl*> naming;
    for (const DesignedControl& control : kDesignedControls) {
        if (const DesignedControl* label = LabelNaming(control))
            naming.push_back(label);
    }
    for (const DesignedControl& control : kDesignedControls) {
        if (!control.parent.empty() || std::find(naming.begin(), naming.end(), &control) != naming.end())
            continue;
        const DesignedControl* label = LabelNaming(control);
        const DesignedRect& first = label ? label->geometry : control.geometry;
        Piece piece{{}, first.top, std::max(first.bottom(), control.geometry.bottom()), control.geometry.left};
        if (label)
            piece.controls.push_back(label);
        piece.controls.push_back(&control);
        pieces.push_back(piece);
    }
    // Rows: pieces whose heights overlap, from the top; in a row, from the left.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
    std::vector<const DesignedControl*> order;
    for (auto rowStart = pieces.begin(); rowStart != pieces.end();) {
        int rowBottom = rowStart->bottom;
        auto rowEnd = rowStart;
        while (rowEnd != pieces.end() && rowEnd->top < rowBottom) {
            rowBottom = std::max(rowBottom, rowEnd->bottom);
            ++rowEnd;
        }
        std::stable_sort(rowStart, rowEnd, [](const Piece& a, const Piece& b) { return a.left < b.left; });
        for (auto piece = rowStart; piece != rowEnd; ++piece)
            order.insert(order.end(), piece->controls.begin(), piece->controls.end());
        rowStart = rowEnd;
    }
    return order;
}

int PlaceInOneColumn(const DesignedControl& control)
{
    const std::vector<const DesignedControl*> order = OneColumnOrder();
    const auto place = std::find(order.begin(), order.end(), &control);
    return place == order.end() ? -1 : static_cast<int>(place - order.begin());
}

} // namespace core
