#pragma once

// What the login window offers the rest of the program once a user is in:
// leave the program, or close the databases and show the login again.
class Session
{
public:
    virtual ~Session() = default;
    virtual void logInAgain() = 0;
    virtual void quit() = 0;
};
