#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// A job's label as a barcode scanner reads it: a USB scanner types the label's
// text like a keyboard and presses Enter.
namespace jobscan {

// What a label names.
struct Label
{
    QString year;
    QString code;
};

// The year and code of a label's text ("1405-1250") at the end of `typed`, also in
// the Persian digits a scanner types while the Persian keyboard layout is on;
// nullopt when the text does not end in one.
std::optional<Label> read(const QString& typed);

struct Found
{
    enum class Kind { Job, OtherYear, Unknown };
    Kind kind = Kind::Unknown;
    // Job: the first job of the open year with the label's code.
    QString jobId;
};

// Where the labelled job is: in the open year `fiscalYear`, another year, or nowhere. Throws DbError.
Found find(const QSqlDatabase& yearDb, const QString& fiscalYear, const Label& label);

} // namespace jobscan
