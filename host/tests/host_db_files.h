// Host database files for the tests: a scratch directory, and host.mdb files
// made in it from SQL.
#pragma once

#include "scratch_databases.h"

namespace marten::testing {

// The HostCodes table as the sample data and the site's files lay it out.
inline constexpr const char* kHostCodesTable =
    "CREATE TABLE HostCodes (nHostID INTEGER NOT NULL DEFAULT 0, nBankID INTEGER NOT NULL DEFAULT 0,"
    " lCommandID INTEGER NOT NULL, strHostCode TEXT, strMiscCode TEXT, strMiscCode1 TEXT, strMiscCode2 TEXT,"
    " strTransferCode TEXT, strDescription TEXT, nAcctOrHold INTEGER DEFAULT 0, bRemoved BOOLEAN DEFAULT 0);";

// A scratch directory with host.mdb files made in it.
using HostDbFiles = plat::testing::ScratchDatabases;

}  // namespace marten::testing
