/*
 * Runs a body on a thread with a private GLib context and ends it from outside by cancelling,
 * quitting the loop and joining.
 */
#include "platform/desktop/BusThread.hpp"

#include <gio/gio.h>

namespace desktop {

BusThread::BusThread()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)),
      cancellable_(g_cancellable_new()) {}

BusThread::~BusThread() {
    stop();
    g_object_unref(cancellable_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void BusThread::start(std::function<void()> body) {
    thread_ = std::thread([this, body = std::move(body)] {
        // GIO calls and signal subscriptions begun in the body then deliver their callbacks
        // through this context.
        g_main_context_push_thread_default(context_);
        body();
        g_main_context_pop_thread_default(context_);
    });
}

void BusThread::stop() {
    if (!thread_.joinable()) return;
    // Cancels a connection still being made; the quit waits in the context until the loop runs.
    g_cancellable_cancel(cancellable_);
    // A direct quit before the loop runs would be lost, since g_main_loop_run marks the loop as
    // running again.
    g_main_context_invoke_full(
        context_, G_PRIORITY_HIGH,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_, nullptr);
    thread_.join();
}

void BusThread::runLoop() {
    g_main_loop_run(loop_);
    // Needed when the body quit the loop itself and nothing has been cancelled yet.
    g_cancellable_cancel(cancellable_);
    while (g_main_context_iteration(context_, FALSE)) {
    }
}

} // namespace desktop
