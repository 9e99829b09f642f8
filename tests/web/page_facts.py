"""What both browsers' tests of the page check against: the window's radio buttons by caption, the device
text as the programs write it, and the stamps a clock can have shown."""
import datetime

CRLF = "\r\n"

# The choices as the window shows them, and the radio button of each.
RADIO = {"Enable": "RadioButton19", "Disable": "RadioButton20", "2160P": "RadioButton23", "1440P": "RadioButton24",
         "1080P": "RadioButton25", "50Hz": "RadioButton21", "60Hz": "RadioButton22"}


def device_text(motion, frame_size, frequency, stamp, full=True):
    lines = [f"MotionSensitivity={motion}", f"VideoSize={frame_size}", f"Flicker={frequency}", f"DateTime={stamp}"]
    if full:
        lines += ["TimeStampLogoTXT=@", "SensorFlip=1"]
    return CRLF.join(lines)


def stamps_between(before, after):
    """Every stamp the clock can have shown from `before` to `after`."""
    stamps = set()
    moment = before.replace(microsecond=0)
    while moment <= after:
        stamps.add(moment.strftime("%Y-%m-%d@%H:%M:%S"))
        moment += datetime.timedelta(seconds=1)
    return stamps
