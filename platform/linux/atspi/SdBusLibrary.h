// The functions of sd-bus that the bridge calls, from libsystemd loaded only when the bridge has
// a bus to speak to: a program on a desktop without a session bus never loads the library (and
// the five it pulls in), so it starts as fast and as small as without the bridge.
#pragma once

#include <systemd/sd-bus.h>

namespace spanly {

#define SPANLY_SD_BUS_FUNCTIONS(F)      \
    F(sd_bus_add_fallback_vtable)       \
    F(sd_bus_add_filter)                \
    F(sd_bus_add_match_async)           \
    F(sd_bus_add_object_vtable)         \
    F(sd_bus_call_async)                \
    F(sd_bus_close_unref)               \
    F(sd_bus_error_setf)                \
    F(sd_bus_get_events)                \
    F(sd_bus_get_fd)                    \
    F(sd_bus_get_timeout)               \
    F(sd_bus_get_unique_name)           \
    F(sd_bus_message_append)            \
    F(sd_bus_message_close_container)   \
    F(sd_bus_message_enter_container)   \
    F(sd_bus_message_exit_container)    \
    F(sd_bus_message_get_member)        \
    F(sd_bus_message_get_path)          \
    F(sd_bus_message_get_sender)        \
    F(sd_bus_message_get_signature)     \
    F(sd_bus_message_is_method_call)    \
    F(sd_bus_message_is_method_error)   \
    F(sd_bus_message_is_signal)         \
    F(sd_bus_message_new_method_call)   \
    F(sd_bus_message_new_method_return) \
    F(sd_bus_message_new_signal)        \
    F(sd_bus_message_open_container)    \
    F(sd_bus_message_read)              \
    F(sd_bus_message_set_auto_start)    \
    F(sd_bus_message_skip)              \
    F(sd_bus_message_unref)             \
    F(sd_bus_new)                       \
    F(sd_bus_process)                   \
    F(sd_bus_reply_method_errorf)       \
    F(sd_bus_send)                      \
    F(sd_bus_set_address)               \
    F(sd_bus_set_bus_client)            \
    F(sd_bus_set_connected_signal)      \
    F(sd_bus_set_trusted)               \
    F(sd_bus_slot_unref)                \
    F(sd_bus_start)

struct SdBusLibrary {
#define SPANLY_SD_BUS_POINTER(name) decltype(&::name) name = nullptr;
    SPANLY_SD_BUS_FUNCTIONS(SPANLY_SD_BUS_POINTER)
#undef SPANLY_SD_BUS_POINTER

    // Loads the library once; false when it or one of the functions is missing (the bridge then
    // stays off). Sd() may be used only after it said true.
    static bool Load();
};

const SdBusLibrary& Sd();

}  // namespace spanly
