#include "platform/print/column_text.h"

#include "platform/print/printer.h"

#include <algorithm>

namespace kv::print {

QStringList wrap_rows(const QString& text, double room, const std::function<double(const QString&)>& width,
                      bool cutWords) {
    QStringList words;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString rest = word;
        while (cutWords && width(rest) > room && rest.size() > 1) {
            int cut = 1;
            while (cut < rest.size() && width(rest.left(cut + 1)) <= room) ++cut;
            const int hyphen = static_cast<int>(rest.left(cut).lastIndexOf(QLatin1Char('-')));
            if (hyphen > 0) cut = hyphen + 1;
            words << rest.left(cut);
            rest = rest.mid(cut);
        }
        words << rest;
    }
    QStringList rows;
    QString current;
    for (const QString& word : words) {
        const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (!current.isEmpty() && width(longer) > room) {
            rows << current;
            current = word;
        } else {
            current = longer;
        }
    }
    rows << current;
    return rows;
}

std::vector<ColumnRow> column_rows(Printer& out, double room, const std::vector<ColumnPiece>& pieces,
                                   double smallest, double step) {
    const double size = out.fontSize();
    const auto widthAt = [&](const QString& t, double s) {
        if (s == size) return out.textWidth(t);
        out.setFontSize(s);
        const double w = out.textWidth(t);
        out.setFontSize(size);
        return w;
    };
    // The largest size, up to the line's, whose rows stacked step twips apart keep clear of
    // each other.
    const auto stepSize = [&]() {
        if (step <= 0) return size;
        double s = size;
        for (; s > 1; s -= 0.25) {
            out.setFontSize(s);
            const double h = out.textHeight();
            out.setFontSize(size);
            if (h <= step) break;
        }
        return s;
    };
    // The size that holds a row in the room, 0 when even the smallest does not.
    const auto sizeFor = [&](const QString& t) {
        for (double s = size; s >= smallest - 1e-9; s -= 0.25)
            if (widthAt(t, s) <= room) return s;
        return 0.0;
    };
    QString whole;
    for (size_t i = 0; i < pieces.size(); ++i) whole += (i > 0 ? pieces[i].before : QString()) + pieces[i].text;
    std::vector<ColumnRow> rows;
    if (whole.isEmpty()) return rows;
    if (widthAt(whole, size) <= room) {
        rows.push_back({whole, size});
        return rows;
    }
    // The pieces side by side as far as the room holds them at the line's size: a lot and its
    // serial go to rows of their own rather than run into each other drawn small.
    QStringList packed;
    QString current;
    for (const ColumnPiece& piece : pieces) {
        if (piece.text.isEmpty()) continue;
        const QString longer = current.isEmpty() ? piece.text : current + piece.before + piece.text;
        if (!current.isEmpty() && widthAt(longer, size) > room) {
            packed << current;
            current = piece.text;
        } else {
            current = longer;
        }
    }
    packed << current;
    for (const QString& row : packed) {
        if (const double s = sizeFor(row); s > 0) {
            rows.push_back({row, s});
            continue;
        }
        // Wrapped at its blanks, each part as large as it can be; a word too wide even at the
        // smallest size goes on over as many rows as it needs, at the size that fits the rows'
        // step.
        for (const QString& part : wrap_rows(row, room, [&](const QString& t) { return widthAt(t, smallest); })) {
            if (const double s = sizeFor(part); s > 0) {
                rows.push_back({part, s});
                continue;
            }
            const double cutSize = stepSize();
            for (const QString& cut : wrap_rows(part, room, [&](const QString& t) { return widthAt(t, cutSize); }, true))
                rows.push_back({cut, cutSize});
        }
    }
    // Rows stacked under each other never reach into the next one.
    if (rows.size() > 1 && step > 0) {
        const double most = stepSize();
        for (ColumnRow& r : rows) r.size = std::min(r.size, most);
    }
    return rows;
}

int print_column(Printer& p, double x, double y, double right, const std::vector<ColumnPiece>& pieces, double step,
                 double smallest) {
    const std::vector<ColumnRow> rows = column_rows(p, right - kColumnGap - x, pieces, smallest, step);
    const double size = p.fontSize();
    for (size_t i = 0; i < rows.size(); ++i) {
        p.setFontSize(rows[i].size);
        p.setCurrentX(x);
        p.setCurrentY(y + step * static_cast<double>(i));
        p.printInline(rows[i].text);
    }
    p.setFontSize(size);
    return static_cast<int>(rows.size());
}

double fit_in_page(Printer& p, double x, const QStringList& rows, double margin, double smallest) {
    const auto widest = [&] {
        double w = 0;
        for (const QString& row : rows) w = std::max(w, p.textWidth(row));
        return w;
    };
    const double right = p.scaleWidth() - margin;
    for (double size = p.fontSize(); widest() > right - margin && size > smallest;) {
        size -= 0.5;
        p.setFontSize(size);
    }
    return std::max(margin, std::min(x, right - widest()));
}

}  // namespace kv::print
