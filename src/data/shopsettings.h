#pragma once

#include <QSqlDatabase>
#include <QString>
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
