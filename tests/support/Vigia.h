#pragma once

// A hang detector, not a measure: while a Vigia lives, a thread of its own waits for its end. When that
// has not come within the limit (minutes: a loaded machine takes seconds), it runs `solta`, which lets
// the call that hangs go (a server stopped under it), or, without one, ends the test program, failed,
// with `travou` on its error output: a test that would hang forever fails instead.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace karvo::test {

class Vigia {
  public:
    static constexpr std::chrono::seconds kLimite{120};

    explicit Vigia(std::string travou, std::function<void()> solta = {})
        : m_travou(std::move(travou)), m_solta(std::move(solta)), m_thread([this] { vigia(); }) {}
    ~Vigia() {
        {
            const std::lock_guard lock(m_mutex);
            m_acabou = true;
        }
        m_fim.notify_all();
        m_thread.join();
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    // Whether the limit passed and `solta` ran.
    bool soltou() const {
        const std::lock_guard lock(m_mutex);
        return m_soltou;
    }

  private:
    void vigia() {
        std::unique_lock lock(m_mutex);
        if (m_fim.wait_for(lock, kLimite, [this] { return m_acabou; }))
            return;
        if (!m_solta) {
            std::fprintf(stderr, "%s\n", m_travou.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
        m_soltou = true;
        lock.unlock();
        m_solta();
    }

    std::string m_travou;
    std::function<void()> m_solta;
    mutable std::mutex m_mutex;
    std::condition_variable m_fim;
    bool m_acabou = false;
    bool m_soltou = false;
    std::thread m_thread;  // last: it starts once the rest is in place
};

}  // namespace karvo::test
