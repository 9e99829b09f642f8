#pragma once

// Every event handler runs inside a guard: an exception that leaves it is shown in the error box and the
// program goes on. Qt itself must never see an exception unwind through its event loop.

#include <QObject>

#include <exception>
#include <functional>

namespace platform {

// Thrown to leave a handler quietly: the guard swallows it without a box.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Runs handler; shows whatever it throws in the error box (a thrown object that is no std::exception as
// an empty message) and returns normally.
void RunGuarded(const std::function<void()>& handler) noexcept;

// Connects signal to a handler of receiver that runs inside the guard; the signal's arguments are dropped.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { RunGuarded([&] { (receiver->*handler)(); }); });
}

} // namespace platform
