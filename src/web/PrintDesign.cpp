// Run with Node.js when the page is built: prints the designed window's JSON, which goes into the page.

#include "web/DesignJson.h"

#include <cstdio>

int main()
{
    // One line: Node shows what the program writes a line at a time.
    return std::puts(trovix::web::DesignJson().c_str()) >= 0 ? 0 : 1;
}
