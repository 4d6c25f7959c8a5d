#pragma once

#include "jobs/receipt/receipt.h"

#include <QVector>

namespace receipt {

// The label printers' sizes a shop chooses from, width x height in millimetres;
// the continuous 62 mm roll is cut at 30 mm.
enum class LabelSize { Mm50x25, Mm40x30, Mm62Continuous };

// A size as the settings offer it and keep it.
struct LabelChoice
{
    LabelSize size;
    QString stored;
    QString caption;
};

// In the order the settings list them, the smallest label first.
const QVector<LabelChoice>& labelChoices();
// The size a settings row names; the first choice for an empty or unknown name.
LabelSize labelSizeOf(const QString& stored);

// The sticker on the device: its barcode (Job::barcode) with the text under it, the code, the
// customer's name, the device, the day it came in and the last four digits of
// the customer's phone. Every line fits its label: a long one is set smaller,
// and only below a readable size cut with an ellipsis.
report::Document deviceLabel(const Job& job, LabelSize size);
// One label a page, in the order given, meant for `printer` (empty: the default one).
report::Document deviceLabels(const QVector<Job>& jobs, LabelSize size, const QString& printer = QString());

} // namespace receipt
