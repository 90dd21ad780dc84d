/*
 * Keeps one callback and its user pointer under a mutex, so replacing the callback and firing it
 * never overlap; engineEvents hands out the single hub.
 */
#include "engine/core/event_hub.h"

namespace kova::engine {

void EventHub::set(Vbmp3EventCallback callback, void* user) {
    std::lock_guard lock(m_mutex);
    m_callback = callback;
    m_user = callback ? user : nullptr;
}

void EventHub::post(std::int32_t event) {
    std::lock_guard lock(m_mutex);
    if (m_callback) m_callback(event, m_user);
}

EventHub& engineEvents() {
    static EventHub hub;
    return hub;
}

}  // namespace kova::engine
