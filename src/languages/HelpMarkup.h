#pragma once

#include <QString>

// Text from a help file or a server is shown only in a form whose layout costs little,
// whatever the file holds: the view never lays out markup it was handed as it stands.
namespace helpMarkup {

// Elements open inside one another at most.
constexpr int kMaxNesting = 8;
// A run of characters with no place to break a line is given one after this many.
constexpr int kMaxWordChars = 64;
// A block (paragraph, heading, list item) is carried on in a new one after this many
// characters; past this many blocks and line breaks, further ones are left out.
constexpr int kMaxBlockChars = 4000;
constexpr int kMaxBreaks = 10000;
// Named anchors kept (a page has one per section).
constexpr int kMaxAnchors = 2000;

// The help page as the help view shows it: headings, paragraphs, line breaks, lists, bold
// and italic, fonts by name, links to http and https addresses and to anchors of the page.
// Every other tag is dropped (scripts, styles and the head with what they hold), nesting is
// bounded, empty elements vanish, long words get a place to break and long blocks go on
// in new ones. A page that keeps to that markup comes out as it was.
QString shownPage(const QString& page);

// Plain text with a place to break in every run longer than kMaxWordChars.
QString withWordBreaks(const QString& text);

// The zero-width space given as a place to break.
constexpr char16_t kBreak = 0x200B;

} // namespace helpMarkup
