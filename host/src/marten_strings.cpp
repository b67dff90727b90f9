/*
 * Maps a message number to its fixed text through a single switch whose results are string
 * literals, so a caller may keep the pointer for as long as the module is loaded and must not free
 * it.
 */
#include "marten_strings.h"

namespace marten {

const char* LoadMartenString(int id) {
    // The texts are the product's own, spelling included: the branches'
    // help desks search for them.
    switch (id) {
    case kCommNotFound: return "Plover.dll could not be found.  Please contact your service vendor.";
    case kCommNotAnswering:
        return "The file Plover.dll exists, but is not responding.  If this problem persists, please reboot your "
               "machine or call your service vendor.";
    case kCommNotLoaded: return "An error has occured loading Plover.dll.  Please contact your service vendor.";
    case kPassbookNotFound: return "SiskinSvr.dll could not be found.  Please contact your sevice vendor.";
    case kPassbookNotAnswering:
        return "The file SiskinSvr.dll exists, but is not responding.  If this problem presists, please reboot your "
               "machine or call your service vendor.";
    case kPassbookNotLoaded: return "An error has occured loading Siskin.dll.  Please contact your service vendor.";
    case kHostLoginFailed:
        return "Couldn't log in to host operating system.\n\nPlease have your system administrator check your host "
               "user ID & password.";
    // The enumeration skips 7 to 9, so a call with 8 ends here like one with any other unlisted
    // number, and callers never receive a null pointer.
    default: return "";
    }
}

}  // namespace marten
