#include "commandqueue.h"

void CommandQueue::push(Command command, Done then) {
    m_waiting.emplace_back(std::move(command), std::move(then));
    runNext();
}

void CommandQueue::runNext() {
    // A command done at once comes back in here: the loop goes on with the
    // next one rather than nesting.
    if (m_running)
        return;
    m_running = true;
    while (!m_busy && !m_waiting.empty()) {
        auto [command, then] = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_busy = true;
        auto once = std::make_shared<bool>(false);
        std::weak_ptr<int> life = m_life;
        command([this, life, once, then = std::move(then)](bool ok) {
            if (*once || !life.lock())
                return;
            *once = true;
            m_busy = false;
            if (then)
                then(ok);
            runNext();
        });
    }
    m_running = false;
}
