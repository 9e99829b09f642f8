#pragma once
// The site for a web server (build-web/site/): the files a phone keeps of it, the web app manifest that
// lets it be installed (a phone's home screen) and the colour of its title bar there, from the designed
// window's; printed when the page is built (PrintDesign), for the build, the page, the worker and the
// tests alike.

#include <string>
#include <string_view>

namespace trovix::web {

// A file of the site beside its page: its name, and for an icon drawn from the program's own artwork,
// its size and whether the manifest names it (the others are for an iPhone's or iPad's home screen).
struct SiteFile {
    std::string_view name;
    int iconSize;
    bool inManifest;
};

// Every file the worker keeps (the worker itself aside), the page first.
inline constexpr SiteFile kSiteFiles[] = {
    {"index.html", 0, false},           {"manifest.webmanifest", 0, false}, {"icon-192.png", 192, true},
    {"icon-512.png", 512, true},        {"apple-touch-icon.png", 180, false},
};

// The files as a CMake list, each name with its icon size (0 for none): "index.html:0;...".
std::string SiteFileList();

// The page's links to its manifest and icons.
std::string SiteLinks();

// The window's sky blue as a CSS colour: "#a6caf0".
std::string ThemeColour();

// manifest.webmanifest: the program's name, the page as its start, standalone, the theme colour, and
// the icons it names.
std::string WebAppManifest();

} // namespace trovix::web
