// How a class declares its automation members.
//
// A class derives from DispatchObject<Self> and gives a static dispatchTable()
// listing its members in DISPID order:
//
//     static const plat::DispatchTable<CHostTarget>& dispatchTable() {
//         static const plat::DispatchTable<CHostTarget> table("CHostTarget", {
//             plat::property<&CHostTarget::GetVerbosity, &CHostTarget::SetVerbosity>("Verbosity"),
//             plat::method<&CHostTarget::Close>("Close"),
//             ...
//         });
//         return table;
//     }
//
// A position the class leaves empty holds plat::unused<Self>(): its DISPID
// answers MemberNotFound and members() does not list it, so the members after
// it keep the DISPIDs a caller was built against.
//
// Parameter and result types are read off the member functions themselves:
//
//     C++ type        automation type        C++ type        automation type
//     std::int16_t    short                  const char*     string, as Windows-1252 text
//     std::int32_t    long                   AutoString      string (BSTR)
//     Bool            BOOL                   AutoString*     string by reference
//                                            const AutoString*  string by reference, read only
//     Currency        CY                     std::int16_t*   short by reference
//     Date            DATE                   std::int32_t*   long by reference, or a raw address
//     double          double                 Variant         VARIANT
//     DispatchPtr     dispatch object
//
// Arguments are converted to the declared types before the call; a failed
// conversion never reaches the member. By-reference parameters given by value
// point at a temporary that lives for the call. A read-only string reference
// given a string, by value or by reference, points at the caller's own: the
// member cannot write through it, and a setter then copies no text on its way in.
#pragma once

#include "platform/automation/dispatch.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

