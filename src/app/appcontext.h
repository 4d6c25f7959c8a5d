#pragma once

#include "app/sharedstate.h"

class Clock;
class Database;
class Messages;
class ProgramConfig;

// What every screen is handed: the shared state, the one database connection,
// the message boxes, today's source and the program's configuration.
struct AppContext
{
    SharedState& state;
    Database& db;
    Messages& messages;
    const Clock& clock;
    const ProgramConfig& config;
};
