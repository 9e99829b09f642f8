#pragma once
// What the page says of itself, where the browser and not the recorder's files are concerned: that it
// cannot run (no script, or a start that failed) and whether it is kept for use without a network. Given
// to the page when it is built, as these must be there before the core runs, or where it never does.

#include <string>

namespace trovix::web {

// Shown where the page's script does not run at all.
std::string NoScriptNotice();

// The notices as a JSON object for the page's description: "notStarted", "kept", "notKept" (with
// "{why}" for one of the reasons after it), and the reasons "noWorkers", "lost", "missing" and "broken"
// (with "{file}" and "{status}"), "workerRefused".
std::string PageNoticesJson();

// The notice shown at the top when the core did not start: its words with no markup.
std::string NotStartedNotice();

} // namespace trovix::web
