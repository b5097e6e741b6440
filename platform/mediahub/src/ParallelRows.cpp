#include "ParallelRows.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Vorlix::Proc::Parallel {

namespace {

// One call of forRows: its bands are taken one at a time by whoever is free.
struct Batch
{
    const std::function<void(int, int)>* work;
    int rows;
    int bands;
    int bandRows;
    int next = 0; // the next band to take
    int done = 0;
    int helpers = 0; // worker threads inside the batch
};

class Pool
{
public:
    Pool()
    {
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        const unsigned workers = std::min(7u, hardware - 1);
        for (unsigned i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { serve(); });
    }

    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    int parties() const { return static_cast<int>(m_threads.size()) + 1; }

    void run(Batch& batch)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(&batch);
        }
        m_wake.notify_all();
        std::unique_lock<std::mutex> lock(m_mutex);
        drain(batch, lock);
        // No worker picks it up any more; wait for those inside.
        m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), &batch), m_queue.end());
        m_finished.wait(lock, [&] { return batch.done == batch.bands && batch.helpers == 0; });
    }

private:
    // Takes bands of `batch` until none is left; `lock` is held between bands.
    void drain(Batch& batch, std::unique_lock<std::mutex>& lock)
    {
        while (batch.next < batch.bands) {
            const int band = batch.next++;
            lock.unlock();
            const int begin = band * batch.bandRows;
            (*batch.work)(begin, std::min(batch.rows, begin + batch.bandRows));
            lock.lock();
            ++batch.done;
        }
    }

    void serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_quit || !m_queue.empty(); });
            if (m_quit)
                return;
            Batch* batch = m_queue.front();
            if (batch->next >= batch->bands) {
                m_queue.pop_front();
                continue;
            }
            ++batch->helpers;
            drain(*batch, lock);
            --batch->helpers;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Batch*> m_queue;
    std::vector<std::thread> m_threads;
    bool m_quit = false;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

} // namespace

void forRows(int rows, long long rowBytes, const std::function<void(int begin, int end)>& work)
{
    if (rows <= 0)
        return;
    Pool& workers = pool();
    const long long minRows = std::max(1LL, 16384 / std::max(1LL, rowBytes));
    // A few bands per thread even out threads that are slow to come.
    const int bands = static_cast<int>(std::clamp(rows / minRows, 1LL, 2LL * workers.parties()));
    if (bands == 1) {
        work(0, rows);
        return;
    }
    Batch batch {&work, rows, bands, (rows + bands - 1) / bands};
    batch.bands = (rows + batch.bandRows - 1) / batch.bandRows;
    workers.run(batch);
}

int scalerThreads(long long pixels)
{
    // One thread per 64 Ki pixels begun: smaller slices cost more to hand out than they save.
    const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<int>(std::clamp((pixels + 65535) / 65536, 1LL, static_cast<long long>(std::min(4, hardware))));
}

} // namespace Vorlix::Proc::Parallel
