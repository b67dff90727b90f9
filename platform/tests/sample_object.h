// A small automation class for the layer's own tests: one member of each
// kind of parameter and result the layer binds.
#pragma once

#include "platform/automation/dispatch_table.h"

#include <stdexcept>
#include <string>

namespace plat::testing {

class SampleObject : public DispatchObject<SampleObject> {
public:
    // Counts live objects across the whole process, so tests should compare with a count taken
    // beforehand, not with zero.
    static inline int alive = 0;
    SampleObject() { ++alive; }
    ~SampleObject() override { --alive; }

    static const DispatchTable<SampleObject>& dispatchTable() {
        // Built once, on the first call, and shared by all instances. The strings are the names
        // given to the table for each member, so a member left out here is not in it.
        static const DispatchTable<SampleObject> table("SampleObject", {
            property<&SampleObject::GetLevel, &SampleObject::SetLevel>("Level"),
            method<&SampleObject::Add>("Add"),
            method<&SampleObject::Describe>("Describe"),
            method<&SampleObject::Upper>("Upper"),
            method<&SampleObject::Fail>("Fail"),
            method<&SampleObject::Store>("Store"),
            method<&SampleObject::Fill>("Fill"),
            method<&SampleObject::Twice>("Twice"),
            method<&SampleObject::Name>("Name"),
        });
        return table;
    }

    std::int16_t GetLevel() { return level; }
    void SetLevel(std::int16_t v) { level = v; }
    std::int32_t Add(std::int16_t a, std::int32_t b) { return a + b; }
    AutoString Describe(Bool b, Currency c, Date d) {
        return AutoString::fromAnsi(std::to_string(b.value) + " " + c.toFixed4() + " " + d.toIso());
    }
    AutoString Upper(const char* text) {
        std::string s(text);
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return AutoString::fromAnsi(s);
    }
    void Fail() { throw std::runtime_error("the drawer is jammed"); }
    // Both parameters are written back. The incoming text is saved before it is overwritten, and
    // count is the length of that saved text: "abcde" gives 5, though text then holds "seen".
    void Store(AutoString* text, std::int16_t* count) {
        stored = text->toAnsi();
        *text = AutoString::fromAnsi("seen");
        *count = static_cast<std::int16_t>(stored.size());
    }
    // The length counts bytes, not 32-bit elements, so 4 fills one element. Zero or a negative
    // length writes nothing.
    void Fill(std::int32_t* buffer, std::int16_t length) {
        char* bytes = reinterpret_cast<char*>(buffer);
        for (std::int16_t i = 0; i < length; ++i) bytes[i] = 'x';
    }
    Variant Twice(Variant v) { return v; }
    AutoString Name() { return AutoString::fromAnsi("sample"); }

    std::int16_t level = 3;
    std::string stored;
};

}  // namespace plat::testing
