#pragma once
// The Pango context text is measured and drawn with: one per thread, with the font options that
// make what is measured what is drawn (no hinting, unrounded glyph positions, 1 point = 1 unit).
typedef struct _PangoContext PangoContext;

namespace graphics {

// This thread's context, made on first use.
PangoContext* textContext();

// Makes this thread's context now. Making it starts reading the font configuration on a thread of
// Pango's own, and the first measurement waits for that reading; a program calls this first thing
// so that the reading runs beside the rest of its start-up.
void prepareText();

} // namespace graphics
