#pragma once
// The VAT rate of a document line, by the line's VAT code and the document's date: the one
// rule that the document lines, their totals, the editions, the statistics and the accounting
// transfer share.
//
//   - the code's row of `strparfac` ("mondrel.mdb") gives its rate `par1_tx`;
//     for the company "CH", a rate above 0 on a document dated before 2011 is 7.6;
//   - a code without a row takes the legal default of the document's year: 20 from 2014 on,
//     19.6 before (a date without a year counts as before 2014).
//
// The document date is the text "dd/mm/yyyy" of the document (an empty date is the mask
// "__/__/____"); its year is its last four characters.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kv::db {
class Database;
}

namespace kv::master {

// The year of a document date as the rule reads it: the last four characters read as the
// number at their start, 0 when they do not start with one ("__/__/____" -> 0).
int document_year(const QString& documentDate);

// The rule once the code's row has been looked up: `codeRate` is its `par1_tx` (an empty
// rate counts as 0), nullopt when the code has no row.
double line_vat_rate(std::optional<double> codeRate, const QString& documentDate, const QString& companyCode);

// The rule over the company's VAT table: one query for the code.
double line_vat_rate(const kv::db::Database& mondrel, const QString& vatCode, const QString& documentDate,
                     const QString& companyCode);

// The company's VAT table read once, for work over many lines (editions, statistics,
// accounting): the same rule without a query per line. Codes compare without regard to case,
// as the table's queries do; of two rows with the same code the first stored one counts.
class VatRates {
public:
    VatRates() = default;
    explicit VatRates(const kv::db::Database& mondrel);

    std::optional<double> codeRate(const QString& vatCode) const;
    // The code whose rate is `rate` (a rate read from a file: 5.5 for "5,50" as for "5.5"): the
    // first stored row of that rate, nullopt when no code of the table has it.
    std::optional<QString> codeOfRate(double rate) const;
    double rate(const QString& vatCode, const QString& documentDate, const QString& companyCode) const {
        return line_vat_rate(codeRate(vatCode), documentDate, companyCode);
    }

private:
    QHash<QString, double> rates_;
    QList<std::pair<QString, double>> byRow_;  // every code with a rate, in stored order
};

}  // namespace kv::master
