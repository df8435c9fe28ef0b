#pragma once
// Code 128 (ISO/IEC 15417): the encoder and the drawing of a complete symbol.
//
// The encoder stands alone (it needs no printer): encode_code128() gives the symbol values of a
// text, start character, data, check character (modulo 103) and stop character, choosing code
// sets A, B and C and the switches between them so that the symbol is as short as it can be
// (runs of digits go in code set C, two digits a character). code128_modules() gives the bar
// and space widths of those values, in modules. The texts that can be encoded are those of
// ASCII characters 0 to 127; anything else raises Code128Error.
//
// draw_code128() paints the symbol on the printer layer (kv::print::Printer, twips) as filled
// rectangles, so that it prints the same on a printer, in a PDF file and in a recording, and
// scans: a quiet zone of ten modules on each side, the bars from the module width, the given
// height, and optionally the readable text of the code centred under the bars.

#include <QString>
#include <stdexcept>
#include <vector>

namespace kv::print {
class Printer;
}

namespace kv::barcode {

class Code128Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Symbol values of the special characters.
namespace code128 {
constexpr int ShiftAB = 98;
constexpr int CodeC = 99;
constexpr int CodeB = 100;  // also FNC4 in code set B
constexpr int CodeA = 101;  // also FNC4 in code set A
constexpr int StartA = 103;
constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int Stop = 106;
constexpr int QuietModules = 10;
}  // namespace code128

// True when every character of a non-empty text can be encoded (ASCII 0 to 127).
bool can_encode_code128(const QString& text);

// The symbol values: start, data (with the code-set switches), check, stop.
// Code128Error for an empty text or a character outside ASCII.
std::vector<int> encode_code128(const QString& text);

// The check character of a start character and its data values: the start value plus each
// data value weighted by its position (1, 2, ...), modulo 103.
int code128_check(const std::vector<int>& startAndData);

// The six element widths of a value (bar, space, bar, space, bar, space), seven for the stop,
// as a text of digits ("212222").
const char* code128_pattern(int value);

// Bar and space widths, in modules, of the whole symbol (bars first, alternating), quiet
// zones not included.
std::vector<int> code128_modules(const std::vector<int>& values);

// Width of the drawn symbol in twips, quiet zones included.
double code128_width(const QString& text, double moduleTwips);

struct SymbolStyle {
    double module = 15;     // width of the narrowest bar, twips (15 twips: about 0.26 mm)
    double height = 300;    // height of the bars, twips
    bool readable = false;  // the text of the code under the bars
    double readableSize = 6;  // points, in "Arial Narrow"
};

// Draws the symbol of a text with its left quiet zone starting at x and the bars from y down to
// y + height; the readable text, when asked, under the bars. The printer's font and current
// position are given back as they were. Code128Error as encode_code128 (nothing printed).
// Returns the width drawn, in twips, quiet zones included.
double draw_code128(print::Printer& printer, double x, double y, const QString& text,
                    const SymbolStyle& style = {});

}  // namespace kv::barcode
