#pragma once

#include "jobs/receipt/receipt.h"

namespace receipt {

// The label printers' sizes a shop chooses from, width x height in millimetres;
// the continuous 62 mm roll is cut at 30 mm.
enum class LabelSize { Mm50x25, Mm40x30, Mm62Continuous };

// The sticker on the device: its barcode (Job::barcode) with the text under it, the code, the
// customer's name, the device, the day it came in and the last four digits of
// the customer's phone. Every line fits its label: a long one is set smaller,
// and only below a readable size cut with an ellipsis.
report::Document deviceLabel(const Job& job, LabelSize size);

} // namespace receipt
