// Run with Node.js when the page is built: prints the designed window for the page, as its JSON
// description (`json`) or as its markup (`html`).

#include "web/DesignHtml.h"
#include "web/DesignJson.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool html = argc > 1 && std::strcmp(argv[1], "html") == 0;
    // One line: Node shows what the program writes a line at a time.
    return std::puts((html ? trovix::web::DesignHtml() : trovix::web::DesignJson()).c_str()) >= 0 ? 0 : 1;
}