namespace dispatch_detail {

template <class V, VarType VT>
struct ValueArg {
    static constexpr VarType type = VT;
    Variant converted;
    Status load(const Variant& in) { return in.dereferenced().changeType(VT, converted); }
    V get() { return *converted.get<V>(); }
};

template <class A>
struct Arg;
template <> struct Arg<std::int16_t> : ValueArg<std::int16_t, VarType::Short> {};
template <> struct Arg<std::int32_t> : ValueArg<std::int32_t, VarType::Long> {};
template <> struct Arg<double> : ValueArg<double, VarType::Double> {};
template <> struct Arg<Bool> : ValueArg<Bool, VarType::Bool> {};
template <> struct Arg<Currency> : ValueArg<Currency, VarType::Currency> {};
template <> struct Arg<Date> : ValueArg<Date, VarType::Date> {};
template <> struct Arg<AutoString> : ValueArg<AutoString, VarType::String> {};
template <> struct Arg<DispatchPtr> : ValueArg<DispatchPtr, VarType::Dispatch> {};

template <>
struct Arg<const char*> {
    static constexpr VarType type = VarType::String;
    std::string text;
    Status load(const Variant& in);
    const char* get() { return text.c_str(); }
};

template <>
struct Arg<Variant> {
    static constexpr VarType type = VarType::Any;
    Variant value;
    Status load(const Variant& in) { value = in; return Status::Ok; }
    Variant get() { return value; }
};

template <class V, VarType RefVT, VarType ValueVT>
struct RefArg {
    static constexpr VarType type = RefVT;
    V local{};
    V* target = nullptr;
    Status load(const Variant& in) {
        if (V* const* ref = in.get<V*>()) {
            target = *ref;
            return target ? Status::Ok : Status::TypeMismatch;
        }
        Variant converted;
        Status s = in.changeType(ValueVT, converted);
        if (s != Status::Ok) return s;
        local = *converted.get<V>();
        target = &local;
        return Status::Ok;
    }
    V* get() { return target; }
};

template <> struct Arg<std::int16_t*> : RefArg<std::int16_t, VarType::ShortRef, VarType::Short> {};
template <> struct Arg<AutoString*> : RefArg<AutoString, VarType::StringRef, VarType::String> {};

// const AutoString*: what a string by reference would give, without the copy.
template <>
struct Arg<const AutoString*> {
    static constexpr VarType type = VarType::StringRef;
    AutoString local;
    const AutoString* target = nullptr;
    Status load(const Variant& in) {
        if (const AutoString* text = in.get<AutoString>()) {
            target = text;
            return Status::Ok;
        }
        if (AutoString* const* ref = in.get<AutoString*>()) {
            target = *ref;
            return target ? Status::Ok : Status::TypeMismatch;
        }
        Variant converted;
        Status s = in.changeType(VarType::String, converted);
        if (s != Status::Ok) return s;
        local = std::move(*converted.get<AutoString>());
        target = &local;
        return Status::Ok;
    }
    const AutoString* get() { return target; }
};

// long*: a long by reference, or the raw address of a caller's buffer or routine.
template <>
struct Arg<std::int32_t*> : RefArg<std::int32_t, VarType::LongRef, VarType::Long> {
    Status load(const Variant& in) {
        if (const Address* a = in.get<Address>()) {
            target = static_cast<std::int32_t*>(a->pointer);
            return target ? Status::Ok : Status::TypeMismatch;
        }
        return RefArg::load(in);
    }
};

template <class R> struct ResultType;
template <> struct ResultType<void> { static constexpr VarType type = VarType::Void; };
template <> struct ResultType<std::int16_t> { static constexpr VarType type = VarType::Short; };
template <> struct ResultType<std::int32_t> { static constexpr VarType type = VarType::Long; };
template <> struct ResultType<double> { static constexpr VarType type = VarType::Double; };
template <> struct ResultType<Bool> { static constexpr VarType type = VarType::Bool; };
template <> struct ResultType<Currency> { static constexpr VarType type = VarType::Currency; };
template <> struct ResultType<Date> { static constexpr VarType type = VarType::Date; };
template <> struct ResultType<AutoString> { static constexpr VarType type = VarType::String; };
template <> struct ResultType<DispatchPtr> { static constexpr VarType type = VarType::Dispatch; };
template <> struct ResultType<Variant> { static constexpr VarType type = VarType::Any; };

template <class F> struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
    static std::vector<VarType> params() { return {Arg<std::decay_t<A>>::type...}; }
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

// The outcome of one call, before it becomes a status for the caller.
struct CallOutcome {
    Status status = Status::Ok;
    int badArgument = -1;   // index of the argument that failed to convert
};

template <auto Fn, class C, std::size_t... I>
CallOutcome call(C& self, std::span<Variant> args, Variant* result, std::index_sequence<I...>) {
    using Traits = MemberFn<decltype(Fn)>;
    using R = typename Traits::Result;
    if (args.size() != sizeof...(I)) return {Status::BadParameterCount};
    std::tuple<Arg<std::tuple_element_t<I, typename Traits::Args>>...> loaded;
    CallOutcome outcome;
    (void)((outcome.status = std::get<I>(loaded).load(args[I]),
            outcome.badArgument = static_cast<int>(I), outcome.status == Status::Ok) && ...);
    if (outcome.status != Status::Ok) return outcome;
    if constexpr (std::is_void_v<R>) {
        std::invoke(Fn, self, std::get<I>(loaded).get()...);
        if (result) *result = Variant();
    } else {
        R value = std::invoke(Fn, self, std::get<I>(loaded).get()...);
        if (result) *result = Variant(std::move(value));
    }
    return {};
}

template <auto Fn, class Self>
CallOutcome thunk(Self& self, std::span<Variant> args, Variant* result) {
    using Traits = MemberFn<decltype(Fn)>;
    return call<Fn>(static_cast<typename Traits::Class&>(self), args, result,
                    std::make_index_sequence<Traits::arity>{});
}

std::string describeFailure(const CallOutcome& outcome);

}  // namespace dispatch_detail

template <class T>
struct MemberBinding {
    MemberInfo info;
    dispatch_detail::CallOutcome (*call)(T&, std::span<Variant>, Variant*) = nullptr;   // method, or property get
    dispatch_detail::CallOutcome (*put)(T&, std::span<Variant>, Variant*) = nullptr;    // property put
};

template <auto Fn, class T = typename dispatch_detail::MemberFn<decltype(Fn)>::Class>
MemberBinding<T> method(std::string_view name) {
    using Traits = dispatch_detail::MemberFn<decltype(Fn)>;
    MemberBinding<T> b;
    b.info.name = name;
    b.info.kind = MemberKind::Method;
    b.info.params = Traits::params();
    b.info.result = dispatch_detail::ResultType<typename Traits::Result>::type;
    b.call = &dispatch_detail::thunk<Fn, T>;
    return b;
}

