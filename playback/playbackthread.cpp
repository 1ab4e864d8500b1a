/*
 * Runs a GLib main loop on a thread of its own and feeds it closures. Each job is copied to the
 * heap and owned by a one-shot source, which deletes it once it has run or been dropped.
 */
#include "playbackthread.h"

#include <future>
#include <glib.h>

namespace {

gboolean runJob(gpointer data) {
    (*static_cast<std::function<void()> *>(data))();
    return G_SOURCE_REMOVE;
}

void dropJob(gpointer data) {
    delete static_cast<std::function<void()> *>(data);
}

} // namespace

PlaybackThread::PlaybackThread()
    : m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE)) {
    m_thread = std::thread([this] {
        g_main_context_push_thread_default(m_context);
        g_main_loop_run(m_loop);
        g_main_context_pop_thread_default(m_context);
    });
}

PlaybackThread::~PlaybackThread() {
    // Quitting from inside the loop works even if the thread has not entered it yet: a quit before
    // g_main_loop_run would be lost.
    post([this] { g_main_loop_quit(m_loop); });
    m_thread.join();
    // Jobs posted after the quit are dropped with their sources.
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
}

void PlaybackThread::post(std::function<void()> job, unsigned delayMs) {
    GSource *source = delayMs ? g_timeout_source_new(delayMs) : g_idle_source_new();
    // Idle sources default to a lower priority than timeouts; one priority for both keeps jobs in
    // order.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runJob, new std::function<void()>(std::move(job)), dropJob);
    g_source_attach(source, m_context);
    g_source_unref(source);
}

void PlaybackThread::call(const std::function<void()> &job) {
    // Waiting here for a posted job would block the very loop that has to run it.
    if (g_main_context_is_owner(m_context)) {
        job();
        return;
    }
    std::promise<void> done;
    post([&] {
        job();
        done.set_value();
    });
    done.get_future().wait();
}
