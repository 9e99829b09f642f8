#pragma once
// What the page needs to be installed from a web address (a phone's home screen): its web app manifest
// and the colour of its title bar there, from the designed window's, printed when the page is built
// (PrintDesign).

#include <string>

namespace trovix::web {

// The sizes of the icons drawn from the program's own artwork for the site: the manifest's, and the
// one an iPhone or iPad takes for its home screen (apple-touch-icon.png).
inline constexpr int kSiteIconSizes[] = {192, 512};
inline constexpr int kAppleTouchIconSize = 180;

// The window's sky blue as a CSS colour: "#a6caf0".
std::string ThemeColour();

// manifest.webmanifest: the program's name, the page as its start, standalone, the theme colour, and
// the icons icon-192.png and icon-512.png beside it.
std::string WebAppManifest();

} // namespace trovix::web
