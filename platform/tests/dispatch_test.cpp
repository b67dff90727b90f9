/*
 * Exercises calling members of automation objects by name or by number, with arguments and results
 * held in variants. A name leads to a DISPID, the arguments are converted to the types the member
 * declares, and the outcome comes back as a Status, with details in an ErrorInfo. The fixture's
 * tests share one sample object, while two small classes with their own tables cover gaps in the
 * numbering and read-only string parameters.
 */
#include "platform/automation/dispatch.h"

#include "sample_object.h"
#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

using testing::SampleObject;

class DispatchTest : public ::testing::Test {
protected:
    // Looks the member up by name on the fixture's object and leaves any error details in the
    // shared error field. A null result means that the caller does not want the value.
    Status call(std::string_view name, std::vector<Variant> args, Variant* result = nullptr,
                InvokeKind kind = InvokeKind::Method) {
        return invokeByName(*object, name, kind, args, result, &error);
    }

    testing::TempWindowsDir windows;
    // Members are destroyed in reverse order, so the object is released before the temporary
    // windows directory goes.
    DispatchPtr object{new SampleObject};
    // Shared by successive calls in a test, so it is read straight after the call that failed.
    ErrorInfo error;
};

TEST_F(DispatchTest, MembersAreNumberedByPositionAndFoundWithoutCase) {
    // Numbers start at 1 and follow the position in the table.
    EXPECT_EQ(object->dispIdOf("Level"), 1);
    EXPECT_EQ(object->dispIdOf("add"), 2);
    EXPECT_EQ(object->dispIdOf("NAME"), 9);
    EXPECT_FALSE(object->dispIdOf("Missing"));
    const MemberInfo* m = object->member(3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Describe");
    EXPECT_EQ(m->params, (std::vector<VarType>{VarType::Bool, VarType::Currency, VarType::Date}));
    EXPECT_EQ(m->result, VarType::String);
    // 0 and 10 lie just outside the valid numbers 1 to 9 and give null.
    EXPECT_EQ(object->member(0), nullptr);
    EXPECT_EQ(object->member(10), nullptr);
}

TEST_F(DispatchTest, ConvertsArgumentsToTheDeclaredTypes) {
    Variant result;
    // The text "40" is converted to a number first, so the sum is 2 + 40 = 42.
    ASSERT_EQ(call("Add", {Variant(std::int32_t{2}), Variant::fromAnsi("40")}, &result), Status::Ok);
    EXPECT_EQ(result, Variant(std::int32_t{42}));
    ASSERT_EQ(call("Describe", {Variant(std::int32_t{7}), Variant::fromAnsi("1.5"), Variant::fromAnsi("2026-01-02")},
                   &result),
              Status::Ok);
    // The 7 becomes a Bool, whose true value prints as -1; "1.5" becomes a Currency, printed with
    // four decimals.
    EXPECT_EQ(*result.get<AutoString>(), AutoString::fromAnsi("-1 1.5000 2026-01-02"));
    ASSERT_EQ(call("Upper", {Variant::fromUtf8("caf\xC3\xA9")}, &result), Status::Ok);
    // Only the ASCII letters are raised; the é comes back unchanged as C3 A9.
    EXPECT_EQ(result.get<AutoString>()->toUtf8(), "CAF\xC3\xA9");   // é is one Windows-1252 byte on the way
}

TEST_F(DispatchTest, BadArgumentsAreErrorsThatNeverReachTheMember) {
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1})}), Status::BadParameterCount);
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1}), Variant(std::int32_t{2}), Variant(std::int32_t{3})}),
              Status::BadParameterCount);
    EXPECT_EQ(call("Add", {Variant::fromAnsi("one"), Variant(std::int32_t{2})}), Status::TypeMismatch);
    // Arguments are counted from 1 in the message.
    EXPECT_EQ(error.description, "argument 1: Type mismatch.");
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1}), Variant(DispatchPtr(object))}), Status::TypeMismatch);
    // 70000 is a number but too large for the declared parameter, which is told apart from a wrong
    // type and is not wrapped.
    EXPECT_EQ(call("Add", {Variant(std::int32_t{70000}), Variant(std::int32_t{2})}), Status::Overflow);
    EXPECT_EQ(call("Nothing", {}), Status::UnknownName);
    // Calling by number skips the name lookup, so the status differs from the UnknownName above.
    EXPECT_EQ(object->invoke(99, InvokeKind::Method, {}, nullptr, nullptr), Status::MemberNotFound);
    // Add exists, but not as a property that can be written, so the kind of call is part of
    // finding a member.
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1}), Variant(std::int32_t{2})}, nullptr, InvokeKind::PropertyPut),
              Status::MemberNotFound);
}

