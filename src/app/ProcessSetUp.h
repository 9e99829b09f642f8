#pragma once

// What the process needs before it does anything else, however it was started: a launcher may have
// closed its standard streams, and a script may stop reading its output.

namespace process {

// Opens each of the standard descriptors 0 to 2 that is closed on /dev/null, so that no file or
// connection opened later takes its number (the display connection as "standard error" would receive
// the text of an error box). Ignores SIGPIPE, so that a reader of the path lines that has gone does not
// end the program, and SIGXFSZ, so that a file-size limit is a failed write the user is told of.
void SurviveTheLauncher();

} // namespace process
