/*
 * Takes a parsed call to an automation object and turns whatever comes of it into one JSON line.
 * RunCall looks the member up, settles whether to call a method or to read or write a property,
 * builds the arguments and invokes; a step that fails ends in an error line with failed set.
 * Arguments that are references or addresses can point into storage local to the call, which must
 * live until the result is written out. The member table drives the work: declared types choose
 * the conversion, and a long* parameter marks an argument the client makes itself.
 */
#include "call_runner.h"

#include "argument_conversion.h"
#include "json_writer.h"
#include "teller_callbacks.h"

#include <memory>
#include <vector>

namespace tellerctl {

namespace {

// Storage that by-reference and address arguments point into for one call.
struct CallStorage {
    // Each value is a separate heap object, so pointers already handed out stay good when the
    // vector grows.
    std::vector<std::unique_ptr<plat::AutoString>> strings;
    std::vector<std::unique_ptr<std::int16_t>> shorts;
    std::vector<char> buffer;   // Read's reply buffer
    bool hasBuffer = false;
};

std::string memberLabel(const plat::MemberInfo* m, const std::string& name) {
    return m ? std::string(m->name) : name;
}

// Without a known member the line shows the name as typed and a null dispid; with one, it shows
// the table's name and number.
CallReport failure(const std::string& member, const plat::MemberInfo* info, const std::string& why) {
    JsonObject line;
    line.text("member", memberLabel(info, member));
    if (info) line.number("dispid", info->dispid);
    else line.raw("dispid", "null");
    line.text("error", why);
    return {line.str(), true};
}

// A by-reference parameter typed by value points at storage of the call.
plat::Variant byReference(plat::Variant value, plat::VarType type, CallStorage& storage) {
    if (type == plat::VarType::StringRef) {
        // The value must be the string ConvertWord made for this type, since get is not checked.
        // The argument then points at the stored copy, not at value, which is gone when this
        // returns.
        storage.strings.push_back(std::make_unique<plat::AutoString>(*value.get<plat::AutoString>()));
        return plat::Variant(storage.strings.back().get());
    }
    if (type == plat::VarType::ShortRef) {
        storage.shorts.push_back(std::make_unique<std::int16_t>(*value.get<std::int16_t>()));
        return plat::Variant(storage.shorts.back().get());
    }
    return value;
}

// The address tellerctl passes for a long* parameter.
plat::Variant suppliedAddress(const plat::MemberInfo& member, std::size_t param, const std::vector<std::string>& words,
                              CallStorage& storage, std::string& error) {
    // The routine depends on the index word that follows. An unreadable index becomes -1 and sets
    // no error; RunCall converts the same word next, by its declared type, and a failure is
    // reported there.
    if (member.name == "SetCallback") {
        long long index = -1;
        if (param + 1 < words.size()) {
            auto v = ConvertWord(words[param + 1], plat::VarType::Short);
            if (v) index = *v.value().get<std::int16_t>();
        }
        return plat::Variant(plat::Address{CallbackRoutine(static_cast<int>(index))});
    }
    if (member.name == "Read") {
        // The reply buffer: the length that follows it, plus a terminator.
        std::int16_t length = 0;
        if (param + 1 < words.size()) {
            auto v = ConvertWord(words[param + 1], plat::VarType::Short);
            if (!v) {
                // param counts from 0 and the length stands one after it: for param 0 the message
                // says argument 2.
                error = "argument " + std::to_string(param + 2) + ": " + v.error().message;
                return {};
            }
            length = *v.value().get<std::int16_t>();
        }
        // A length of 80 gives 81 zero bytes, so a reply of up to 80 bytes still ends in a zero; a
        // zero or negative length gives one byte.
        storage.buffer.assign(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
        storage.hasBuffer = true;
        return plat::Variant(plat::Address{storage.buffer.data()});
    }
    return plat::Variant(plat::Address{MenuObject()});
}

}  // namespace

std::string ArityError(const plat::MemberInfo& m, std::size_t given) {
    std::string text = std::string(m.name) + " takes " + std::to_string(m.params.size()) + " argument" +
                       (m.params.size() == 1 ? "" : "s");
    if (!m.paramNames.empty()) {
        text += " (";
        for (std::size_t i = 0; i < m.paramNames.size(); ++i) text += (i ? ", " : "") + std::string(m.paramNames[i]);
        text += ")";
    }
    return text + ", got " + std::to_string(given);
}

// The bounds check lets a caller ask about a position past the parameters; the answer is then
// false.
bool IsClientSupplied(const plat::MemberInfo& member, std::size_t param) {
    return param < member.params.size() && member.params[param] == plat::VarType::LongRef;
}

std::string DescribeMember(const plat::MemberInfo& m) {
    std::string params = "[";
    std::string supplied = "[";
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        if (i) params += ',';
        params += JsonString(plat::varTypeName(m.params[i]));
        // Positions are listed from 1, and a length over 1 means that something already follows
        // the opening bracket.
        if (IsClientSupplied(m, i)) {
            if (supplied.size() > 1) supplied += ',';
            supplied += std::to_string(i + 1);
        }
    }
    JsonObject line;
    line.number("dispid", m.dispid)
        .text("member", m.name)
        .text("kind", m.kind == plat::MemberKind::Property ? "property" : "method")
        .raw("params", params + "]");
    if (!m.paramNames.empty()) {
        std::string names = "[";
        for (std::string_view n : m.paramNames) names += (names.size() > 1 ? "," : "") + JsonString(n);
        line.raw("names", names + "]");
    }
    line.text("result", m.result == plat::VarType::Void ? "void" : plat::varTypeName(m.result));
    if (supplied.size() > 1) line.raw("supplied_by_client", supplied + "]");
    return line.str();
}

CallReport RunCall(plat::Dispatch& object, const CallText& call) {
    std::optional<plat::DispId> id = object.dispIdOf(call.member);
    if (!id) return failure(call.member, nullptr, "no member named " + call.member + " in " + std::string(object.className()));
    const plat::MemberInfo& m = *object.member(*id);

    plat::InvokeKind kind = plat::InvokeKind::Method;
    std::vector<plat::VarType> types = m.params;
    if (m.kind == plat::MemberKind::Property) {
        if (call.args.size() > 1) return failure(call.member, &m, "a property takes at most one value");
        kind = call.args.empty() ? plat::InvokeKind::PropertyGet : plat::InvokeKind::PropertyPut;
        // A property's value has the property's own type, so a write converts its word to the
        // result type, not to a parameter type.
        if (!call.args.empty()) types = {m.result};
    } else if (call.args.size() != types.size()) {
        // Checked before a word is converted, because the loop below indexes args by parameter.
        return failure(call.member, &m, ArityError(m, call.args.size()));
    }

    CallStorage storage;
    std::vector<plat::Variant> args;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // The word in this place is never converted, but it had to be there for the count to
        // match.
        if (kind == plat::InvokeKind::Method && IsClientSupplied(m, i)) {
            std::string error;
            args.push_back(suppliedAddress(m, i, call.args, storage, error));
            if (!error.empty()) return failure(call.member, &m, error);
            continue;
        }
        auto v = ConvertWord(call.args[i], types[i]);
        if (!v) return failure(call.member, &m, "argument " + std::to_string(i + 1) + ": " + v.error().message);
        args.push_back(byReference(std::move(v.value()), types[i], storage));
    }

