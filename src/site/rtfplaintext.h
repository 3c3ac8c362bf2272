#pragma once

#include <string>
#include <string_view>

namespace krn {

// The plain text of a rich-text (RTF) document, as a rich-text editor shows it, in Windows-1252.
//
// - Groups "{...}" scope the character state; the text ends where the outermost group closes (an
//   unclosed document gives what was read).
// - Control words ("\word", with an optional signed number and one optional blank as delimiter) and
//   control symbols ("\x") are read; formatting is dropped.
// - "\par", "\line", "\sect", "\page", "\row" and a backslash before a line end end a line: CR LF.
//   "\tab" and "\cell" give a tab; "\~" a non-breaking space; "\_" a hyphen; "\{", "\}" and "\\" the
//   character itself; "\emdash", "\endash", "\lquote", "\rquote", "\ldblquote", "\rdblquote",
//   "\bullet" their Windows-1252 characters; "\emspace", "\enspace", "\qmspace" a blank.
// - "\'hh" is the byte hh. "\uN" is the Unicode character N (negative N counts from 65536), written
//   in Windows-1252 or as "?" when the code page lacks it; the N fallback characters that follow it
//   are skipped, N being the group's "\ucN" (1 by default); a control word, a control symbol and
//   "\'hh" each count as one, and a group brace ends the skipping.
// - Destinations that hold no body text are skipped whole: every "{\*...}" group, the font, colour,
//   style, list, revision and other tables, "\info", pictures and objects, headers and footers,
//   footnotes, field instructions ("\fldinst"; the field result is text), list and paragraph
//   numbering texts. "\binN" skips N bytes of binary data.
// - Line ends in the RTF source are not text; other control characters (below 0x20, except the tab)
//   are dropped wherever they come from.
//
// Bytes that do not begin with "{\rtf" are not rich text: they are read as a plain text file (a UTF-8 or
// UTF-16 byte-order mark honoured), keeping their line ends. The result is never longer than the input.
std::string RtfToPlainText(std::string_view pBytes);

} // namespace krn
