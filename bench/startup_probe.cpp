// Starts one program and watches it from the X server's side: when its window is mapped, when it first
// paints (a Damage event), its peak memory, and optionally how long a click takes to produce files.
//
//   startup_probe [--click X,Y --files DIR NAME...] [--clock SECONDS] -- PROGRAM [ARG...]
//
// Prints one line: "map_ms=… paint_ms=… peak_rss_kb=… [click_ms=…] [clock_lag_ms=…,…]". Times are from
// the launch. With --clock, before any click, it watches the clock box's repaints for SECONDS (a
// repaint where the designed window has its clock box, the first in each second of the wall clock) and
// prints how long after the start of its second each came. It waits
// for the window and the files as the tests do, a generous minute: a slow machine makes slow figures,
// not a failure. Whatever the program started ends with the probe, however the probe ends.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady_clock, so an adjustment of the system time during a run cannot distort a
// measurement.
double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How long the program may take to show its window, and its files after the click.
constexpr double kPatienceMs = 60000;

// The program under test, in a process group of its own (Wine starts helpers beside it).
pid_t g_program = 0;

void EndProgram()
{
    if (g_program > 0) {
        ::kill(-g_program, SIGTERM);
        ::waitpid(g_program, nullptr, 0);
        g_program = 0;
    }
}

[[noreturn]] void Die(const std::string& message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    EndProgram();
    std::exit(2);
}

// Reads the kernel's high-water mark of resident memory, VmHWM, from /proc. The result is -1 when
// the file cannot be read or has no such line, as for a process that has already exited.
long PeakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // A search limited to position 0 is a prefix test. strtol then starts after the 6
        // characters of the prefix, skips the blanks and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

struct Options {
    bool click = false;
    int clickX = 0;
    int clickY = 0;
    std::string folder;
    std::vector<std::string> files;
    int clockSeconds = 0;
    std::vector<char*> program;
};

Options Parse(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--click") == 0 && i + 1 < argc) {
            options.click = std::sscanf(argv[++i], "%d,%d", &options.clickX, &options.clickY) == 2;
        } else if (std::strcmp(argv[i], "--clock") == 0 && i + 1 < argc) {
            options.clockSeconds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc) {
            options.folder = argv[++i];
            while (i + 1 < argc && std::strcmp(argv[i + 1], "--") != 0)
                options.files.push_back(argv[++i]);
        } else {
            Die(std::string("unknown argument ") + argv[i]);
        }
    }
    for (++i; i < argc; ++i)
        options.program.push_back(argv[i]);
    if (options.program.empty())
        Die("usage: startup_probe [--click X,Y --files DIR NAME...] [--clock SECONDS] -- PROGRAM [ARG...]");
    options.program.push_back(nullptr);
    return options;
}

// Where the window shows its clock box (56,168 337x37 as designed), with room for a frame drawn in the
// window and for the box's own border.
bool InTheClockBox(const xcb_rectangle_t& area)
{
    return area.x < 56 + 337 + 40 && area.x + area.width > 56 - 10 && area.y < 168 + 37 + 40 && area.y + area.height > 168 - 10;
}

// Watches `window`'s repaints of its clock box for `seconds`: for each second of the wall clock, how many
// milliseconds after its start the first one came.
std::vector<double> ClockLags(xcb_connection_t* connection, uint8_t damageEvent, xcb_window_t window, int seconds)
{
    const xcb_damage_damage_t watch = xcb_generate_id(connection);
    xcb_damage_create(connection, watch, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection);
    const int fd = xcb_get_file_descriptor(connection);
    const Clock::time_point start = Clock::now();
    std::vector<double> lags;
    long long lastSecond = -1;
    while (MillisecondsSince(start) < seconds * 1000.0) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 5);
            continue;
        }
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        if ((event->response_type & 0x7f) == damageEvent && damaged->damage == watch && InTheClockBox(damaged->area)) {
            const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
            const double past = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 1000000) / 1000.0;
            if (ms / 1000 != lastSecond) {
                lastSecond = ms / 1000;
                lags.push_back(past);
            }
        }
        free(event);
    }
    xcb_damage_destroy(connection, watch);
    return lags;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Die("cannot connect to the X display");
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        Die("the X server has no Damage extension");
    free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const Clock::time_point launch = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0)
            _exit(127);
        execvp(options.program[0], options.program.data());
        _exit(127);
    }
    ::setpgid(pid, pid);
    g_program = pid;

    // A Damage object on every new top-level window, made before it can paint; the first damage on a
    // mapped one is the first paint.
    double mapMs = -1;
    double paintMs = -1;
    xcb_window_t mapped = XCB_NONE;
    const int fd = xcb_get_file_descriptor(connection);
    while (paintMs < 0) {
        if (MillisecondsSince(launch) > kPatienceMs)
            Die("no window painted within a minute");
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 50);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (mapped == XCB_NONE && !map->override_redirect) {
                mapped = map->window;
                mapMs = MillisecondsSince(launch);
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (damaged->drawable == mapped)
                paintMs = MillisecondsSince(launch);
        }
        free(event);
    }

    // The peak so far is the cost of starting; let any work queued behind the first paint finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long peakKb = PeakResidentKb(pid);

    // The first change (from the three spaces) comes within a second of the start: left out.
    std::vector<double> clockLags;
    if (options.clockSeconds > 0) {
        clockLags = ClockLags(connection, damage->first_event + XCB_DAMAGE_NOTIFY, mapped, options.clockSeconds + 1);
        if (!clockLags.empty())
            clockLags.erase(clockLags.begin());
    }

    double clickMs = -1;
    if (options.click) {
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, mapped, screen->root, 0, 0), nullptr);
        if (!origin)
            Die("the window vanished before the click");
        const auto x = static_cast<int16_t>(origin->dst_x + options.clickX);
        const auto y = static_cast<int16_t>(origin->dst_y + options.clickY);
        free(origin);
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, x, y, 0);
        xcb_flush(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Clock::time_point click = Clock::now();
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, screen->root, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, screen->root, 0, 0, 0);
        xcb_flush(connection);
        for (;;) {
            bool all = true;
            for (const std::string& name : options.files)
                all = all && FileExists(options.folder + "/" + name);
            if (all)
                break;
            if (MillisecondsSince(click) > kPatienceMs)
                Die("the files did not appear within a minute of the click");
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        clickMs = MillisecondsSince(click);
    }

    EndProgram();
    xcb_disconnect(connection);

    std::printf("map_ms=%.1f paint_ms=%.1f peak_rss_kb=%ld", mapMs, paintMs, peakKb);
    if (options.click)
        std::printf(" click_ms=%.2f", clickMs);
    if (options.clockSeconds > 0) {
        std::printf(" clock_lag_ms=");
        for (std::size_t i = 0; i < clockLags.size(); ++i)
            std::printf("%s%.1f", i ? "," : "", clockLags[i]);
    }
    std::printf("\n");
    return 0;
}
