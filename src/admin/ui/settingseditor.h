#pragma once

#include "data/shopsettings.h"

#include <optional>

struct AppContext;

// What the settings dialog does, without the dialog: reads the row to show
// and saves what was typed, then refreshes the shop texts, reopens the modem
// and offers the test SMS.
class SettingsEditor
{
public:
    explicit SettingsEditor(AppContext& ctx) : m_ctx(ctx) {}

    // The stored row, or every field empty when there is none (or it cannot be read: the user is told).
    ShopSettings load();
    // `typed` as the controls hold it; stored trimmed, with whether texts
    // customers send are answered, the device labels' settings and the digits
    // numbers are shown in (nullopt leaves each as it is), all together or
    // nothing. False when the row could not be written (the user is told and
    // the dialog stays open).
    bool save(const ShopSettings& typed, std::optional<bool> answering = std::nullopt,
              const std::optional<LabelSettings>& labels = std::nullopt,
              std::optional<DigitSystem> digits = std::nullopt);
    // Whether texts customers send are answered; off when it cannot be read.
    bool answering();
    // The labels' settings; the defaults when they cannot be read.
    LabelSettings labels();
    // The digits numbers are shown in; Latin when they cannot be read.
    DigitSystem digits();

    // Asks the modem on the typed port and speed who it is and shows the answer.
    void testModem(const ShopSettings& typed);

private:
    void offerTestSms(const QString& body);

    AppContext& m_ctx;
};
