#pragma once

#include <QHash>
#include <QString>

// Values the program reads from "nurvex.ini" in its own folder (never built
// into the code): the maker's details on the about screen and the update
// server. A missing file or key reads as empty.
class ProgramConfig
{
public:
    ProgramConfig() = default;
    static ProgramConfig load(const QString& iniPath);

    QString value(const QString& key) const;
    void set(const QString& key, const QString& value);

private:
    QHash<QString, QString> m_values;
};
