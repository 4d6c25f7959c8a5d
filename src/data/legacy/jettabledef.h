#pragma once

#include <QList>
#include <QString>

namespace legacy {

class JetPages;

namespace jettype {
enum : quint8 {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Money = 0x05,
    Float = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0a,
    Ole = 0x0b,
    Memo = 0x0c,
    Guid = 0x0f,
};
}

struct JetColumn
{
    QString name;
    quint8 type = 0;
    int number = 0; // its bit in a row's null mask
    int variableIndex = 0;
    int fixedOffset = 0;
    int size = 0;
    bool fixed = false;
};

// What a table definition page chain says about a table, columns in their order.
struct JetTableDef
{
    QList<JetColumn> columns;
    quint32 rowCount = 0;
    quint32 nextAutoNumber = 0;
    quint32 usageMap = 0; // pointer to the row holding the map of the table's pages
};

JetTableDef readTableDef(const JetPages& pages, quint32 tdefPage);

// The table's data pages, in file order, as its usage map lists them.
QList<quint32> tableDataPages(const JetPages& pages, const JetTableDef& table, quint32 tdefPage);

} // namespace legacy