    plat::Variant result;
    plat::ErrorInfo error;
    plat::Status s = object.invoke(m.dispid, kind, args, &result, &error);
    if (s != plat::Status::Ok) {
        std::string why = std::string(plat::statusName(s));
        why += ": " + (error.description.empty() ? std::string(plat::statusText(s)) : error.description);
        return failure(call.member, &m, why);
    }
    JsonObject line;
    line.text("member", m.name).number("dispid", m.dispid).raw("result", JsonValue(result));
    if (storage.hasBuffer) {
        // Stops at the first zero byte, so the line shows the text before it, or "" when the
        // buffer was left as it was.
        std::string_view bytes(storage.buffer.data());
        line.raw("buffer", JsonBytes(bytes));
    }
    return {line.str(), false};
}

// A class without SetCallback is left alone. The outcome of a registration is dropped and prints
// no call line, so a refused index does not count as a failed call.
void RegisterCallbacks(plat::Dispatch& object) {
    std::optional<plat::DispId> id = object.dispIdOf("SetCallback");
    if (!id) return;
    for (std::int16_t index : {0, 1, 2, 3, 6}) {
        std::vector<plat::Variant> args{plat::Variant(plat::Address{CallbackRoutine(index)}), plat::Variant(index)};
        (void)object.invoke(*id, plat::InvokeKind::Method, args, nullptr, nullptr);
    }
}

}  // namespace tellerctl
