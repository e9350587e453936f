#pragma once

// Base of every table class and of a few managers: records the one instance of T so that
// other code reaches it through GetInstance() instead of naming the global object.
// Tables are global objects ("theItemConfig") built at library load; GetInstance never
// creates one. A later construction takes over; when it is destroyed the instance it took
// over from is current again, so a short-lived second instance (a tool, a test) never leaves
// GetInstance null or dangling.
template <class T>
class CSingleton {
public:
    CSingleton() : m_pPrevious(s_pSingleton) { s_pSingleton = this; }
    virtual ~CSingleton() {
        if (s_pSingleton == this) {
            s_pSingleton = m_pPrevious;
            return;
        }
        // Destroyed while a later instance is current: unlink it from the chain.
        for (CSingleton* p = s_pSingleton; p != nullptr; p = p->m_pPrevious) {
            if (p->m_pPrevious == this) {
                p->m_pPrevious = m_pPrevious;
                break;
            }
        }
    }

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

    static T* GetInstance() { return static_cast<T*>(s_pSingleton); }

private:
    // Kept as the base: the derived part does not exist yet while the base is built.
    CSingleton* m_pPrevious;
    static CSingleton* s_pSingleton;
};

template <class T>
CSingleton<T>* CSingleton<T>::s_pSingleton = nullptr;
