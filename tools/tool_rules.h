#pragma once
// The small rules the maintenance tools share: how they read numbers and lines of their input
// files, the keys they build from dates and references, and who may run them.

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::tools {

// A line cut into n columns at its ";": the line is trimmed, the pieces before each ";" fill
// the columns in turn (pieces beyond n dropped), then the piece after the last ";" (the whole
// line when it holds none) goes into column n. "R;A" with n = 3 gives R, "", A.
QStringList semicolon_columns(const QString& line, int n);

// The reference and the rate of a line of the discount file: the trimmed line's text before
// the first ";" and the text after it up to the next ";" or the end of the line ("R;15" and
// "R;15;x" both give R and 15). Nothing for a blank line or a line without ";".
struct ReferenceRate {
    QString reference;
    QString rate;
};
std::optional<ReferenceRate> reference_rate(const QString& line);

// Why a tool's input file cannot be read although something stands under its name (a folder,
// a pipe or a device), named from the installation as its settings keep it: "" for a file, or
// for nothing under the name (the tool's own message says it is missing).
QString input_file_refusal(const QString& programFolder, const QString& path);

// The code and the tariff text of a line of the LPP tariff file: the trimmed line's text before
// the first ";" (kept as it is) and the rest after it. Nothing for a blank line or a line
// without ";".
struct CodeTariff {
    QString code;
    QString rest;
};
std::optional<CodeTariff> code_tariff(const QString& line);

// The first line of a file whose number field holds a column title ("remise", "tarif") rather
// than a number, an empty field or a sign: it is the file's header line, passed over.
bool is_column_title(const QString& field);

// The duplicate-search key of an article reference: the reference without its ".", " " and
// "-" (case and every other character kept): "12.345-6 A" -> "123456A".
QString duplicate_key(const QString& reference);

// "yyyymmdd" of a "dd/mm/yyyy" date box, read day first; "" for a box that holds no date.
QString date_key(const QString& date);

// The rate and purchase price of a catalogue row: 100 x (pv - pa) / pv to two decimals, and
// pv - pv x rate / 100 to two decimals (half away from zero).
double discount_rate(double salePrice, double purchasePrice);
double purchase_price(double salePrice, double rate);

// The price excluding VAT of a price including VAT at a rate in percent, to the cent.
double price_before_vat(double priceWithVat, double rate);

// The administrator profiles run the maintenance tools (SUPER and ADMIN).
bool may_run_maintenance(const QString& profile);
// The refusal shown to the others.
QString maintenance_refusal();

}  // namespace kv::tools
