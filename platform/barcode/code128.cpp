// Code 128: the shortest choice of code sets, the check character, the bar patterns and the
// drawing of the symbol on the printer layer.
#include "platform/barcode/code128.h"

#include "platform/print/printer.h"

#include <array>
#include <limits>

namespace kv::barcode {

namespace {

// Element widths of the 107 values (ISO/IEC 15417, table 1).
const char* const kCode128Patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

enum Code128Set { SetA = 0, SetB = 1, SetC = 2 };
// A quarter of the largest int marks "cannot be done from here" and leaves room for the 1 that the
// cost comparisons below add to it without overflow.
constexpr int kCode128Inf = std::numeric_limits<int>::max() / 4;

bool code128_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Set A covers 0 to 95 and set B 32 to 127, so a tab needs A, a lower-case letter needs B and "M"
// fits both. Set C answers false because it takes digits in pairs, which encode_code128() tests
// itself.
bool code128_in_set(int set, ushort c) {
    if (set == SetA) return c < 96;
    if (set == SetB) return c >= 32 && c < 128;
    return false;
}

// The character must belong to the set, which is not checked here. In set A the control characters
// follow the printable ones: a tab (9) gives 73, while "A" (65) gives 33 in both sets.
int code128_value(int set, ushort c) {
    if (set == SetA) return c >= 32 ? c - 32 : c + 64;
    return c - 32;
}

int code128_switch_to(int set) { return set == SetA ? code128::CodeA : set == SetB ? code128::CodeB : code128::CodeC; }

}  // namespace

bool can_encode_code128(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c.unicode() > 127) return false;
    return true;
}

// The start value and the first data value both weigh 1. For "A" in set B: 104 + 1 x 33 = 137, and
// 137 modulo 103 is 34.
int code128_check(const std::vector<int>& startAndData) {
    if (startAndData.empty()) return 0;
    long sum = startAndData.front();
    for (size_t i = 1; i < startAndData.size(); ++i) sum += static_cast<long>(i) * startAndData[i];
    return static_cast<int>(sum % 103);
}

