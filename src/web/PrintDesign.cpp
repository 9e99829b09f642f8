// Run with Node.js when the page is built: prints the designed window for the page, as its JSON
// description (`json`), as its markup (`html`), the media query of a screen where it stands in one
// column (`narrow`), the site's web app manifest (`manifest`), its theme colour (`theme`), its files
// (`site-files`), the page's links to them (`links`), or its notices where its script does not run
// (`noscript`) or its core did not start (`notstarted`).

#include "web/DesignHtml.h"
#include "web/DesignJson.h"
#include "web/PageNotices.h"
#include "web/SiteManifest.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* form = argc > 1 ? argv[1] : "json";
    const std::string printed = std::strcmp(form, "html") == 0       ? trovix::web::DesignHtml()
                                : std::strcmp(form, "narrow") == 0   ? trovix::web::NarrowScreen()
                                : std::strcmp(form, "manifest") == 0 ? trovix::web::WebAppManifest()
                                : std::strcmp(form, "theme") == 0    ? trovix::web::ThemeColour()
                                : std::strcmp(form, "site-files") == 0 ? trovix::web::SiteFileList()
                                : std::strcmp(form, "links") == 0    ? trovix::web::SiteLinks()
                                : std::strcmp(form, "noscript") == 0 ? trovix::web::NoScriptNotice()
                                : std::strcmp(form, "notstarted") == 0 ? trovix::web::NotStartedNotice()
                                                                     : trovix::web::DesignJson();
    // One line: Node shows what the program writes a line at a time.
    return std::puts(printed.c_str()) >= 0 ? 0 : 1;
}
