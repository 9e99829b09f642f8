#pragma once

// What Windows does where a folder is on a drive that has no medium (an empty card reader's slot).

namespace windows {

// From now on such a drive is an error the program reports in its own words (the folder named, the
// rest done), never Windows' box "There is no disk in the drive", which would stop a script until
// someone clicks. The flags Windows already had are kept. Called first, before any folder is opened.
void NeverAskForAMissingDisk();

} // namespace windows
