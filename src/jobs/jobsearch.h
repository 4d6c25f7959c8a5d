#pragma once

#include <QString>

// The columns of the register's list: the grid's columns first, in the order
// it shows them, then the rest of the job.
extern const QString kJobListColumns;
constexpr int kJobGridColumns = 11;

enum class JobSearch {
    // After a dialog saves: matches at the start of code, names, phone and status.
    Reload,
    // Each keystroke in the search box: code prefix, then inside names, phone,
    // status and the device name.
    Live,
    // The jobs of one account customer: the name inside tamirkar_name.
    Account,
};
