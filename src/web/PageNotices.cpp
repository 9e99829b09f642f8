/*
 * Keeps the wording of the page's notices. Two have functions of their own, and the JSON object
 * gathers the notices a running script can show; the one for a switched-off script is therefore
 * not in it.
 */
#include "web/PageNotices.h"

#include "web/Json.h"

namespace trovix::web {

std::string NoScriptNotice()
{
    return "This page cannot run here: its script is switched off, so none of its buttons work and nothing is "
           "written. Switch JavaScript on in the browser's settings, then open the page again. On an iPhone or iPad, "
           "a page opened from Files or from a card cannot run its script: open its web address in Safari.";
}

std::string NotStartedNotice()
{
    return "This page could not start, so none of its buttons work and nothing is written. Reload the page. If it "
           "still does not start, its web server may forbid what it needs to run (WebAssembly): open it from another "
           "web address, or from a copy on a computer.";
}

std::string PageNoticesJson()
{
    // The entries from noWorkers on are lower case and have no full stop because they are reasons,
    // worded to stand in place of {why} in notKept. The names in braces leave here unfilled. With
    // lost, the notice would read "without a network: the connection was lost while it was being
    // kept. It tries again at the next visit."
    return "{\"notStarted\":" + Quoted(NotStartedNotice())
           + ",\"kept\":" + Quoted("This page is kept on this device: it opens without a network too.")
           + ",\"notKept\":" + Quoted("This page is not kept on this device for use without a network: {why}. It "
                                      "tries again at the next visit.")
           + ",\"noWorkers\":" + Quoted("this browser does not keep pages for use offline here")
           + ",\"lost\":" + Quoted("the connection was lost while it was being kept")
           + ",\"missing\":" + Quoted("the web server did not give its file {file} ({status})")
           + ",\"broken\":" + Quoted("the web server gave its file {file} incomplete or of another version")
           + ",\"workerRefused\":" + Quoted("the browser did not take the page's worker, sw.js, from the web server") + "}";
}

} // namespace trovix::web
