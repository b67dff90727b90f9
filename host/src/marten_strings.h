// Marten's string table: the texts of its start-up and login messages.
#pragma once

namespace marten {

enum MartenString : int {
    kCommNotFound = 1,
    kCommNotAnswering = 2,
    kCommNotLoaded = 3,
    kPassbookNotFound = 4,
    kPassbookNotAnswering = 5,
    kPassbookNotLoaded = 6,
    kHostLoginFailed = 10,
};

// The text of a string resource; empty when there is none.
const char* LoadMartenString(int id);

}  // namespace marten
