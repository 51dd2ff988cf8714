#pragma once

// A plain singleton, created on first access and never torn down: every long-lived service of the game
// reaches its collaborators through these accessors. `T` is the derived class itself, so each derived
// class has its own slot.
template <class T>
class Single {
public:
    virtual ~Single() = default;

    static T* m_Instance() {
        if (m_instance == nullptr) m_instance = new T();
        return m_instance;
    }

protected:
    Single() = default;

private:
    static inline T* m_instance = nullptr;
};
