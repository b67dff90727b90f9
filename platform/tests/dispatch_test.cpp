#include "platform/dispatch.h"

#include "sample_object.h"
#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

using testing::SampleObject;

class DispatchTest : public ::testing::Test {
protected:
    Status call(std::string_view name, std::vector<Variant> args, Variant* result = nullptr,
                InvokeKind kind = InvokeKind::Method) {
        return invokeByName(*object, name, kind, args, result, &error);
    }

    testing::TempWindowsDir windows;
    DispatchPtr object{new SampleObject};
    ErrorInfo error;
};

TEST_F(DispatchTest, MembersAreNumberedByPositionAndFoundWithoutCase) {
    EXPECT_EQ(object->dispIdOf("Level"), 1);
    EXPECT_EQ(object->dispIdOf("add"), 2);
    EXPECT_EQ(object->dispIdOf("NAME"), 9);
    EXPECT_FALSE(object->dispIdOf("Missing"));
    const MemberInfo* m = object->member(3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Describe");
    EXPECT_EQ(m->params, (std::vector<VarType>{VarType::Bool, VarType::Currency, VarType::Date}));
    EXPECT_EQ(m->result, VarType::String);
    EXPECT_EQ(object->member(0), nullptr);
    EXPECT_EQ(object->member(10), nullptr);
}

TEST_F(DispatchTest, ConvertsArgumentsToTheDeclaredTypes) {
    Variant result;
    ASSERT_EQ(call("Add", {Variant(std::int32_t{2}), Variant::fromAnsi("40")}, &result), Status::Ok);
    EXPECT_EQ(result, Variant(std::int32_t{42}));
    ASSERT_EQ(call("Describe", {Variant(std::int32_t{7}), Variant::fromAnsi("1.5"), Variant::fromAnsi("2026-01-02")},
                   &result),
              Status::Ok);
    EXPECT_EQ(*result.get<AutoString>(), AutoString::fromAnsi("-1 1.5000 2026-01-02"));
    ASSERT_EQ(call("Upper", {Variant::fromUtf8("caf\xC3\xA9")}, &result), Status::Ok);
    EXPECT_EQ(result.get<AutoString>()->toUtf8(), "CAF\xC3\xA9");   // é is one Windows-1252 byte on the way
}

TEST_F(DispatchTest, BadArgumentsAreErrorsThatNeverReachTheMember) {
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1})}), Status::BadParameterCount);
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1}), Variant(std::int32_t{2}), Variant(std::int32_t{3})}),
              Status::BadParameterCount);
    EXPECT_EQ(call("Add", {Variant::fromAnsi("one"), Variant(std::int32_t{2})}), Status::TypeMismatch);
    EXPECT_EQ(error.description, "argument 1: Type mismatch.");
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1}), Variant(DispatchPtr(object))}), Status::TypeMismatch);
    EXPECT_EQ(call("Add", {Variant(std::int32_t{70000}), Variant(std::int32_t{2})}), Status::Overflow);
    EXPECT_EQ(call("Nothing", {}), Status::UnknownName);
    EXPECT_EQ(object->invoke(99, InvokeKind::Method, {}, nullptr, nullptr), Status::MemberNotFound);
    EXPECT_EQ(call("Add", {Variant(std::int32_t{1}), Variant(std::int32_t{2})}, nullptr, InvokeKind::PropertyPut),
              Status::MemberNotFound);
}

TEST_F(DispatchTest, AnExceptionInAMemberBecomesAnAutomationError) {
    EXPECT_EQ(call("Fail", {}), Status::Exception);
    EXPECT_EQ(error.source, "SampleObject");
    EXPECT_EQ(error.description, "the drawer is jammed");
}

TEST_F(DispatchTest, PropertiesAreReadAndWritten) {
    Variant result;
    ASSERT_EQ(call("Level", {}, &result, InvokeKind::PropertyGet), Status::Ok);
    EXPECT_EQ(result, Variant(std::int16_t{3}));
    ASSERT_EQ(call("Level", {Variant::fromAnsi("8")}, nullptr, InvokeKind::PropertyPut), Status::Ok);
    ASSERT_EQ(call("Level", {}, &result, InvokeKind::Method), Status::Ok);
    EXPECT_EQ(result, Variant(std::int16_t{8}));
    EXPECT_EQ(call("Level", {}, nullptr, InvokeKind::PropertyPut), Status::BadParameterCount);
}

TEST_F(DispatchTest, ByReferenceParametersWriteBackToTheCaller) {
    AutoString text = AutoString::fromAnsi("four");
    std::int16_t count = 0;
    ASSERT_EQ(call("Store", {Variant(&text), Variant(&count)}), Status::Ok);
    EXPECT_EQ(text, AutoString::fromAnsi("seen"));
    EXPECT_EQ(count, 4);
    // Given by value, they point at a temporary for the call.
    ASSERT_EQ(call("Store", {Variant::fromAnsi("xy"), Variant(std::int16_t{0})}), Status::Ok);
    EXPECT_EQ(static_cast<SampleObject*>(object.get())->stored, "xy");
}

TEST_F(DispatchTest, ARawAddressReachesALongPointerParameter) {
    char buffer[8] = {};
    ASSERT_EQ(call("Fill", {Variant(Address{buffer}), Variant(std::int16_t{5})}), Status::Ok);
    EXPECT_STREQ(buffer, "xxxxx");
    EXPECT_EQ(call("Fill", {Variant(Address{nullptr}), Variant(std::int16_t{5})}), Status::TypeMismatch);
}

TEST_F(DispatchTest, TheLastReleaseDeletesTheObject) {
    int before = SampleObject::alive;
    DispatchPtr second = object;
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
    for (DispId gap : {1, 3, 5}) {
        SCOPED_TRACE(gap);
        for (InvokeKind kind : {InvokeKind::Method, InvokeKind::PropertyGet, InvokeKind::PropertyPut})
            EXPECT_EQ(sparse->invoke(gap, kind, {}, nullptr, nullptr), Status::MemberNotFound);
        EXPECT_EQ(sparse->member(gap), nullptr);
    }
    ASSERT_EQ(sparse->members().size(), 2u);
    EXPECT_EQ(sparse->dispIdOf("count"), 2);
    EXPECT_EQ(sparse->dispIdOf("Reset"), 4);
    EXPECT_FALSE(sparse->dispIdOf(""));
    ASSERT_NE(sparse->member(4), nullptr);
    EXPECT_EQ(sparse->member(4)->name, "Reset");
    Variant result;
    ASSERT_EQ(sparse->invoke(2, InvokeKind::Method, {}, &result, nullptr), Status::Ok);
    EXPECT_EQ(result, Variant(std::int32_t{1}));
    ASSERT_EQ(sparse->invoke(4, InvokeKind::Method, {}, nullptr, nullptr), Status::Ok);
    EXPECT_EQ(static_cast<Sparse*>(sparse.get())->count, 0);
}

}  // namespace
}  // namespace plat
