// hold_writing_lock: takes the writing lock of the current folder as a copy of the program does while
// it writes, says "held" on standard output, and keeps it until its standard input ends: "another copy,
// stalled on a slow card", for the tests of both programs. Exits 1 when the lock cannot be had.

#include "config/WritingLock.h"

#include <iostream>
#include <string>

int main()
{
    const trovix::WritingLock lock(std::chrono::milliseconds(0));
    if (!lock.held()) {
        std::cerr << "hold_writing_lock: the folder's lock cannot be had\n";
        return 1;
    }
    std::cout << "held" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
