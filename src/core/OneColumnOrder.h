#pragma once

// The designed window read as one column, for a screen too narrow for it (a phone): the same controls,
// in the order the design reads.

#include "core/DesignedWindow.h"

#include <vector>

namespace core {

// The window's own controls (not the radio buttons) in the order a reader meets them: row by row from
// the top, left to right in a row, each label just before the control it names.
std::vector<const DesignedControl*> OneColumnOrder();

// Where the control comes in OneColumnOrder, from 0; -1 for a radio button, which its group box holds.
int PlaceInOneColumn(const DesignedControl& control);

} // namespace core
