#pragma once

// What the companion's --write does in one folder: the window's write, with the choices the command
// line gives over the folder's own, in the kind of setting.txt the folder has where none is given.

#include "companion/CompanionArguments.h"
#include "config/ConfigFiles.h"
#include "core/WindowDecisions.h"

#include <functional>
#include <optional>
#include <string>

namespace core {

// What was read in a folder under its lock before --write decides: its saved choices (as a start reads
// them) and which command's text its setting.txt is (none: absent, or neither's).
struct CardBeforeWrite {
    FolderReading reading;
    std::optional<trovix::ConfigFlavour> settingKind;
};

// What --write writes in a folder: the choices, and which command's setting.txt; or why it writes
// nothing (`refusal` not empty), in the window's words.
struct CardWrite {
    trovix::FilesToWrite files;
    std::string refusal;
};

// Whether --write must read the folder before it knows what to write: not with --default, nor with all
// three choices given.
bool WriteReadsTheFolder(const CompanionRequest& request);

// Decides what --write writes, from `card` where WriteReadsTheFolder (else it is not looked at):
// --default writes the files of "Default setting"; a choice given writes what "Create configuration
// file" would with it over the folder's own; no choice given writes the folder's own choices again in
// the kind its setting.txt is (a card of "Default setting" stays one), else as "Create configuration
// file" does. A folder whose Save Config.txt cannot be read, or disagrees with its setting.txt, is
// written only where all three choices are given.
CardWrite DecideCardWrite(const CompanionRequest& request, const CardBeforeWrite& card);

// Writes both files into the current directory, stamped by `clock` as it reads under the folder's lock,
// as DecideCardWrite decides from what
// is read there under the folder's lock (a write stopped between its two files finished first). Throws
// ConfigError with what the user is told, in the window's words.
void WriteCard(const CompanionRequest& request, const std::function<trovix::ClockInstant()>& clock);

} // namespace core
