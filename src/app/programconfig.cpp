#include "app/programconfig.h"

#include <QSettings>

ProgramConfig ProgramConfig::load(const QString& iniPath)
{
    ProgramConfig config;
    QSettings ini(iniPath, QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        config.m_values.insert(key, ini.value(key).toString().trimmed());
    return config;
}

QString ProgramConfig::value(const QString& key) const
{
    return m_values.value(key);
}

void ProgramConfig::set(const QString& key, const QString& value)
{
    m_values.insert(key, value);
}
