#pragma once

#include "core/digits.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <optional>

// The shop's one settings row (TableSettings, common file), every column trimmed.
struct ShopSettings
{
    QString company;
    QString phonemodem;
    QString port;
    QString speed;
    QString card;
    QString cardname;
    QString msg;
    QString address;
};

// The first row; nullopt when the table is empty. Throws DbError.
std::optional<ShopSettings> loadShopSettings(const QSqlDatabase& db);

// Rewrites the first row, or adds the row when the table is empty, so the
// table never holds more than the one row. Throws DbError.
void saveShopSettings(const QSqlDatabase& db, const ShopSettings& settings);

// Writes `columns` (name: value) into the one settings row, adding the row when the
// table is empty. Throws DbError.
void writeSettingsRow(const QSqlDatabase& db, const QVariantMap& columns);

// The device labels, kept in the same row.
struct LabelSettings
{
    // As devicelabel's sizes name it; empty or unknown: the smallest label.
    QString size;
    // Empty: the system's default printer.
    QString printer;
    // A new job's label prints as soon as the job is saved, without a question.
    bool afterIntake = false;
};

// Every field empty or off without a row. Throws DbError.
LabelSettings loadLabelSettings(const QSqlDatabase& db);
// Stores the texts trimmed. Throws DbError.
void saveLabelSettings(const QSqlDatabase& db, const LabelSettings& labels);

// The digits every number is shown and printed in, kept in the same row;
// Latin without a row or a value. Throws DbError.
DigitSystem loadDigitSystem(const QSqlDatabase& db);
// Throws DbError.
void saveDigitSystem(const QSqlDatabase& db, DigitSystem digits);
