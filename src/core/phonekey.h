#pragma once

#include <QString>

// A mobile number as two writings of it compare: digits only (Persian and
// Arabic-Indic read as Latin), without the country code 98 in any of its
// forms (+98, 0098, 98) nor the leading 0 of a national number.
// "09121234567", "+989121234567" and "00989121234567" all give "9121234567".
QString phoneKey(const QString& number);
