// Run with Node.js when the page is built: prints the designed window for the page, as its JSON
// description (`json`), as its markup (`html`), the media query of a screen where it stands in one
// column (`narrow`), the site's web app manifest (`manifest`) or its theme colour (`theme`).

#include "web/DesignHtml.h"
#include "web/DesignJson.h"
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
                                                                     : trovix::web::DesignJson();
    // One line: Node shows what the program writes a line at a time.
    return std::puts(printed.c_str()) >= 0 ? 0 : 1;
}
