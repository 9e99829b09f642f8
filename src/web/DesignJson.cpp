/*
 * Builds the design as one JSON object by joining strings: first the window's own values, the
 * codes and the notices, then an array with one object per control. Texts from the design go
 * through Quoted, which adds the quotation marks and escapes, while numbers are written bare. The
 * numeric codes come from the constants the core itself uses, so page and core cannot drift apart.
 */
#include "web/DesignJson.h"

#include "config/ConfigFiles.h"
#include "core/DesignedWindow.h"
#include "core/OneColumnOrder.h"
#include "web/DesignText.h"
#include "web/Json.h"
#include "web/PageCodes.h"
#include "web/PageNotices.h"

namespace trovix::web {


std::string DesignJson()
{
    std::string json = "{\"caption\":" + Quoted(core::kCaptionAtStart)
                       + ",\"width\":" + std::to_string(core::kClassicClientArea.width)
                       + ",\"height\":" + std::to_string(core::kClassicClientArea.height) + ",\"colour\":[" + std::to_string(core::kWindowColourRed)
                       + "," + std::to_string(core::kWindowColourGreen) + "," + std::to_string(core::kWindowColourBlue)
                       + "],\"font\":" + Quoted(core::kFontFamily) + ",\"fontHeight\":" + std::to_string(core::kWindowFontHeight)
                       + ",\"pictureSize\":" + std::to_string(core::kPictureSize)
                       + ",\"clockBeforeFirstTick\":" + Quoted(core::kClockBeforeFirstTick)
                       + ",\"savedChoicesBytesExamined\":" + std::to_string(kSavedChoicesBytesExamined)
                       + ",\"fileNames\":[" + Quoted(kDeviceSettingFileName) + "," + Quoted(kSavedChoicesFileName) + "]"
                       + ",\"fileCodes\":{\"none\":" + std::to_string(kNoFile) + ",\"unreadable\":" + std::to_string(kUnreadable)
                       + ",\"notToCompare\":" + std::to_string(kNotToCompare) + "},\"flavours\":{\"full\":"
                       + std::to_string(FlavourCode(ConfigFlavour::Full)) + ",\"default\":"
                       + std::to_string(FlavourCode(ConfigFlavour::Default)) + "}"
                       + ",\"defaults\":" + ChoicesJson(DeviceChoices{}) + ",\"notices\":" + PageNoticesJson()
                       + ",\"controls\":[";
    bool first = true;
    // Controls keep the order of the description here, not that of Tab or of the single column;
    // those two travel as the fields tabOrder and column.
    for (const core::DesignedControl& control : core::kDesignedControls) {
        // Measured from the window even for a control inside a group box, unlike the markup of
        // DesignHtml, which subtracts the box's corner.
        const core::DesignedRect place = core::PlaceInWindow(control);
        const core::DesignedControl* label = core::LabelNaming(control);
        // The std::string is needed because two character pointers cannot be added. KindName
        // returns plain words, so its result goes between quotation marks without escaping. A
        // control that no label names gets an empty label, and one without a choice gets null
        // rather than a pair.
        json += std::string(first ? "" : ",") + "{\"name\":" + Quoted(control.name) + ",\"kind\":\"" + KindName(control.kind)
                + "\",\"parent\":" + Quoted(control.parent) + ",\"left\":" + std::to_string(place.left)
                + ",\"top\":" + std::to_string(place.top) + ",\"width\":" + std::to_string(place.width)
                + ",\"height\":" + std::to_string(place.height) + ",\"fontHeight\":" + std::to_string(control.fontHeight)
                + ",\"text\":" + Quoted(core::ShownCaption(control.text)) + ",\"tabOrder\":" + std::to_string(control.tabOrder)
                + ",\"label\":" + Quoted(label ? label->name : "") + ",\"column\":" + std::to_string(core::PlaceInOneColumn(control))
                + ",\"choice\":" + (control.choice ? ChoiceJson(*control.choice) : "null") + "}";
        first = false;
    }
    return json + "]}";
}

} // namespace trovix::web
