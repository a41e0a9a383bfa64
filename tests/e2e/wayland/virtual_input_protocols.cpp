// Interface tables for the virtual-pointer and virtual-keyboard protocols, as wayland-scanner
// would write them.
#include "tests/e2e/wayland/virtual_input_protocols.h"

namespace {

// The object types of every argument of every request below, one slot per argument.
const wl_interface* kTypes[] = {
    nullptr,  // 0: no object
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &wl_seat_interface,                  // 5: create_virtual_pointer
    &zwlr_virtual_pointer_v1_interface,  // 6
    &wl_seat_interface,                  // 7: create_virtual_keyboard
    &zwp_virtual_keyboard_v1_interface,  // 8
};

// Each entry holds the name, the signature and the argument types. "?on" is a nullable seat object
// followed by a new_id, typed by kTypes[5] and kTypes[6]. Entries without object arguments point
// at the leading nulls.
const wl_message kPointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", kTypes + 5},
    {"destroy", "", kTypes},
};

// The order has to match the opcodes in the header (motion_absolute 1, button 2, frame 4, destroy
// 8). The five leading nulls of kTypes cover motion_absolute's five "u" arguments.
const wl_message kPointerRequests[] = {
    {"motion", "uff", kTypes},   {"motion_absolute", "uuuuu", kTypes},
    {"button", "uuu", kTypes},   {"axis", "uuf", kTypes},
    {"frame", "", kTypes},       {"axis_source", "u", kTypes},
    {"axis_stop", "uu", kTypes}, {"axis_discrete", "uufi", kTypes},
    {"destroy", "", kTypes},
};

// "on" makes the seat required here, unlike the pointer manager's "?o".
const wl_message kKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", kTypes + 7},
};

// The "h" argument carries the keymap's file descriptor.
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kTypes},
    {"key", "uuu", kTypes},
    {"modifiers", "uuuu", kTypes},
    {"destroy", "", kTypes},
};

}  // namespace

// The fields are name, version, request count, requests, event count and events. The counts 2, 9,
// 1 and 4 match the array lengths, and no events are declared.
const wl_interface zwlr_virtual_pointer_manager_v1_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kPointerManagerRequests, 0, nullptr};
const wl_interface zwlr_virtual_pointer_v1_interface = {"zwlr_virtual_pointer_v1", 1, 9,
                                                        kPointerRequests,          0, nullptr};
const wl_interface zwp_virtual_keyboard_manager_v1_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, kKeyboardManagerRequests, 0, nullptr};
const wl_interface zwp_virtual_keyboard_v1_interface = {"zwp_virtual_keyboard_v1", 1, 4,
                                                        kKeyboardRequests,         0, nullptr};
