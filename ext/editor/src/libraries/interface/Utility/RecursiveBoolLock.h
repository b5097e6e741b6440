#pragma once

namespace Vorlix {

// A lock for one thread that counts its holders: it is free when the count is zero. It never
// blocks; it only tells whether some scope still holds it.
class RecursiveBoolLock
{
public:
    void lock() { ++m_holders; }
    bool try_lock()
    {
        ++m_holders;
        return true;
    }
    // Unlocking a free lock leaves it free.
    void unlock()
    {
        if (m_holders > 0)
            --m_holders;
    }

    bool isLocked() const { return m_holders != 0; }
    int holders() const { return m_holders; }

private:
    int m_holders = 0;
};

} // namespace Vorlix
