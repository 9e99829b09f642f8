// Run with Node.js when the page is built: prints the designed window for the page, as its JSON
// description (`json`), as its markup (`html`), or the media query of a screen too narrow for it
// (`narrow`).

#include "web/DesignHtml.h"
#include "web/DesignJson.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* form = argc > 1 ? argv[1] : "json";
    const std::string printed = std::strcmp(form, "html") == 0     ? trovix::web::DesignHtml()
                                : std::strcmp(form, "narrow") == 0 ? trovix::web::NarrowScreen()
                                                                   : trovix::web::DesignJson();
    // One line: Node shows what the program writes a line at a time.
    return std::puts(printed.c_str()) >= 0 ? 0 : 1;
}
