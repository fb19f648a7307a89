#pragma once

namespace sh::server {

// `shieldhook-server admin --db ADDRESS COMMAND [ARGUMENT]`: an operator's work on the database,
// beside a running server or without one.
//   remove-entry ID   drops a daily entry (a cheater's) by its run number
//   ban USERID        refuses the id's uploads and sign-ins (403) from now on
//   unban USERID      lifts that
//   backup FILE       writes a consistent copy of a SQLite database to FILE
//   stats             counts of users, entries, days and banned ids
// --db may also come from SHIELDHOOK_SERVER_DB. Returns the exit status.
int AdminMain(int argc, char** argv);

}  // namespace sh::server