TEST_F(DispatchTest, AnExceptionInAMemberBecomesAnAutomationError) {
    // The exception must not escape through the call: its text arrives as the description, next to
    // the name of the class.
    EXPECT_EQ(call("Fail", {}), Status::Exception);
    EXPECT_EQ(error.source, "SampleObject");
    EXPECT_EQ(error.description, "the drawer is jammed");
}

TEST_F(DispatchTest, PropertiesAreReadAndWritten) {
    Variant result;
    ASSERT_EQ(call("Level", {}, &result, InvokeKind::PropertyGet), Status::Ok);
    EXPECT_EQ(result, Variant(std::int16_t{3}));
    ASSERT_EQ(call("Level", {Variant::fromAnsi("8")}, nullptr, InvokeKind::PropertyPut), Status::Ok);
    // A property can also be read with the Method kind, for callers that do not tell the two
    // apart.
    ASSERT_EQ(call("Level", {}, &result, InvokeKind::Method), Status::Ok);
    EXPECT_EQ(result, Variant(std::int16_t{8}));
    // Writing a property needs the new value as an argument.
    EXPECT_EQ(call("Level", {}, nullptr, InvokeKind::PropertyPut), Status::BadParameterCount);
}

TEST_F(DispatchTest, ByReferenceParametersWriteBackToTheCaller) {
    AutoString text = AutoString::fromAnsi("four");
    std::int16_t count = 0;
    // The variants hold the addresses of the two locals, so what the member writes is visible here
    // after the call.
    ASSERT_EQ(call("Store", {Variant(&text), Variant(&count)}), Status::Ok);
    EXPECT_EQ(text, AutoString::fromAnsi("seen"));
    EXPECT_EQ(count, 4);
    // Given by value, they point at a temporary for the call.
    ASSERT_EQ(call("Store", {Variant::fromAnsi("xy"), Variant(std::int16_t{0})}), Status::Ok);
    // The fixture created this object as a SampleObject, which makes the downcast valid.
    EXPECT_EQ(static_cast<SampleObject*>(object.get())->stored, "xy");
}

TEST_F(DispatchTest, ARawAddressReachesALongPointerParameter) {
    // Zero-filled, so the bytes after the five written ones end the string for the comparison.
    char buffer[8] = {};
    ASSERT_EQ(call("Fill", {Variant(Address{buffer}), Variant(std::int16_t{5})}), Status::Ok);
    EXPECT_STREQ(buffer, "xxxxx");
    EXPECT_EQ(call("Fill", {Variant(Address{nullptr}), Variant(std::int16_t{5})}), Status::TypeMismatch);
}

TEST_F(DispatchTest, TheLastReleaseDeletesTheObject) {
    // The counter is static and shared by all sample objects, so the test compares with its
    // earlier value, not with a fixed number.
    int before = SampleObject::alive;
    DispatchPtr second = object;
    // The second pointer still holds a reference, so this release must delete nothing.
    object.reset();
    EXPECT_EQ(SampleObject::alive, before);
    second.reset();
    EXPECT_EQ(SampleObject::alive, before - 1);
}

// A class that serves DISPIDs 2 and 4 only, as a caller built against an
// older table of members expects them.
class Sparse : public DispatchObject<Sparse> {
public:
    static const DispatchTable<Sparse>& dispatchTable() {
        // One table, built on first use and shared by all instances. Position gives the DISPID:
        // the two unused entries take 1 and 3, so Count stays at 2 and Reset at 4.
        static const DispatchTable<Sparse> table("Sparse", {
            unused<Sparse>(),
            method<&Sparse::Count>("Count"),
            unused<Sparse>(),
            method<&Sparse::Reset>("Reset"),
        });
        return table;
    }
    std::int32_t Count() { return ++count; }
    void Reset() { count = 0; }
    std::int32_t count = 0;
};

