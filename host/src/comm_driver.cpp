/*
 * Turns typed calls into late-bound method invocations on the bound transport: the arguments are
 * packed into variants in a fixed order, and the DISPID selects the member. Calls that answer a
 * number go through longResult, those that answer text through stringResult, and the rest through
 * call, which drops the status. The one piece of state is the transport pointer, which every
 * operation tests before using it.
 */
#include "comm_driver.h"

#include "interfaces/comm_members.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include <vector>

namespace marten {

namespace {

// Also the answer when an invocation fails or its result has no Long form, so the number alone
// does not tell these cases from an unbound transport.
constexpr std::int32_t kNotConnected = -2;

plat::Variant text(std::string_view s) { return plat::Variant::fromAnsi(s); }

// A call whose failure is an automation error: the transport is in this
// process and a failed call means it is broken, which the caller hears as
// "not connected".
std::int32_t longResult(plat::Dispatch& d, plat::DispId id, std::vector<plat::Variant> args) {
    plat::Variant result;
    if (d.invoke(id, plat::InvokeKind::Method, args, &result, nullptr) != plat::Status::Ok) return kNotConnected;
    plat::Variant asLong;
    // The member may answer in another numeric type: a Short 0 becomes a Long 0, while a text that
    // is no number ends as -2. After success the variant holds a Long, so the dereference below
    // has a value.
    if (result.changeType(plat::VarType::Long, asLong) != plat::Status::Ok) return kNotConnected;
    return *asLong.get<std::int32_t>();
}

void call(plat::Dispatch& d, plat::DispId id, std::vector<plat::Variant> args) {
    (void)d.invoke(id, plat::InvokeKind::Method, args, nullptr, nullptr);
}

std::string stringResult(plat::Dispatch& d, plat::DispId id) {
    plat::Variant result;
    if (d.invoke(id, plat::InvokeKind::Method, {}, &result, nullptr) != plat::Status::Ok) return {};
    // Nothing is converted here, unlike in longResult: a result of another type than String gives
    // an empty text, as a failed call does.
    const plat::AutoString* s = result.get<plat::AutoString>();
    return s ? s->toAnsi() : std::string();
}

}  // namespace

std::int32_t CommDriver::Open(std::string_view userId, std::string_view password, std::int16_t* notify) {
    if (!transport_) return kNotConnected;
    return longResult(*transport_, comm::kOpen, {text(userId), text(password), plat::Variant(notify), text("")});
}

std::int32_t CommDriver::Send(const char* message, std::int16_t length, std::int16_t* notify) {
    if (!transport_) return kNotConnected;
    // The length bounds the body, not a terminating zero. A negative length must not reach the
    // cast, where -1 would become the largest size_t; it gives an empty body, while the length
    // argument still crosses as passed.
    std::string_view body(message, length > 0 ? static_cast<std::size_t>(length) : 0);
    return longResult(*transport_, comm::kSend,
                      {text(body), plat::Variant(length), plat::Variant(std::int16_t{0}),
                       plat::Variant(std::int16_t{0}), plat::Variant(notify)});
}

std::int32_t CommDriver::Status(std::int16_t* notify) {
    if (!transport_) return kNotConnected;
    return longResult(*transport_, comm::kStatus, {plat::Variant(notify)});
}

void CommDriver::Close() {
    if (transport_) call(*transport_, comm::kClose, {});
}

std::string CommDriver::GetVersion() { return transport_ ? stringResult(*transport_, comm::kGetVersion) : std::string(); }
std::string CommDriver::GetType() { return transport_ ? stringResult(*transport_, comm::kGetType) : std::string(); }

std::int32_t CommDriver::Read(char* buffer, std::int16_t length, std::int16_t* notify, std::string_view endMarkers,
                              bool flag) {
    if (!transport_) return kNotConnected;
    // The variant made from &markers refers to this string, so it has to be a named local that
    // lives until the invocation returns.
    plat::AutoString markers = plat::AutoString::fromAnsi(endMarkers);
    return longResult(*transport_, comm::kRead,
                      {plat::Variant(plat::Address{buffer}), plat::Variant(length), plat::Variant(std::int16_t{0}),
                       plat::Variant(std::int16_t{0}), plat::Variant(notify), plat::Variant(&markers),
                       plat::Variant(plat::Bool::of(flag))});
}

void CommDriver::EnableLogging(std::int16_t level) {
    if (transport_) call(*transport_, comm::kEnableLogging, {plat::Variant(level)});
}

void CommDriver::AddSimEvent(std::int16_t event, std::string_view reply) {
    if (transport_) call(*transport_, comm::kAddSimEvent, {plat::Variant(event), text(reply)});
}

void CommDriver::SetLegend(bool request, std::string_view legend) {
    if (transport_) call(*transport_, comm::kSetLegend, {plat::Variant(plat::Bool::of(request)), text(legend)});
}

void CommDriver::SetDescription(std::string_view description) {
    if (transport_) call(*transport_, comm::kSetDescription, {text(description)});
}

void CommDriver::SetReentry(bool on) {
    if (transport_) call(*transport_, comm::kSetReentry, {plat::Variant(plat::Bool::of(on))});
}

}  // namespace marten
