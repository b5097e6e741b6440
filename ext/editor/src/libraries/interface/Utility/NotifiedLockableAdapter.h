#pragma once

namespace Vorlix {

// A lockable that tells its user class when it was acquired or released; the user overrides the
// hooks it needs (for instance to handle, on release, what was put off while it was held).
template <class Lockable> class NotifiedLockableAdapter
{
public:
    NotifiedLockableAdapter() = default;
    NotifiedLockableAdapter(NotifiedLockableAdapter const&) = delete;
    NotifiedLockableAdapter& operator=(NotifiedLockableAdapter const&) = delete;
    virtual ~NotifiedLockableAdapter() = default;

    void lock()
    {
        m_lockable.lock();
        on_lock_acquired();
    }
    void lock() const
    {
        m_lockable.lock();
        on_lock_acquired();
    }
    bool try_lock()
    {
        if (!m_lockable.try_lock())
            return false;
        on_lock_acquired();
        return true;
    }
    bool try_lock() const
    {
        if (!m_lockable.try_lock())
            return false;
        on_lock_acquired();
        return true;
    }
    void unlock()
    {
        m_lockable.unlock();
        on_lock_released();
    }
    void unlock() const
    {
        m_lockable.unlock();
        on_lock_released();
    }

    Lockable& lockable() const { return m_lockable; }

protected:
    virtual void on_lock_acquired() { }
    virtual void on_lock_acquired() const { }
    virtual void on_lock_released() { }
    virtual void on_lock_released() const { }

private:
    mutable Lockable m_lockable;
};

} // namespace Vorlix
