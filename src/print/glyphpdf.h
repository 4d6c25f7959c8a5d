#pragma once

#include "print/reportrenderer.h"

namespace report {

enum class GlyphPdf { Written, Stopped, Failed, NeedsPainter };

// Writes the document as PDF, each text as glyphs of fonts embedded once, at
// the speed of a long report's rows rather than of a painter. A document it
// cannot draw itself (a picture, a see-through fill, fonts without TrueType
// outlines) comes back as NeedsPainter with nothing written.
GlyphPdf writeGlyphPdf(const Document& document, const QString& path, const PageProgress& progress);

} // namespace report
