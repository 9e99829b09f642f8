#pragma once

// Every event handler runs inside a guard: an exception that leaves it is shown in the error box and the
// program goes on. Qt itself must never see an exception unwind through its event loop.

#include "core/ApplicationRules.h"

#include <QObject>

#include <functional>

namespace qt {

using core::Abort;

// Runs handler; shows whatever it throws in the error box (a thrown object that is no std::exception as
// an empty message) and returns normally.
void RunGuarded(const std::function<void()>& handler) noexcept;

// Connects signal to a handler that runs inside the guard for as long as `context` lives; the signal's
// arguments are dropped.
template <typename Sender, typename Signal>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context, std::function<void()> handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)] { RunGuarded(handler); });
}

} // namespace qt
