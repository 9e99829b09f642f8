#include "web/SiteManifest.h"

#include "core/DesignedWindow.h"
#include "web/Json.h"

#include <cstdio>

namespace trovix::web {

std::string ThemeColour()
{
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", core::kWindowColourRed, core::kWindowColourGreen,
                  core::kWindowColourBlue);
    return colour;
}

std::string WebAppManifest()
{
    std::string icons;
    for (const int size : kSiteIconSizes) {
        const std::string side = std::to_string(size);
        icons += (icons.empty() ? "" : ",") + std::string("{\"src\":\"icon-") + side + ".png\",\"sizes\":\"" + side + "x" + side
                 + "\",\"type\":\"image/png\",\"purpose\":\"any\"}";
    }
    return "{\"name\":\"Trovix Setup\",\"short_name\":\"Trovix Setup\",\"description\":"
           + Quoted("Prepares the set-up files of the VKX-305Q Trovix video recorder")
           + ",\"start_url\":\"./\",\"scope\":\"./\",\"display\":\"standalone\",\"background_color\":\"#ffffff\","
             "\"theme_color\":\""
           + ThemeColour() + "\",\"icons\":[" + icons + "]}";
}

} // namespace trovix::web
