/*
 * Fixes which job columns the list reads and their order; the first kJobGridColumns must match the
 * grid's titles and widths.
 */
#include "jobs/jobsearch.h"

const QString kJobListColumns =
    QStringLiteral("code, date_daryaft, date_tamir, date_bargasht, date_tahvil, tamirkar_name, customer,"
                   " devicename, st_price, st_mandeh, status, id, old_code, tamirkar_id, phone, dd,"
                   " descr_kharabi, dt, descr_tamir, hazineh, st_hazineh, price, mandeh, db,"
                   " descr_bargasht, dtv, descr_tahvil");
