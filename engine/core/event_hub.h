// Hands the engine's run events (vbmp3_setEventCallback) to the player.
#pragma once

#include <mutex>

#include "engine/vbmp3.h"

namespace kova::engine {

class EventHub {
public:
    // Any thread. Waits for a callback in progress, so once it returns the
    // old callback is not called any more.
    void set(Vbmp3EventCallback callback, void* user);
    // Engine threads: calls the callback (if any) on the calling thread.
    void post(std::int32_t event);

private:
    std::mutex m_mutex;
    Vbmp3EventCallback m_callback = nullptr;
    void* m_user = nullptr;
};

// The one hub of the process; it outlives every engine (vbmp3_free,
// vbmp3_init), so a callback set once stays in force.
EventHub& engineEvents();

}  // namespace kova::engine
