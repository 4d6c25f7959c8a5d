#pragma once

#include "jobs/stepchecks.h"

#include <QString>
#include <optional>

struct AppContext;

// What the intake dialog's fields hold when it saves.
struct IntakeInput
{
    QString code;
    QString oldCode;
    QString deviceName;
    QString accountName;
    QString phone;
    QString customer;
    QString dateReceived;
    QString fault;
    // The code the dialog proposed for a new job; empty when editing.
    QString proposedCode;
};

// Receives a device as a new job (EditMode 1) or rewrites the intake data of
// the job in SelectedId (any other EditMode).
class IntakeService
{
public:
    explicit IntakeService(AppContext& ctx) : m_ctx(ctx) {}

    // The message of the first rule the input breaks; nullopt when it may be saved.
    std::optional<stepchecks::Refusal> check(const IntakeInput& input) const;
    // Writes the job and hands its code, account name and phone to the SMS step; a new job
    // also becomes SelectedId. A new job whose proposed code another counter took
    // meanwhile gets the next free code, and the user is told. Throws DbError.
    void save(const IntakeInput& input);

private:
    AppContext& m_ctx;
};