// A method whose parameters have names, for the people who call it:
//     plat::method<&CCommTarget::Read>("Read", {"buffer", "length", ...})
template <auto Fn, class T = typename dispatch_detail::MemberFn<decltype(Fn)>::Class, std::size_t N>
MemberBinding<T> method(std::string_view name, const std::string_view (&paramNames)[N]) {
    static_assert(N == dispatch_detail::MemberFn<decltype(Fn)>::arity, "one name per parameter");
    MemberBinding<T> b = method<Fn, T>(name);
    b.info.paramNames.assign(paramNames, paramNames + N);
    return b;
}

// A DISPID with no member behind it (call stays null).
template <class T>
MemberBinding<T> unused() {
    return {};
}

template <auto Get, auto Put, class T = typename dispatch_detail::MemberFn<decltype(Get)>::Class>
MemberBinding<T> property(std::string_view name) {
    using Traits = dispatch_detail::MemberFn<decltype(Get)>;
    static_assert(Traits::arity == 0, "a property getter takes no parameters");
    static_assert(dispatch_detail::MemberFn<decltype(Put)>::arity == 1, "a property setter takes one value");
    MemberBinding<T> b;
    b.info.name = name;
    b.info.kind = MemberKind::Property;
    b.info.result = dispatch_detail::ResultType<typename Traits::Result>::type;
    b.call = &dispatch_detail::thunk<Get, T>;
    b.put = &dispatch_detail::thunk<Put, T>;
    return b;
}

template <class T>
class DispatchTable {
public:
    DispatchTable(std::string_view className, std::initializer_list<MemberBinding<T>> members)
        : className_(className), bindings_(members) {
        DispId id = 1;
        for (auto& b : bindings_) {
            b.info.dispid = id++;
            if (b.call) infos_.push_back(b.info);
        }
    }

    std::string_view className() const { return className_; }
    std::span<const MemberInfo> members() const { return infos_; }

    Status invoke(T& self, DispId dispid, InvokeKind kind, std::span<Variant> args, Variant* result,
                  ErrorInfo* error) const {
        if (dispid < 1 || static_cast<std::size_t>(dispid) > bindings_.size()) return Status::MemberNotFound;
        const MemberBinding<T>& b = bindings_[static_cast<std::size_t>(dispid - 1)];
        if (!b.call) return Status::MemberNotFound;
        auto* fn = b.call;
        if (b.info.kind == MemberKind::Property && kind == InvokeKind::PropertyPut) fn = b.put;
        else if (b.info.kind == MemberKind::Method && kind == InvokeKind::PropertyPut) return Status::MemberNotFound;
        try {
            dispatch_detail::CallOutcome outcome = fn(self, args, result);
            if (outcome.status != Status::Ok && error) {
                error->source = std::string(className_);
                error->description = dispatch_detail::describeFailure(outcome);
            }
            return outcome.status;
        } catch (const std::exception& e) {
            return raised(error, e.what());
        } catch (...) {
            return raised(error, "unknown error");
        }
    }

private:
    Status raised(ErrorInfo* error, const char* what) const {
        if (error) {
            error->source = std::string(className_);
            error->description = what;
        }
        return Status::Exception;
    }

    std::string_view className_;
    std::vector<MemberBinding<T>> bindings_;
    std::vector<MemberInfo> infos_;
};

// Base of a class with a dispatch table: Self::dispatchTable() supplies it.
template <class Self>
class DispatchObject : public Dispatch {
public:
    std::string_view className() const override { return Self::dispatchTable().className(); }
    std::span<const MemberInfo> members() const override { return Self::dispatchTable().members(); }
    Status invoke(DispId dispid, InvokeKind kind, std::span<Variant> args, Variant* result,
                  ErrorInfo* error) override {
        return Self::dispatchTable().invoke(static_cast<Self&>(*this), dispid, kind, args, result, error);
    }
};

}  // namespace plat
