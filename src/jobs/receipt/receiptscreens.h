#pragma once

class ScreenRegistry;

// "Receipt" and "Formcall": the register's receipt and contact buttons, acting on SelectedId.
void registerReceiptScreens(ScreenRegistry& screens);
