#pragma once

#include "app/sharedstate.h"

class Clock;
class Database;
class Gsm;
class Messages;
class ProgramConfig;
class ScreenRegistry;

// What every screen is handed: the shared state, the one database connection,
// the message boxes, today's source, the program's configuration, the modem
// link and the screens of the other subsystems.
struct AppContext
{
    SharedState& state;
    Database& db;
    Messages& messages;
    const Clock& clock;
    const ProgramConfig& config;
    Gsm& gsm;
    ScreenRegistry& screens;
};
