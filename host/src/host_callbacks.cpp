/*
 * Keeps the teller application's routines as untyped pointers and casts each back to its own
 * signature just before the call, so the index alone decides how a routine is called.
 */
#include "host_callbacks.h"

namespace marten {

void CallbackTable::Set(int index, void* routine) {
    if (index >= 0 && index < kCount) routines_[static_cast<std::size_t>(index)] = routine;
}

void* CallbackTable::Get(int index) const {
    return index >= 0 && index < kCount ? routines_[static_cast<std::size_t>(index)] : nullptr;
}

void CallbackTable::NotifyOnLine(bool online) const {
    if (void* r = Get(kOnLineState)) reinterpret_cast<OnLineStateFn>(r)(online ? 1 : 0);
}

void* CallbackTable::MainMenu() const {
    void* r = Get(kMenuHandle);
    return r ? reinterpret_cast<MenuHandleFn>(r)() : nullptr;
}

bool CallbackTable::Print(const char* text, std::int32_t n) const {
    void* r = Get(kPrint);
    // True says just that the routine was called; it returns nothing that could report a failed
    // print.
    if (!r) return false;
    reinterpret_cast<PrintFn>(r)(text, n);
    return true;
}

void* CallbackTable::HostMenuMap() const {
    void* r = Get(kHostMenu);
    return r ? reinterpret_cast<HostMenuFn>(r)() : nullptr;
}

}  // namespace marten