TEST(DispatchGaps, AnUnusedDispIdIsNoMemberAndKeepsTheOnesAfterItInPlace) {
    DispatchPtr sparse(new Sparse);
    // 1 and 3 are placeholders and 5 is past the end; a caller must see no difference between
    // them.
    for (DispId gap : {1, 3, 5}) {
        SCOPED_TRACE(gap);
        for (InvokeKind kind : {InvokeKind::Method, InvokeKind::PropertyGet, InvokeKind::PropertyPut})
            EXPECT_EQ(sparse->invoke(gap, kind, {}, nullptr, nullptr), Status::MemberNotFound);
        EXPECT_EQ(sparse->member(gap), nullptr);
    }
    // The list leaves the placeholders out, so an index into it is not a DISPID.
    ASSERT_EQ(sparse->members().size(), 2u);
    EXPECT_EQ(sparse->dispIdOf("count"), 2);
    EXPECT_EQ(sparse->dispIdOf("Reset"), 4);
    // An empty name must not find a placeholder.
    EXPECT_FALSE(sparse->dispIdOf(""));
    ASSERT_NE(sparse->member(4), nullptr);
    EXPECT_EQ(sparse->member(4)->name, "Reset");
    Variant result;
    ASSERT_EQ(sparse->invoke(2, InvokeKind::Method, {}, &result, nullptr), Status::Ok);
    EXPECT_EQ(result, Variant(std::int32_t{1}));
    ASSERT_EQ(sparse->invoke(4, InvokeKind::Method, {}, nullptr, nullptr), Status::Ok);
    // Count had raised it to 1 just before, so 0 shows that Reset really ran.
    EXPECT_EQ(static_cast<Sparse*>(sparse.get())->count, 0);
}

// The same text read through a string by reference and through a read-only one.
class TextReaders : public DispatchObject<TextReaders> {
public:
    static const DispatchTable<TextReaders>& dispatchTable() {
        static const DispatchTable<TextReaders> table("TextReaders", {
            method<&TextReaders::Read>("Read"),
            method<&TextReaders::ReadOnly>("ReadOnly"),
        });
        return table;
    }
    void Read(AutoString* text) { seen = *text; }
    void ReadOnly(const AutoString* text) { seen = *text; }
    AutoString seen;
};

TEST(DispatchReadOnlyText, ConvertsEveryArgumentAsAStringByReference) {
    DispatchPtr readers(new TextReaders);
    auto& object = static_cast<TextReaders&>(*readers);
    ASSERT_NE(readers->member(2), nullptr);
    // Both parameters must be described alike, although one points to a const string.
    EXPECT_EQ(readers->member(2)->params, readers->member(1)->params);
    AutoString referent = AutoString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");
    std::int16_t number = -12;
    // Covers plain values, references, null, an empty variant and kinds that may not convert. The
    // explicit length 3 keeps the "b" behind the embedded zero character.
    const std::vector<Variant> cases{
        Variant::fromAnsi("1234-5678-9012-3456"),
        Variant(AutoString(std::u16string(u"a\0b", 3))),
        Variant(&referent),
        Variant(static_cast<AutoString*>(nullptr)),
        Variant(&number),
        Variant(std::int32_t{70000}),
        Variant(Currency::fromUnits(-15000)),
        Variant(),
        Variant(DispatchPtr(readers)),
        Variant(Address{&number}),
    };
    for (const Variant& given : cases) {
        SCOPED_TRACE(given.describe());
        // Each call gets its own copy, so changes one call makes to its arguments cannot affect
        // the other.
        std::vector<Variant> byReference{given}, readOnly{given};
        ErrorInfo referenceError, readOnlyError;
        // A marker: if the call is refused before the member runs, this text remains and is
        // compared like any other.
        object.seen = AutoString::fromAnsi("not called");
        // The by-reference call sets the standard, so no expected values are written out; the
        // read-only call must match it in status, text and error.
        const Status expected = readers->invoke(1, InvokeKind::Method, byReference, nullptr, &referenceError);
        const AutoString expectedSeen = object.seen;
        object.seen = AutoString::fromAnsi("not called");
        EXPECT_EQ(readers->invoke(2, InvokeKind::Method, readOnly, nullptr, &readOnlyError), expected);
        EXPECT_EQ(object.seen, expectedSeen);
        EXPECT_EQ(readOnlyError.description, referenceError.description);
        EXPECT_EQ(readOnly, std::vector<Variant>{given});
    }
    // One case points at this string, so it must have survived both calls as well.
    EXPECT_EQ(referent, AutoString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
}

}  // namespace
}  // namespace plat