// Costs are computed from the end of the text backwards, then the text is walked forwards along
// the cheapest path. "AB1234" gives 104 (start B), 33, 34, 99 (to set C), 12, 34, then the check
// 102 and the stop 106: the switch costs one symbol and the two pairs save two.
std::vector<int> encode_code128(const QString& text) {
    if (text.isEmpty()) throw Code128Error("Code 128 : le texte à coder est vide.");
    for (const QChar c : text)
        if (c.unicode() > 127)
            throw Code128Error(QStringLiteral("Code 128 : le caractère « %1 » ne peut pas être codé.")
                                   .arg(c)
                                   .toStdString());
    const int n = static_cast<int>(text.size());
    // direct[i][s]: symbols for text[i..] staying in set s for the next character;
    // best[i][s]: the same when a switch may come first.
    std::vector<std::array<int, 3>> direct(static_cast<size_t>(n) + 1), best(static_cast<size_t>(n) + 1);
    direct[static_cast<size_t>(n)] = {0, 0, 0};
    best[static_cast<size_t>(n)] = {0, 0, 0};
    auto pairAt = [&](int i) { return i + 1 < n && code128_digit(text[i]) && code128_digit(text[i + 1]); };
    // Backwards, because each row is built from the rows one and two characters further on.
    for (int i = n - 1; i >= 0; --i) {
        const auto u = static_cast<size_t>(i);
        const ushort c = text[i].unicode();
        for (int s = 0; s < 3; ++s) {
            int d = kCode128Inf;
            if (s == SetC) {
                if (pairAt(i)) d = 1 + best[u + 2][SetC];
            } else if (code128_in_set(s, c)) {
                d = 1 + best[u + 1][static_cast<size_t>(s)];
            }
            direct[u][static_cast<size_t>(s)] = d;
        }
        // A second pass, since it needs the direct costs of all three sets at this position. One
        // switch is enough to consider: any set can be reached from any other in one symbol.
        for (int s = 0; s < 3; ++s) {
            int b = direct[u][static_cast<size_t>(s)];
            for (int t = 0; t < 3; ++t)
                if (t != s && direct[u][static_cast<size_t>(t)] < kCode128Inf)
                    b = std::min(b, 1 + direct[u][static_cast<size_t>(t)]);
            best[u][static_cast<size_t>(s)] = b;
        }
    }
    // Start in the set that gives the shortest symbol; on a tie C, then B, then A.
    const int order[3] = {SetC, SetB, SetA};
    int set = SetB;
    int cost = kCode128Inf;
    for (int s : order)
        if (direct[0][static_cast<size_t>(s)] < cost) {
            cost = direct[0][static_cast<size_t>(s)];
            set = s;
        }
    std::vector<int> values;
    values.push_back(set == SetA ? code128::StartA : set == SetB ? code128::StartB : code128::StartC);
    int i = 0;
    while (i < n) {
        const auto u = static_cast<size_t>(i);
        // A switch is written only when it makes the rest strictly shorter; at equal cost the
        // current set is kept.
        if (direct[u][static_cast<size_t>(set)] > best[u][static_cast<size_t>(set)]) {
            for (int t : order)
                if (t != set && 1 + direct[u][static_cast<size_t>(t)] == best[u][static_cast<size_t>(set)]) {
                    set = t;
                    values.push_back(code128_switch_to(t));
                    break;
                }
        }
        if (set == SetC) {
            // Two characters can be read here: set C has a finite cost only where a pair of digits
            // starts. "07" becomes the value 7.
            values.push_back((text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0'));
            i += 2;
        } else {
            values.push_back(code128_value(set, text[i].unicode()));
            ++i;
        }
    }
    // The check is computed over the start and data values before it is added itself, and the stop
    // value stays out of the sum.
    values.push_back(code128_check(values));
    values.push_back(code128::Stop);
    return values;
}

const char* code128_pattern(int value) {
    if (value < 0 || value > code128::Stop) throw Code128Error("Code 128 : valeur de symbole hors table.");
    return kCode128Patterns[value];
}

std::vector<int> code128_modules(const std::vector<int>& values) {
    std::vector<int> widths;
    // Six widths a value, and one more for the stop, whose pattern has seven.
    widths.reserve(values.size() * 6 + 1);
    for (int v : values)
        for (const char* p = code128_pattern(v); *p; ++p) widths.push_back(*p - '0');
    return widths;
}

double code128_width(const QString& text, double moduleTwips) {
    // For "A", start, data and check take 11 modules each and the stop 13; with the two quiet
    // zones that makes 66 modules, or 990 twips at 15 twips a module.
    int modules = 2 * code128::QuietModules;
    for (int w : code128_modules(encode_code128(text))) modules += w;
    return modules * moduleTwips;
}

double draw_code128(print::Printer& printer, double x, double y, const QString& text, const SymbolStyle& style) {
    // Encoded before the printer is touched, so that a text that cannot be encoded raises its
    // error with nothing drawn or changed.
    const std::vector<int> widths = code128_modules(encode_code128(text));
    const print::FontSpec font = printer.font();
    const double cx = printer.currentX(), cy = printer.currentY();
    // A filled box is outlined by the pen too: draw each bar narrower by the pen's width so
    // that bars and spaces keep their widths in modules.
    const double pen = printer.drawWidth() * print::kTwipsPerInch / 600.0;
    double at = x + code128::QuietModules * style.module;
    bool bar = true;
    for (int w : widths) {
        const double width = w * style.module;
        // The box is drawn inset by half the pen on each side, but `at` moves on by the full
        // width, so the inset does not add up along the symbol.
        if (bar) printer.filledBox(at + pen / 2, y + pen / 2, at + width - pen / 2, y + style.height - pen / 2);
        at += width;
        bar = !bar;
    }
    const double total = at + code128::QuietModules * style.module - x;
    if (style.readable) {
        printer.setFontName(QStringLiteral("Arial Narrow"));
        printer.setFontSize(style.readableSize);
        printer.setFontBold(false);
        printer.setFontItalic(false);
        printer.setFontUnderline(false);
        // The text is measured after the font has been set, as its width depends on it.
        printer.setCurrentX(x + (total - printer.textWidth(text)) / 2);
        printer.setCurrentY(y + style.height + 10);
        printer.print(text);
    }
    printer.setFontName(font.name);
    printer.setFontSize(font.size);
    printer.setFontBold(font.bold);
    printer.setFontItalic(font.italic);
    printer.setFontUnderline(font.underline);
    printer.setCurrentX(cx);
    printer.setCurrentY(cy);
    return total;
}

}  // namespace kv::barcode
