#pragma once
// The interface's drawn placeholders: framed window plates, button plates with their text,
// glyph buttons, empty slots, bars and icons by kind, anti-aliased and written as PNG files
// that say what they show in a "Content" text chunk (label, glyph, icon, slot, bar, panel,
// plate), which the resource tree's check reads.
#include <string>
#include <vector>

namespace uiart {

using Args = std::vector<std::string>;

//   panel OUT W H FILL [TITLE...]          window plate: rim, border, fill, title strip
//   plate OUT W H COLOR                    button plate without text (for captioned buttons)
//   label OUT W H COLOR TEXT...            button plate with its text
//   tab OUT W H COLOR TEXT...              tab plate with its text, a lighter top edge
//   glyph OUT W H COLOR NAME [bare]        plate (or, bare, nothing) with a glyph on it
//   icon OUT W H KIND COLOR [TEXT...]      an icon by kind, optionally captioned below
//   slot OUT W H COLOR                     empty item slot
//   bar OUT W H COLOR                      rounded bar (fill or track of a progress bar)
//   row OUT W H COLOR                      list row that its window fills
//   select OUT W H COLOR                   the rim that marks a chosen row, clear inside
//   tile OUT W H COLOR KIND                a crafting board tile: gap, rim, flat face, kind icon
//   track OUT W H COLOR                    a slider's track
//   grid OUT W H COLS ROWS COLOR           the plate under a paged grid of cells
//   calendar OUT W H YEAR MONTH X0 Y0 DX DY CW CH COLOR   a month of the sign-in calendar
//   faces OUT W H FRAMES COLOR SEED        a strip of emoticon frames
//   text OUT W H COLOR TEXT...             text alone on a clear ground (marks, titles)
//   table OUT W H FILL ROWH LINE|LINE...   a sheet of lines in bands ROWH high, the first a heading
//   medal OUT W H COLOR PLACE [FRAMES]     a place's medal with its number; FRAMES of it side
//                                          by side with a light sweeping across (effect frames)
//   prize OUT W H COLOR MEDAL PLACE|EARNS  a prize list's row: a medal (1 to 3, or -), the
//                                          place and what it earns
// COLOR is RRGGBB or RRGGBBAA. Returns 0 on success, 2 on bad arguments, 1 on write errors.
int run(const std::string& cmd, const Args& args, bool& handled);

// Kinds of icon and names of glyphs the commands know, for the usage text.
std::string iconKinds();
std::string glyphNames();

} // namespace uiart
