#pragma once

#include <QString>
#include <QVector>

// The port names the settings offer and the device each name stands for.
namespace serialports {

struct Choice
{
    QString name;    // what the settings store
    QString caption; // what the list shows
};

// The serial ports this machine has: USB modems (ttyUSB0, ttyACM0, …) and
// those standard ports (ttyS…) that answer as real hardware.
QVector<Choice> choices();

// "ttyUSB0 — HUAWEI Mobile (Huawei Technologies)": the name, then what the
// system says the device is and who made it, where it knows.
QString caption(const QString& name, const QString& description, const QString& maker);

// The device behind a stored port name: "COMn" is the n-th standard serial
// port of the platform, a path stays as it is, any other name is that device.
QString device(const QString& portName);

} // namespace serialports
