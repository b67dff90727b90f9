/*
 * Translates system and resolver failures into Windows Sockets codes, and those codes into their
 * names. Two constant tables hold the data and are searched from the front; resolver codes go
 * through a switch, since they are numbered apart from errno. A caller normally converts first and
 * then asks for the name of the result, and unknown input yields a fallback at both steps rather
 * than a failure.
 */
#include "platform/loop/socket_errors.h"

#include <netdb.h>

#include <array>
#include <cerrno>

namespace plat {

namespace {

struct ErrorName {
    int code;
    std::string_view name;
};

// Every Windows Sockets 1.1 error, with its name.
constexpr std::array kNames{
    ErrorName{10004, "WSAEINTR"},           ErrorName{10009, "WSAEBADF"},
    ErrorName{10013, "WSAEACCES"},          ErrorName{10014, "WSAEFAULT"},
    ErrorName{10022, "WSAEINVAL"},          ErrorName{10024, "WSAEMFILE"},
    ErrorName{10035, "WSAEWOULDBLOCK"},     ErrorName{10036, "WSAEINPROGRESS"},
    ErrorName{10037, "WSAEALREADY"},        ErrorName{10038, "WSAENOTSOCK"},
    ErrorName{10039, "WSAEDESTADDRREQ"},    ErrorName{10040, "WSAEMSGSIZE"},
    ErrorName{10041, "WSAEPROTOTYPE"},      ErrorName{10042, "WSAENOPROTOOPT"},
    ErrorName{10043, "WSAEPROTONOSUPPORT"}, ErrorName{10044, "WSAESOCKTNOSUPPORT"},
    ErrorName{10045, "WSAEOPNOTSUPP"},      ErrorName{10046, "WSAEPFNOSUPPORT"},
    ErrorName{10047, "WSAEAFNOSUPPORT"},    ErrorName{10048, "WSAEADDRINUSE"},
    ErrorName{10049, "WSAEADDRNOTAVAIL"},   ErrorName{10050, "WSAENETDOWN"},
    ErrorName{10051, "WSAENETUNREACH"},     ErrorName{10052, "WSAENETRESET"},
    ErrorName{10053, "WSAECONNABORTED"},    ErrorName{10054, "WSAECONNRESET"},
    ErrorName{10055, "WSAENOBUFS"},         ErrorName{10056, "WSAEISCONN"},
    ErrorName{10057, "WSAENOTCONN"},        ErrorName{10058, "WSAESHUTDOWN"},
    ErrorName{10059, "WSAETOOMANYREFS"},    ErrorName{10060, "WSAETIMEDOUT"},
    ErrorName{10061, "WSAECONNREFUSED"},    ErrorName{10062, "WSAELOOP"},
    ErrorName{10063, "WSAENAMETOOLONG"},    ErrorName{10064, "WSAEHOSTDOWN"},
    ErrorName{10065, "WSAEHOSTUNREACH"},    ErrorName{10066, "WSAENOTEMPTY"},
    ErrorName{10067, "WSAEPROCLIM"},        ErrorName{10068, "WSAEUSERS"},
    ErrorName{10069, "WSAEDQUOT"},          ErrorName{10070, "WSAESTALE"},
    ErrorName{10071, "WSAEREMOTE"},         ErrorName{10091, "WSASYSNOTREADY"},
    ErrorName{10092, "WSAVERNOTSUPPORTED"}, ErrorName{10093, "WSANOTINITIALISED"},
    ErrorName{11001, "WSAHOST_NOT_FOUND"},  ErrorName{11002, "WSATRY_AGAIN"},
    ErrorName{11003, "WSANO_RECOVERY"},     ErrorName{11004, "WSANO_DATA"},
};
// The array takes its size from the list, so this catches an entry dropped or added by accident;
// change the number together with the table.
static_assert(kNames.size() == 50);

struct ErrnoMapping {
    int errnoValue;
    int wsa;
};

// Several errno values share one code: EACCES and EPERM give 10013, EMFILE and ENFILE 10024,
// ECONNRESET and EPIPE 10054, ENOBUFS and ENOMEM 10055. The table therefore cannot be read
// backwards to recover an errno.
constexpr std::array kFromErrno{
    ErrnoMapping{EINTR, 10004},        ErrnoMapping{EBADF, 10009},           ErrnoMapping{EACCES, 10013},
    ErrnoMapping{EPERM, 10013},        ErrnoMapping{EFAULT, 10014},          ErrnoMapping{EINVAL, 10022},
    ErrnoMapping{EMFILE, 10024},       ErrnoMapping{ENFILE, 10024},          ErrnoMapping{EAGAIN, 10035},
    ErrnoMapping{EINPROGRESS, 10036},  ErrnoMapping{EALREADY, 10037},        ErrnoMapping{ENOTSOCK, 10038},
    ErrnoMapping{EDESTADDRREQ, 10039}, ErrnoMapping{EMSGSIZE, 10040},        ErrnoMapping{EPROTOTYPE, 10041},
    ErrnoMapping{ENOPROTOOPT, 10042},  ErrnoMapping{EPROTONOSUPPORT, 10043}, ErrnoMapping{ESOCKTNOSUPPORT, 10044},
    ErrnoMapping{EOPNOTSUPP, 10045},   ErrnoMapping{EPFNOSUPPORT, 10046},    ErrnoMapping{EAFNOSUPPORT, 10047},
    ErrnoMapping{EADDRINUSE, 10048},   ErrnoMapping{EADDRNOTAVAIL, 10049},   ErrnoMapping{ENETDOWN, 10050},
    ErrnoMapping{ENETUNREACH, 10051},  ErrnoMapping{ENETRESET, 10052},       ErrnoMapping{ECONNABORTED, 10053},
    ErrnoMapping{ECONNRESET, 10054},   ErrnoMapping{EPIPE, 10054},           ErrnoMapping{ENOBUFS, 10055},
    ErrnoMapping{ENOMEM, 10055},       ErrnoMapping{EISCONN, 10056},         ErrnoMapping{ENOTCONN, 10057},
    ErrnoMapping{ESHUTDOWN, 10058},    ErrnoMapping{ETOOMANYREFS, 10059},    ErrnoMapping{ETIMEDOUT, 10060},
    ErrnoMapping{ECONNREFUSED, 10061}, ErrnoMapping{ELOOP, 10062},           ErrnoMapping{ENAMETOOLONG, 10063},
    ErrnoMapping{EHOSTDOWN, 10064},    ErrnoMapping{EHOSTUNREACH, 10065},    ErrnoMapping{ENOTEMPTY, 10066},
    ErrnoMapping{EUSERS, 10068},       ErrnoMapping{EDQUOT, 10069},          ErrnoMapping{ESTALE, 10070},
    ErrnoMapping{EREMOTE, 10071},
};

}  // namespace

int wsaErrorFromErrno(int errnoValue) {
    // POSIX lets EWOULDBLOCK differ from EAGAIN. Where they are equal, as on Linux, the table
    // would give the same answer.
    if (errnoValue == EWOULDBLOCK) return 10035;
    for (const ErrnoMapping& m : kFromErrno)
        if (m.errnoValue == errnoValue) return m.wsa;
    // An errno without an entry passes through unchanged: ENOENT, 2 on Linux, stays 2, and
    // wsaErrorName then calls it "UNDEFINED". Zero stays zero too.
    return errnoValue;
}

// Expects the return value of getaddrinfo, never an errno.
int wsaErrorFromResolver(int e) {
    switch (e) {
    case EAI_NONAME: return wsa::HostNotFound;
#ifdef EAI_NODATA
    // Not all systems define this code, hence the guard; without it the build would fail there.
    case EAI_NODATA: return wsa::NoData;
#endif
    case EAI_AGAIN: return wsa::TryAgain;
    case EAI_FAIL: return wsa::NoRecovery;
    // The same code that ENOMEM gets from the errno table, so running out of memory reads alike
    // from both sources.
    case EAI_MEMORY: return 10055;
    // Also takes 0, which StreamSocket::connect passes when the lookup reported success but gave
    // no address. The caller thus gets an error code in that case as well.
    default: return wsa::NoRecovery;
    }
}

// The view points at a string literal, so it stays valid for the whole run and need not be copied.
// For example, 10060 gives "WSAETIMEDOUT".
std::string_view wsaErrorName(int code) {
    for (const ErrorName& n : kNames)
        if (n.code == code) return n.name;
    return "UNDEFINED";
}

}  // namespace plat
