/*
 * Builds the strings that describe the site from one table, kSiteFiles, so that the file list, the
 * page's links and the manifest agree on names and sizes. An iconSize of 0 marks a file that is no
 * icon, and inManifest parts the icons between the manifest and the apple-touch-icon link. Nothing
 * is kept between calls.
 */
#include "web/SiteManifest.h"

#include "core/DesignedWindow.h"
#include "web/Json.h"

#include <cstdio>

namespace trovix::web {

std::string ThemeColour()
{
    // Room for "#", six digits and the terminating null: each part must lie in 0 to 255, or the
    // end is cut off.
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", core::kWindowColourRed, core::kWindowColourGreen,
                  core::kWindowColourBlue);
    return colour;
}

std::string SiteFileList()
{
    std::string list;
    for (const SiteFile& file : kSiteFiles)
        list += (list.empty() ? "" : ";") + std::string(file.name) + ":" + std::to_string(file.iconSize);
    return list;
}

std::string SiteLinks()
{
    std::string links = "<link rel=\"manifest\" href=\"manifest.webmanifest\">";
    // The first manifest icon in table order wins, with no sizes compared, so icon-192.png must
    // stay ahead of icon-512.png.
    bool browserIcon = false;
    for (const SiteFile& file : kSiteFiles) {
        if (file.iconSize == 0)
            continue;
        // The browser's own icon: the smallest the manifest names.
        if (file.inManifest && !browserIcon) {
            links += "\n<link rel=\"icon\" href=\"" + std::string(file.name) + "\">";
            browserIcon = true;
        }
        if (!file.inManifest)
            links += "\n<link rel=\"apple-touch-icon\" href=\"" + std::string(file.name) + "\">";
    }
    return links;
}

std::string WebAppManifest()
{
    std::string icons;
    for (const SiteFile& file : kSiteFiles) {
        if (!file.inManifest)
            continue;
        const std::string side = std::to_string(file.iconSize);
        // Names go in unescaped, so the table's must hold no quote or backslash.
        icons += (icons.empty() ? "" : ",") + std::string("{\"src\":\"") + std::string(file.name) + "\",\"sizes\":\"" + side
                 + "x" + side + "\",\"type\":\"image/png\",\"purpose\":\"any\"}";
    }
    return "{\"name\":\"Trovix Setup\",\"short_name\":\"Trovix Setup\",\"description\":"
           + Quoted("Prepares the set-up files of the VKX-305Q Trovix video recorder")
           + ",\"start_url\":\"./\",\"scope\":\"./\",\"display\":\"standalone\",\"background_color\":\"#ffffff\","
             "\"theme_color\":\""
           + ThemeColour() + "\",\"icons\":[" + icons + "]}";
}

} // namespace trovix::web
