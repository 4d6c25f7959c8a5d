#pragma once

class ScreenRegistry;

// "Receipt", "IntakeTicket" and "Formcall": the register's receipt, ticket and contact buttons,
// acting on SelectedId; the intake dialog opens "IntakeTicket" for the job it has just saved.
// "DeviceLabels": the labels of SelectedJobIds, from the register or after an intake.
void registerReceiptScreens(ScreenRegistry& screens);
