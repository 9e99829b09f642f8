#pragma once

// What the process needs before it does anything else, however it was started: a launcher may have
// closed its standard streams, and a script may stop reading its output.

namespace process {

// Opens each of the standard descriptors 0 to 2 that is closed on /dev/null, so that no file or
// connection opened later takes its number (the display connection as "standard error" would receive
// the text of an error box). Ignores SIGPIPE, so that a reader of the path lines that has gone does not
// end the program, and SIGXFSZ, so that a file-size limit is a failed write the user is told of.
void SurviveTheLauncher();

// Started in the plain "C" or "POSIX" locale (a service, a cron job, a minimal system: no LANG), the
// process takes C.UTF-8's character types, as Qt then would on its own, but without Qt 6.8's four lines
// about it on standard error before the program's own. Another locale, named by the user, is left as it is.
void TakeUtf8ForThePlainLocale();

} // namespace process
