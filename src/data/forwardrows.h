#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <memory>

// A selection read once from its first row to its last, each value taken
// straight from the engine's own row: a year of jobs is read at close to the
// speed of the query itself, with no copy of a value kept beyond its row.
class ForwardRows
{
public:
    // Throws DbError.
    ForwardRows(const QSqlDatabase& db, const QString& sql, const QVariantMap& params);
    ~ForwardRows();
    ForwardRows(const ForwardRows&) = delete;
    ForwardRows& operator=(const ForwardRows&) = delete;

    // Moves to the next row; false after the last. Throws DbError.
    bool next();
    // The current row's value as text, valid until next(); empty when absent.
    QStringView text(int column) const;
    // The current row's value as a whole number; 0 when absent.
    qint64 integer(int column) const;

    class Engine;

private:
    std::unique_ptr<Engine> m_engine;
};
