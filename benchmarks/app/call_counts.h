#pragma once
// What an F2 asks of the database and the disk, counted in the benchmark program itself:
// its own definitions of the Firebird client's commit and prepare calls and of fsync stand
// in front of the libraries' and forward to them, so the checkout is measured as it ships.
#include <string>

namespace bench {

struct CallCounts {
  long commits = 0;       // transactions committed (isc_commit_transaction, isc_commit_retaining)
  long prepares = 0;      // statements prepared (isc_dsql_prepare)
  long syncedWrites = 0;  // files the checkout synced to the disk (see CountSyncsUnder)

  CallCounts operator-(const CallCounts& earlier) const {
    return {commits - earlier.commits, prepares - earlier.prepares, syncedWrites - earlier.syncedWrites};
  }
};

// The counts since the program started.
CallCounts Counted();
// From now on only the syncs of files under `folder` made on the calling thread count (the
// checkout's thread: not the stand-in's, which serves on its own), and never those of a
// database file (*.FDB), which the embedded engine syncs itself.
void CountSyncsUnder(const std::string& folder);

}  // namespace bench
