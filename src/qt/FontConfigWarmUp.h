#pragma once

#include <thread>

namespace qt {

// Loads the system's font configuration on a second thread while Qt connects to the window system.
// Reading fontconfig's files is the largest single cost of the first text a program lays out; done in
// parallel it is off the critical path. wait() must come before the first font is used.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace qt
